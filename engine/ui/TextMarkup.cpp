/*
 * Splits a text into coloured runs in one pass. Parse keeps a stack of open colours and the start
 * of the pending stretch; an accepted tag flushes that stretch in the colour that held before it,
 * and Append joins it to the last run or fills the next slot.
 */
#include "engine/ui/TextMarkup.h"

#include <string>

#include "engine/render/HexColor.h"

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
// Deeper nesting than any text needs; tags past it stay literal instead of growing a stack.
constexpr std::size_t kMaxDepth = 16;

void Append(std::vector<TextRun>& runs, std::size_t& used, std::string_view text, bool hasColor,
            Color color) {
    if (text.empty()) return;
    if (used > 0) {
        TextRun& last = runs[used - 1];
        if (last.hasColor == hasColor && (!hasColor || last.color == color)) {
            last.text.append(text);
            return;
        }
    }
    // Slots left from an earlier parse are refilled before the vector grows.
    if (used == runs.size()) runs.emplace_back();
    TextRun& run = runs[used++];
    run.text.assign(text);
    run.hasColor = hasColor;
    run.color = color;
}

}  // namespace

void TextMarkup::Parse(std::string_view text, std::vector<TextRun>& runs) {
    Color stack[kMaxDepth];
    std::size_t depth = 0;
    std::size_t used = 0;
    std::size_t start = 0;  // first character not yet given to a run
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        Append(runs, used, text.substr(start, end - start), depth > 0,
               depth > 0 ? stack[depth - 1] : Color{});
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kClose) && depth > 0) {
            // Flushing comes before the pop, as this stretch still has the colour being closed.
            flush(i);
            --depth;
            i += kClose.size();
            start = i;
            continue;
        }
        if (rest.starts_with(kOpen) && depth < kMaxDepth) {
            // For "<color=#FF0000>" close is 14, the colour is the 7 characters from 7, and i
            // moves on by 15.
            std::size_t close = rest.find('>');
            Color color;
            if (close != std::string_view::npos &&
                HexColor::Parse(rest.substr(kOpen.size(), close - kOpen.size()), color)) {
                flush(i);
                stack[depth++] = color;
                i += close + 1;
                start = i;
                continue;
            }
        }
        // A rejected '<' stays in the pending stretch because start does not move.
        ++i;
    }
    flush(text.size());
    // Drops slots left over from a longer text.
    runs.resize(used);
}

std::string TextMarkup::PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) out += run.text;
    return out;
}

}  // namespace engine
