#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one colour, from a text's <color=...> markup.
struct TextRun {
    std::string text;
    // False: the run takes the text's own colour.
    bool hasColor = false;
    Color color;

    // The colour to draw with under a text of colour `base`. A markup colour replaces the base colour,
    // but its alpha is multiplied by the base alpha, so fading a text fades its coloured runs too.
    Color Resolve(Color base) const {
        if (!hasColor) return base;
        return {color.r, color.g, color.b, color.a * base.a};
    }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine
