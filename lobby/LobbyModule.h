#pragma once

// The lobby layer's part of start-up: registers the classes of its screens and popups with the screen
// and popup managers, and its bars and scenery with UIHooks. The main state machine calls it once
// before the title runs; calling it again changes nothing.
namespace LobbyModule {
void Register();
}
