#pragma once
#include <string>

// What the game shows until its own screens exist: a small battlefield of the battle sprites seen
// through a main camera over a far-background camera (drifting, for the parallax), and over it the
// interface templates (the NORMALPOP popup on its dimming backdrop, the toast), a radial dial, and a
// line in each of the fifteen languages to prove the fonts. Its OK button shows the toast again.
class ShowcaseScene {
  public:
    static constexpr const char* kSceneName = "Showcase";
    static constexpr const char* kNotBuiltYet = "The game screens are not built yet.";
    // The node layer the far background is on; only the far camera shows it.
    static constexpr int kFarLayer = 9;

    // Registers the scene's builder with the scene manager; the popup's texts come from `language`'s
    // text file (an eLanguage name).
    static void Register(std::string language);
};
