/*
 * Turns runs of coloured text into SDL textures and keeps them in a cache. A request is first
 * packed into a byte key; on a miss, Render shapes the runs into glyphs, wraps these into lines,
 * draws the lines onto one surface and uploads it. The steps hand data on through the members
 * `key_`, `glyphs_` and `lines_`, which the next request overwrites, so shaping must come before
 * wrapping and wrapping before drawing. Three containers stay in step: the entries by full key,
 * the order of use, and the latest key of each text regardless of size.
 */
#include "engine/backend/sdl/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr char32_t kLineBreak = U'\n';

// Scripts written without spaces between words: a line may break before any of their characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Clamps before rounding, so 0.5 gives 128 and 1.7 gives 255. The cache key uses it too, so
// colours that round to the same bytes share a picture.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Lays `src` (straight alpha ARGB8888) over `dst` at (x, y), its alpha scaled by `alpha`.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x0, int y0, std::uint8_t alpha) {
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 s = in[x];
            float sa = static_cast<float>((s >> 24) & 0xFF) / 255.0f * (static_cast<float>(alpha) / 255.0f);
            // Skipping fully transparent pixels also keeps `oa` above zero for the division below.
            if (sa <= 0.0f) continue;
            Uint32 d = out[dx];
            float da = static_cast<float>((d >> 24) & 0xFF) / 255.0f;
            // Coverage of both layers together: 0.5 over 0.5 gives 0.75. Colours are weighted by
            // coverage and divided by `oa` again, because the result is straight alpha too; over
            // an empty pixel the source colour comes out unchanged.
            float oa = sa + da * (1.0f - sa);
            auto channel = [&](int shift) {
                float sc = static_cast<float>((s >> shift) & 0xFF),
                      dc = static_cast<float>((d >> shift) & 0xFF);
                return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1.0f - sa)) / oa)) & 0xFF;
            };
            out[dx] = (static_cast<Uint32>(std::lround(oa * 255.0f)) << 24) | (channel(16) << 16) |
                      (channel(8) << 8) | channel(0);
        }
    }
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

// Destroys textures, so it has to run while the renderer still exists.
TextRenderer::~TextRenderer() {
    Clear();
}

// Invalidates every Block pointer handed out so far. The hit and miss counts carry on.
void TextRenderer::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.block.texture) SDL_DestroyTexture(entry.block.texture);
    entries_.clear();
    latest_.clear();
    lru_.clear();
}

// Measures with the first font, as Draw does for its rows, so the best-fit height agrees with the
// drawn line spacing.
int TextRenderer::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = fonts_.Font(0, pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

void TextRenderer::Shape(const std::vector<TextRun>& runs, const TextStyle& style, int pixelSize) {
    glyphs_.clear();
    for (const TextRun& run : runs) {
        Color c = run.hasColor ? run.color : Color{style.color.r, style.color.g, style.color.b, 1.0f};
        SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        for (char32_t cp : FontLibrary::DecodeUtf8(run.text)) {
            // Dropping the carriage return makes a CR LF pair count as one line break.
            if (cp == U'\r') continue;
            if (cp == U'\t') cp = U' ';
            Glyph g;
            g.codepoint = cp;
            g.color = color;
            // A line break stays in the list without an advance, for Wrap to split at.
            if (cp != kLineBreak) {
                // A character no font has is drawn with the first font (its missing-glyph box).
                g.face = std::max(0, fonts_.FaceFor(cp, style.bold));
                int minX, maxX, minY, maxY, advance = 0;
                TTF_Font* font = fonts_.Font(g.face, pixelSize, style.bold);
                // If the font or its metrics are unavailable the advance stays 0, and Wrap then
                // treats the character like a combining mark.
                if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY,
                                               &advance) == 0)
                    g.advance = static_cast<float>(advance);
            }
            glyphs_.push_back(g);
        }
    }
}

