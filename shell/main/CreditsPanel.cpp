/*
 * Fills and shows the credits panel from two fixed tables and the translated option texts. Awake
 * connects the close button to Hide. Show writes every text anew before making the node active, so
 * a change of language appears the next time the panel is opened. The node's active flag is the
 * only record of whether the panel is shown.
 */
#include "shell/main/CreditsPanel.h"

#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/main/OptionLayout.h"
#include "shell/ui/UIHooks.h"

namespace {

// OptionText entries of the panel.
constexpr int kAboutText = 64;
constexpr int kFontsText = 65;
constexpr int kLibrariesText = 66;
constexpr int kThanksText = 67;
// This text is a format with a place for the names in kNotShipped, unlike the plain headings
// above.
constexpr int kNotShippedText = 68;

// The licence under a font's name, a shade lighter than the names.
constexpr std::string_view kLicenceColour = "8A6A40FF";

// The tables have static storage and their views point to literals, so the spans handed out by
// Fonts and Libraries stay valid throughout the run.
constexpr CreditsPanel::Entry kFonts[] = {
    {"Noto Sans, Noto Sans CJK, Noto Sans Thai", "SIL Open Font License 1.1"},
    {"DejaVu Sans", "Bitstream Vera / DejaVu font licence"},
};

constexpr CreditsPanel::Entry kLibraries[] = {
    {"SDL2, SDL2_ttf, SDL2_mixer", "zlib licence"},
    {"FreeType", "FreeType licence"},
    {"HarfBuzz", "MIT licence"},
    {"nlohmann/json", "MIT licence"},
    {"OpenSSL (libcrypto)", "Apache License 2.0"},
    {"SQLite", "public domain"},
    {"fontconfig", "MIT-style licence"},
};

}  // namespace

using OptionLayout::SetText;

std::span<const CreditsPanel::Entry> CreditsPanel::Fonts() {
    return kFonts;
}

std::span<const CreditsPanel::Entry> CreditsPanel::Libraries() {
    return kLibraries;
}

std::string CreditsPanel::Lines(std::span<const Entry> entries, bool licenceBelow) {
    std::string lines;
    for (const Entry& entry : entries) {
        // The break goes before each entry but the first, so the text has no trailing newline and
        // an empty list gives an empty string.
        if (!lines.empty()) lines += '\n';
        lines += entry.name;
        if (licenceBelow) {
            lines += '\n';
            lines += TextData::ColorText(kLicenceColour, entry.licence);
        } else {
            // An em dash spelt as its UTF-8 bytes, so it does not depend on the encoding of the
            // source: "SQLite — public domain".
            lines += " \xE2\x80\x94 ";
            lines += entry.licence;
        }
    }
    return lines;
}

void CreditsPanel::Awake() {
    engine::Button::Bind(Owner(), "OnBtnCreditsClose", [this](engine::Button&, int pressType) {
        // The handler is told of other kinds of press too; only a full click closes the panel.
        if (pressType != engine::Button::kClick) return;
        UIHooks::Instance().PlaySound(eSound::Common_button);
        Hide();
    });
}

void CreditsPanel::Show() {
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    SetText(root, "m_tCreditsTitle", texts.OptionText(kAboutText));
    SetText(root, "m_tCreditsVersion", std::string(TextData::GameVersion));
    SetText(root, "m_tThanks", texts.OptionText(kThanksText));
    SetText(root, "m_tFontsTitle", texts.OptionText(kFontsText));
    SetText(root, "m_tFonts", Lines(kFonts, true));
    SetText(root, "m_tLibsTitle", texts.OptionText(kLibrariesText));
    SetText(root, "m_tLibs", Lines(kLibraries, false));
    SetText(root, "m_tNotShipped",
            TextData::Format(texts.OptionText(kNotShippedText), std::string(kNotShipped)));
    root.SetActive(true);
    // Moved last among its siblings so that it lies over the other option panels, whatever their
    // order was.
    root.SetAsLastSibling();
}

void CreditsPanel::Hide() {
    Owner().SetActive(false);
}

bool CreditsPanel::Shown() const {
    return Owner().ActiveSelf();
}
