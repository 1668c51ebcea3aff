// highlight.cpp - moving the selection bar of a menu or a list.
#include "draw/highlight.h"

#include "platform/platform.h"

void MoveHighlightBar(int x, int fromTop, int fromWidth, int toTop, int toWidth, int height) {
    InvertAreaBW(x, fromTop, fromWidth, height);
    InvertAreaBW(x, toTop, toWidth, height);
    const int upper = fromTop < toTop ? fromTop : toTop, lower = fromTop < toTop ? toTop : fromTop;
    const int width = fromWidth > toWidth ? fromWidth : toWidth;
    PartialUpdateBW(x, upper, width, lower + height - upper);
}