// Greedy wrapping in one pass over the glyphs. With advances of 10 and a width of 45, "ab cd"
// overflows at "d" (40 + 10); the cut falls after the space, giving glyphs 0 to 1 as the first
// line, while "c" moves down and x restarts at 10 before "d" is added.
void TextRenderer::Wrap(float wrapWidth) {
    lines_.clear();
    std::size_t start = 0;
    // SIZE_MAX means the current line has no place to break yet.
    std::size_t breakAfter = SIZE_MAX;
    float x = 0.0f;
    auto finish = [this](std::size_t begin, std::size_t end) {
        // Spaces at the end of a line take no room.
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && glyphs_[visibleEnd - 1].codepoint == U' ') --visibleEnd;
        float width = 0.0f;
        for (std::size_t i = begin; i < visibleEnd; ++i) width += glyphs_[i].advance;
        lines_.push_back({begin, visibleEnd, width});
    };
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& g = glyphs_[i];
        if (g.codepoint == kLineBreak) {
            // The break character belongs to neither line. Two in a row produce an empty line,
            // which still takes up its row.
            finish(start, i);
            start = i + 1;
            x = 0.0f;
            breakAfter = SIZE_MAX;
            continue;
        }
        // The glyph before this one may end the line. At the start of a line there is none, and a
        // cut there would leave the line empty.
        if (BreaksAnywhere(g.codepoint) && i > start) breakAfter = i - 1;
        // A space never forces a wrap, as it is trimmed at the line's end. Requiring `i > start`
        // leaves at least one glyph on a line, even one wider than the wrap width.
        if (wrapWidth > 0.0f && x + g.advance > wrapWidth + 0.5f && i > start && g.codepoint != U' ') {
            std::size_t cut;
            if (breakAfter != SIZE_MAX) {
                cut = breakAfter + 1;
            } else {
                // A word longer than the line breaks between characters, never before a combining mark.
                cut = i;
                while (cut > start + 1 && glyphs_[cut].advance <= 0.0f) --cut;
            }
            finish(start, cut);
            start = cut;
            while (start < i && glyphs_[start].codepoint == U' ') ++start;
            x = 0.0f;
            // Glyphs between the cut and `i` were measured on the old line, so their width is
            // summed again for the new one.
            for (std::size_t k = start; k < i; ++k) x += glyphs_[k].advance;
            breakAfter = SIZE_MAX;
        }
        x += g.advance;
        if (g.codepoint == U' ' || BreaksAnywhere(g.codepoint)) breakAfter = i;
    }
    // Runs even without glyphs, so there is at least one line and Draw can subtract 1 from the
    // count.
    finish(start, glyphs_.size());
}

// Renders all pieces first, since alignment needs the widest line, then blends them onto one
// surface that the caller must free. Without the first font it returns nullptr and leaves `width`
// and `height` untouched.
SDL_Surface* TextRenderer::Draw(const TextStyle& style, int pixelSize, int& width, int& height) {
    TTF_Font* primary = fonts_.Font(0, pixelSize, style.bold);
    if (!primary) return nullptr;
    const int skip = TTF_FontLineSkip(primary);
    const int ascent = TTF_FontAscent(primary);
    struct Piece {
        SDL_Surface* surface;
        int x;
        int y;
        std::uint8_t alpha;
    };
    std::vector<std::vector<Piece>> pieces(lines_.size());
    std::vector<int> lineWidths(lines_.size(), 0);
    std::string utf8;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        int x = 0;
        std::size_t i = line.begin;
        while (i < line.end) {
            std::size_t j = i;
            const Glyph& first = glyphs_[i];
            utf8.clear();
            // One piece is drawn with a single font and colour, so it ends where either changes.
            while (j < line.end && glyphs_[j].face == first.face && glyphs_[j].color.r == first.color.r &&
                   glyphs_[j].color.g == first.color.g && glyphs_[j].color.b == first.color.b &&
                   glyphs_[j].color.a == first.color.a) {
                FontLibrary::AppendUtf8(utf8, glyphs_[j].codepoint);
                ++j;
            }
            TTF_Font* font = fonts_.Font(first.face, pixelSize, style.bold);
            if (font) {
                // The script has to be set before rendering, as it steers how the text is shaped.
                if (fonts_.Chain(style.bold)[static_cast<std::size_t>(first.face)].family.find("Thai") !=
                    std::string::npos)
                    TTF_SetFontScriptName(font, "Thai");
                // Rendered opaque; the run's alpha travels with the piece and is applied once, in
                // BlendOver.
                SDL_Color opaque{first.color.r, first.color.g, first.color.b, 255};
                SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), opaque);
                if (surface) {
                    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                            ? surface
                                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                    // Also frees the original when the conversion failed and `argb` is null.
                    if (argb != surface) SDL_FreeSurface(surface);
                    if (argb) {
                        int y = static_cast<int>(l) * skip + ascent - TTF_FontAscent(font);
                        pieces[l].push_back({argb, x, y, first.color.a});
                        x += argb->w;
                    }
                }
            }
            i = j;
        }
        lineWidths[l] = x;
    }
    width = 1;
    for (int w : lineWidths) width = std::max(width, w);
    // The last line counts with its full font height: three lines with skip 30 and height 28 need
    // 88 pixels.
    height = std::max(1, static_cast<int>(lines_.size() - 1) * skip + TTF_FontHeight(primary));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) SDL_FillRect(block, nullptr, 0);
    for (std::size_t l = 0; l < pieces.size(); ++l) {
        int offset = 0;
        // Lines are aligned within the widest line, not the wrap width; the vertical half of the
        // anchor has no effect here.
        switch (style.alignment) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter:
                offset = (width - lineWidths[l]) / 2;
                break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight:
                offset = width - lineWidths[l];
                break;
            default:
                break;
        }
        for (Piece& piece : pieces[l]) {
            if (block) BlendOver(piece.surface, block, piece.x + offset, piece.y, piece.alpha);
            // Freed even when the block could not be created, as the pieces own their surfaces.
            SDL_FreeSurface(piece.surface);
        }
    }
    return block;
}

