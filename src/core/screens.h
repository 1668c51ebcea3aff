// screens.h - the event handler of every screen, and the ways into the
// battle and the shop.  A screen hands over by installing the next handler
// with SetEventHandler and returning; the new handler draws itself on the
// show event.  The battle and the shop own their entries: a screen that
// hands over to either calls one of the routines below, which sets the
// flow flags the entered screen reads and installs its handler.  Every
// screen unit includes this header, never another screen's.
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
//   BattleHandler           setup and shop (EnterNewRound); setup and pause
//                           (EnterLoadedGame); pause (ReturnToBattle); the
//                           computers question "Да" (WatchComputersFightOn);
//                           itself, to run a computer turn
//   RoundOverHandler        battle, at a round end
//   ComputersDialogHandler  battle, when only computers are left
//   ShopHandler             round-over wait and the computers question "Нет"
//                           (EnterShop); itself, for the next buyer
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

// --- The ways into the battle (battle/battle.cpp) ---------------------------

// A new round on the landscape the caller has made: the battle's show event
// sets it up, resumePlayer moving first.  The setup's "Начать бой" and the
// shop after its last buyer.
void EnterNewRound();
// The saved game loaded and set up as a new round, its saved player moving
// first; without a readable save the round is set up from the records in
// memory (the loader has said why).  No crates stay, and no team turns
// done, neither of the battle left nor of the game loaded.  The setup's
// "Загрузить игру" and the pause menu's "Загрузить".
void EnterLoadedGame();
// Back to the round where it was: the battle redraws itself.  The pause
// menu's items but "Загрузить" and "Выйти в меню".
void ReturnToBattle();
// The computers fight on without the question being asked again this
// round.  The computers question's "Да".
void WatchComputersFightOn();
// The round given up without a result (the pause menu's "Выйти в меню", the
// computers question's "Нет"): the next battle sets up a new round with
// tank 1 first, no crates and no team turns done, and may ask the question
// again.  Installs nothing.
void DropRound();

// --- The ways into the shop (shop/shop.cpp) ---------------------------------

// A shop visit is due: its first show event begins with the first buyer and
// draws the whole page.  The round's end marks it so while its banner
// waits; EnterShop marks it too.  Installs nothing.
void BeginShopVisit();
// A shop visit begins.  The round-over wait and the computers question's
// "Нет".
void EnterShop();
