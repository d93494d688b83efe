#pragma once
#include <string_view>
#include <vector>

#include "engine/render/TextRun.h"

namespace engine {

// The colour markup of texts: <color=#RRGGBB>...</color> and <color=#RRGGBBAA>...</color>, nestable.
// Anything that is not a well-formed colour tag (another tag, a bad colour, a closing tag with nothing
// open) stays in the text as written; a tag left open colours the rest of the text. Runs of one colour
// are merged, and empty runs are dropped.
class TextMarkup {
  public:
    TextMarkup() = delete;

    // Replaces `runs` (keeping its storage) by the runs of `text`.
    static void Parse(std::string_view text, std::vector<TextRun>& runs);
    // The text without its colour tags.
    static std::string PlainText(const std::vector<TextRun>& runs);
};

}  // namespace engine