// Returns false, leaving the old key in place, when there is no text or the size is below 1.
bool TextRenderer::MakeKey(const std::vector<TextRun>& runs, const TextStyle& style) {
    bool any = false;
    for (const TextRun& run : runs) any = any || !run.text.empty();
    if (!any || style.pixelSize < 1) return false;
    key_.clear();
    auto put = [this](auto value) { key_.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    put(style.bold);
    put(static_cast<int>(style.alignment));
    put(style.bestFit);
    put(Byte(style.color.r));
    put(Byte(style.color.g));
    put(Byte(style.color.b));
    for (const TextRun& run : runs) {
        put(run.hasColor);
        if (run.hasColor) {
            put(Byte(run.color.r));
            put(Byte(run.color.g));
            put(Byte(run.color.b));
            put(Byte(run.color.a));
        }
        // The length before the text keeps run boundaries distinct: "ab" + "c" must not give the
        // same key as "a" + "bc".
        put(run.text.size());
        key_ += run.text;
    }
    // Whatever depends on the size must be added after this point, or Nearest would no longer
    // match other sizes.
    familyLength_ = key_.size();
    put(style.pixelSize);
    // Rounded to whole pixels, so widths of 200.2 and 200.4 share one entry.
    put(static_cast<int>(std::lround(style.wrapWidth)));
    put(style.bestFit ? static_cast<int>(std::lround(style.boxHeight)) : 0);
    return true;
}

const TextRenderer::Block* TextRenderer::Find(const std::vector<TextRun>& runs, const TextStyle& style) {
    if (!MakeKey(runs, style)) return nullptr;
    auto it = entries_.find(key_);
    if (it == entries_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the stored iterator stays valid.
    lru_.splice(lru_.begin(), lru_, it->second.order);
    ++hits_;
    return it->second.block.texture ? &it->second.block : nullptr;
}

// Goes from the size-less key to the latest full key and from there to the entry. It counts as a
// use for eviction but not as a hit.
const TextRenderer::Block* TextRenderer::Nearest(const std::vector<TextRun>& runs, const TextStyle& style) {
    if (!MakeKey(runs, style)) return nullptr;
    family_.assign(key_, 0, familyLength_);
    auto latest = latest_.find(family_);
    if (latest == latest_.end()) return nullptr;
    auto it = entries_.find(latest->second);
    if (it == entries_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    return it->second.block.texture ? &it->second.block : nullptr;
}

const TextRenderer::Block* TextRenderer::Render(const std::vector<TextRun>& runs, const TextStyle& style) {
    if (!MakeKey(runs, style)) return nullptr;
    if (auto it = entries_.find(key_); it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.order);
        ++hits_;
        return &it->second.block;
    }
    ++misses_;

    int size = style.pixelSize;
    // Best fit shapes and wraps anew at each size, since smaller glyphs may need fewer lines. Each
    // step takes about 8 % and at least one pixel: 40, 36, 33, 30. Size 4 is accepted even if the
    // text is still too tall.
    for (int attempt = 0; attempt < 64; ++attempt) {
        Shape(runs, style, size);
        Wrap(style.wrapWidth);
        if (!style.bestFit || size <= 4) break;
        int skip = LineSkip(size, style.bold);
        float needed = static_cast<float>(lines_.size()) * static_cast<float>(skip);
        if (needed <= style.boxHeight) break;
        size = std::max(4, std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.92f)));
    }
    Block block;
    block.pixelSize = style.pixelSize;
    SDL_Surface* surface = Draw(style, size, block.width, block.height);
    if (surface) {
        block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (block.texture) {
            SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Warning(std::string("text: cannot make a texture: ") + SDL_GetError());
        }
    }
    // Makes room before the new key goes in, so the new entry cannot be its own victim.
    if (entries_.size() >= kMaxEntries && !lru_.empty()) {
        auto victim = entries_.find(lru_.back());
        if (victim != entries_.end()) {
            if (victim->second.block.texture) SDL_DestroyTexture(victim->second.block.texture);
            // Must precede the erase, which destroys the key compared here.
            std::erase_if(latest_, [&victim](const auto& l) { return l.second == victim->first; });
            entries_.erase(victim);
        }
        lru_.pop_back();
    }
    // Pushed first, so that `lru_.begin()` below is this key's own node.
    lru_.push_front(key_);
    latest_[key_.substr(0, familyLength_)] = key_;
    auto [it, inserted] = entries_.emplace(key_, Entry{block, lru_.begin()});
    // Map elements keep their address when the table grows, so the pointer holds until the entry
    // is removed.
    return it->second.block.texture ? &it->second.block : nullptr;
}

}  // namespace engine
