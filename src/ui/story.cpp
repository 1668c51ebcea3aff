// story.cpp - the reader of the story and help pages: one page at a time in
// a text box over the story picture, turned with the side keys or the two
// arrow buttons below the box.
//
// StoryHandler is installed by the main menu's "Предыстория" and installs
// MainMenuHandler again on OK or the second OK key.  gameState.storyPage is
// the page shown, 1..21; it is set back to 1 whenever the reader is left, so
// it always opens at the first page.  A page turn redraws only the header
// line and the text box; the picture and the buttons stay.
#include "ui/story.h"

#include <cstring>

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "core/util.h"
#include "draw/arrow_button.h"
#include "platform/platform.h"

namespace {

// The text box of every page, and the two buttons under it.
enum { BoxX = 50, BoxY = 50, BoxW = 600, BoxH = 305 };
enum { ButtonY = 360, ButtonSize = 50, BackButtonX = 50, NextButtonX = 600 };

const char headerStart[] = "вправо/влево - листать, ОК - выход в меню    стр.";
const char headerEnd[] = " из 21";

bool WithinButton(int x, int y, int left) {
    return x >= left && x <= left + ButtonSize && y >= ButtonY && y <= ButtonY + ButtonSize;
}

// Turns to the page `step` away, kept within 1..21, and redraws it: turning
// past the first or the last page redraws the same page.
void TurnPage(int step) {
    int page = gameState.storyPage + step;
    if (page < 1) page = 1;
    if (page > StoryPageCount) page = StoryPageCount;
    gameState.storyPage = page;
    DrawStoryPage(BoxX, BoxY, BoxW, BoxH, page);
}

void DrawReader() {
    ClearScreen();
    DrawGreyPicture(0, 0, storyPicture);
    DrawStoryPage(BoxX, BoxY, BoxW, BoxH, gameState.storyPage);
    DrawArrowButton(BackButtonX, ButtonY, ButtonSize, ButtonSize, ArrowLeft, Black);
    DrawArrowButton(NextButtonX, ButtonY, ButtonSize, ButtonSize, ArrowRight, Black);
    FullUpdate();
    FineUpdate();
}

}  // namespace

void DrawStoryPage(int x, int y, int w, int h, int n) {
    // "стр." is followed by the page number directly, without a space.
    char header[sizeof headerStart + 6 + sizeof headerEnd];
    char digits[8];
    FormatDecimal(digits, n);
    std::strcpy(header, headerStart);
    std::strcat(header, digits);
    std::strcat(header, headerEnd);

    FillArea(x, y - 20, w, h + 20, White);
    SetFont(OpenFont("LiberationSerif", 14, 0), Black);
    DrawString(x + 100, y - 20, header);
    SetFont(OpenFont("LiberationSerif", 20, 0), Black);
    if (n >= 1 && n <= StoryPageCount) DrawTextRect(x, y, w, h, storyPages[n - 1], AlignLeft);
    PartialUpdateBW(x, y - 20, w, h + 20);
}

int StoryHandler(int type, int par1, int par2) {
    // The page is only ever set here, but it indexes the texts.
    if (gameState.storyPage < 1 || gameState.storyPage > StoryPageCount) gameState.storyPage = 1;
    if (type == EventShow) {
        DrawReader();
    } else if (type == EventPointerUp) {
        // Both buttons are tested, one after the other.
        if (WithinButton(par1, par2, BackButtonX)) TurnPage(-1);
        if (WithinButton(par1, par2, NextButtonX)) TurnPage(+1);
    } else if (type == EventKeyPress) {
        switch (par1) {
            case KeyRight: TurnPage(+1); break;
            case KeyLeft: TurnPage(-1); break;
            case KeyOk:
            case KeySelect:
                gameState.storyPage = 1;
                SetEventHandler(MainMenuHandler);
                break;
            default: break;
        }
    }
    return 0;
}
