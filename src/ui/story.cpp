// story.cpp - placeholder until this unit is built.
#include "core/screens.h"
#include "ui/story.h"

const char* const storyPages[StoryPageCount] = {};
void DrawStoryPage(int, int, int, int, int) {}
int StoryHandler(int, int, int) { return 0; }
