#pragma once

// The shell's scenes: the logo scene the game starts in, "Main" with the persistent root (Main, the
// shared interface, popups and sound), and "Lobby", the scene a battle is left for (the lobby itself
// lives on the persistent root).
namespace MainScenes {
inline constexpr const char* kLogoScene = "Logo";
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kLobbyScene = "Lobby";

// Registers the builders of the three scenes (Lobby only when no other layer has).
void Register();
void RegisterLobbyScene();
}  // namespace MainScenes
