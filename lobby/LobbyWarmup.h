#pragma once

// The lobby's screens and popups made ahead while the logo and the title run (engine::InterfaceWarmup),
// so that each one's first opening draws at once: the pictures are rasterised for the window's size.
namespace LobbyWarmup {

void Register();

}  // namespace LobbyWarmup
