#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

// The about panel of the options screen: the version, the team's line, and the fonts and libraries the
// game ships with and their licences (their names and licence names are the same in every language;
// the headings are translated). Layout: "m_tCreditsTitle", "m_tCreditsVersion", "m_tThanks",
// "m_tFontsTitle", "m_tFonts", "m_tLibsTitle", "m_tLibs", "m_tNotShipped"; the close button's handler
// is "OnBtnCreditsClose".
class CreditsPanel : public engine::Component {
  public:
    struct Entry {
        std::string_view name;
        std::string_view licence;
    };
    // What the game ships: fonts, then libraries.
    static std::span<const Entry> Fonts();
    static std::span<const Entry> Libraries();
    // Used to build and test the game only.
    static constexpr std::string_view kNotShipped = "GoogleTest, Google Benchmark";

    // Fills the texts in the current language and shows the panel over the options.
    void Show();
    void Hide();
    bool Shown() const;

    // "name — licence" lines, or the licence on a line of its own under each name.
    static std::string Lines(std::span<const Entry> entries, bool licenceBelow);

  protected:
    void Awake() override;
};
