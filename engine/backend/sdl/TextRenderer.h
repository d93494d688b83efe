#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextRun.h"

namespace engine {

class FontLibrary;

// How a text is laid out, in pixels.
struct TextStyle {
    int pixelSize = 24;
    bool bold = false;
    // The text's own colour; runs without markup take it. Its alpha is not part of the picture: the
    // painter applies it when drawing, as it multiplies every run alike.
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Lines break at this width (words first, then characters); 0 or less: only at line breaks.
    float wrapWidth = 0.0f;
    // Best fit: the size shrinks until the lines fit this height.
    bool bestFit = false;
    float boxHeight = 0.0f;
};

// Lays texts out line by line and draws them into textures, each character with the first font of the
// fallback chain that has it (runs split where the font or the colour changes). Finished textures are
// kept by text, size and colour, the least recently used dropped beyond kMaxEntries, so a still screen
// costs no text rendering at all.
class TextRenderer {
  public:
    static constexpr std::size_t kMaxEntries = 256;

    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // The size asked for (before a best fit shrank it).
        int pixelSize = 0;
    };

    TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // nullptr for an empty text. The texture lives until the entry is evicted or Clear().
    const Block* Render(const std::vector<TextRun>& runs, const TextStyle& style);
    // The block when drawn already at this style; never renders.
    const Block* Find(const std::vector<TextRun>& runs, const TextStyle& style);
    // The same text and colours drawn last at another size, to be shown scaled while a size is passing
    // (a popup growing in); nullptr when there is none.
    const Block* Nearest(const std::vector<TextRun>& runs, const TextStyle& style);
    void Clear();
    std::size_t CacheSize() const { return entries_.size(); }
    // Renders that found their texture in the cache, and those that drew it.
    std::uint64_t Hits() const { return hits_; }
    std::uint64_t Misses() const { return misses_; }

  private:
    struct Glyph {
        char32_t codepoint = 0;
        int face = 0;
        SDL_Color color{};
        float advance = 0.0f;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };
    struct Entry {
        Block block;
        std::list<std::string>::iterator order;
    };

    // Fills key_: the text and colours first (familyLength_ bytes), then what depends on the size.
    bool MakeKey(const std::vector<TextRun>& runs, const TextStyle& style);
    void Shape(const std::vector<TextRun>& runs, const TextStyle& style, int pixelSize);
    void Wrap(float wrapWidth);
    SDL_Surface* Draw(const TextStyle& style, int pixelSize, int& width, int& height);
    int LineSkip(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> lru_;
    std::string key_;
    std::size_t familyLength_ = 0;
    std::string family_;
    // The latest entry of each text at any size.
    std::unordered_map<std::string, std::string> latest_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
};

}  // namespace engine
