// arrow_button.h - the square button with a filled arrow that the battle's
// touch controls and the story pages draw.
#pragma once

enum ArrowDirection { ArrowUp = 0, ArrowRight = 1, ArrowDown = 2, ArrowLeft = 3 };

// A white w x h button outlined in `colour`, its four corner pixels white,
// with an arrow of head and shaft in `colour` pointing `dir`; any other dir
// draws the empty button.  No refresh.
void DrawArrowButton(int bx, int by, int w, int h, int dir, int colour);
