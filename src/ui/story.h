// story.h - the 21 pages of story and help.
#pragma once

enum { StoryPageCount = 21 };

// The text of page n is storyPages[n - 1].
extern const char* const storyPages[StoryPageCount];
// Clears and redraws the header line above the box (x, y, w, h) and page
// n's text in it, and refreshes them.
void DrawStoryPage(int x, int y, int w, int h, int n);
