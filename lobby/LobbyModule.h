#pragma once

// The lobby layer's part of start-up: registers the classes of its screens and popups with the screen
// and popup managers, and its bars and scenery with UIHooks. The main state machine calls Register once
// before the title first runs (calling it again changes nothing), and OnRecordLoaded each time the
// title has read the player's record (at start-up and after every restart of the game), so the record's
// requests for popups and bar refreshes reach the lobby's screens.
namespace LobbyModule {
void Register();
void OnRecordLoaded();
}  // namespace LobbyModule
