#pragma once

// A screen's own record of the player's choices on it, kept while the player is in a battle
// (GameData.UISaveQueue) and given back when the screen is made again. Each screen that saves anything
// derives its own record from this one.
struct UISaveForm {
    virtual ~UISaveForm() = default;
};
