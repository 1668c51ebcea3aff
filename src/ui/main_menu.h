// main_menu.h - the first screen and the hub of all menus.
#pragma once

int MainMenuHandler(int type, int par1, int par2);
