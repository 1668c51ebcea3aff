// screens.h - the event handler of every screen.  A screen hands over by
// setting the flow flags in gameState, installing the next handler with
// SetEventHandler and returning; the new handler draws itself on the show
// event.  Every screen unit includes this header, never another screen's.
//
// Who installs whom:
//   MainMenuHandler         start-up; settings "Назад"; setup "Выйти в меню";
//                           pause "Выйти в меню"; statistics; story
//   SettingsHandler         main menu
//   SetupHandler            main menu; name entry "OK"
//   NameEntryHandler        setup
//   PauseHandler            battle
//   StatsHandler            main menu
//   StoryHandler            main menu
//   BattleHandler           setup; pause; shop; the computers question "Да";
//                           itself, to run a computer turn
//   RoundOverHandler        battle, at a round end
//   ComputersDialogHandler  battle, when only computers are left
//   ShopHandler             round-over wait; the computers question "Нет"
#pragma once

int MainMenuHandler(int type, int par1, int par2);
int SettingsHandler(int type, int par1, int par2);
int SetupHandler(int type, int par1, int par2);
int NameEntryHandler(int type, int par1, int par2);
int PauseHandler(int type, int par1, int par2);
int StatsHandler(int type, int par1, int par2);
int StoryHandler(int type, int par1, int par2);
int BattleHandler(int type, int par1, int par2);
int RoundOverHandler(int type, int par1, int par2);
int ComputersDialogHandler(int type, int par1, int par2);
int ShopHandler(int type, int par1, int par2);
