#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

class TextData;

// One entry of one text table: text `entry` of `type`, IDX type x 128 + entry in a language file.
struct TextRef {
    TextType type = TextType::UnitNameText;
    std::int32_t entry = 0;

    constexpr std::int32_t Idx() const { return static_cast<std::int32_t>(type) * 128 + entry; }
    friend constexpr auto operator<=>(const TextRef&, const TextRef&) = default;
};

// A text the game shows, so every language file must hold it: where it appears and how many values the
// game fills into it ({0} to {argCount − 1}).
struct TextRequirement {
    TextRef ref;
    int argCount = 0;
    // The game fills the values but the text may leave some out (the advert caption gets an empty one).
    bool argsOptional = false;
    std::string_view use;
};

// A problem of one language's texts, for the data check.
struct TextProblem {
    TextRef ref;
    std::string reason;
};

// One line of the intro dialogue: the IntroText entry of the speaker's name and of the line.
struct IntroLine {
    std::int32_t speakerEntry = 0;
    std::int32_t lineEntry = 0;
};

// The inventory of the texts that the game's screens, popups, battle and notifications read by number,
// ordered by IDX.
class TextRequirements {
  public:
    TextRequirements() = delete;

    static std::span<const TextRequirement> All();
    static const std::vector<TextRef>& RequiredTextEntries();
    static const TextRequirement* Find(TextRef ref);

    // Missing entries, placeholders beyond the values the game fills, placeholders the text drops,
    // malformed braces and unbalanced colour markup, in IDX order.
    static std::vector<TextProblem> Check(const TextData& texts);
    // "UpgradeText 11 (IDX 1163): missing (...)", one line for the data check.
    static std::string Describe(const TextProblem& problem);

    // The intro dialogue in playing order.
    static std::span<const IntroLine> IntroScript();
};
