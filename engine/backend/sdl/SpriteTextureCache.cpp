/*
 * Keeps rasterised sprites as SDL textures, so a picture is made once per sprite, pixel size and
 * drawing mode. Get looks a picture up and makes it when absent; Find and Nearest return what is
 * already there, Nearest accepting another size. Three structures describe the same set and must
 * change together: entries_ owns the pictures, lru_ orders them by last use, and family_ groups
 * the sizes of one picture for Nearest. Returned pointers refer into entries_, so they last until
 * that entry is evicted or the cache is cleared.
 */
#include "engine/backend/sdl/SpriteTextureCache.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

std::size_t SpriteTextureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.sprite);
    // Mixing in the running hash makes the order of the fields count, so 20 x 40 and 40 x 20
    // pixels are not bound to collide.
    for (int v : {k.drawnX, k.drawnY, k.pixelsX, k.pixelsY, static_cast<int>(k.flags)})
        h ^= std::hash<int>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // Textures in the renderer's own pixel format are copied without a conversion per pixel, which on
    // the software renderer is most of the cost of a frame.
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 format = info.texture_formats[i];
            // The first 32-bit format with alpha wins. Get relies on four bytes per pixel for its
            // row lengths, and the alpha is needed for blending. If none matches, format_ keeps
            // its initial value.
            if (SDL_BITSPERPIXEL(format) == 32 && SDL_ISPIXELFORMAT_ALPHA(format)) {
                format_ = format;
                break;
            }
        }
    }
}

// This has to run while the renderer still exists, because SDL destroys a renderer's textures
// along with it.
SpriteTextureCache::~SpriteTextureCache() {
    Clear();
}

void SpriteTextureCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    entries_.clear();
    family_.clear();
    lru_.clear();
    bytes_ = 0;
}

// Rounds to the nearest whole pixel, 31.6 to 32, within 1 and the rasteriser's largest side. NaN
// and infinity give 1, as their rounding would have no usable result.
int SpriteTextureCache::ScreenBucket(float pixels) {
    if (!std::isfinite(pixels) || pixels < 1.0f) return 1;
    return std::min(static_cast<int>(std::lround(pixels)), VectorRasterizer::kMaxSide);
}

// Above 16 pixels sizes rise in sixteenths of a doubling, about 4.4 percent a step, so a slow zoom
// reuses pictures instead of making one per pixel. For 100 pixels 16 * log2 is 106.3, rounded up
// to 107; 2^(107/16) is 103.07, which gives 104.
int SpriteTextureCache::WorldBucket(float pixels) {
    if (!std::isfinite(pixels) || pixels < 1.0f) return 1;
    if (pixels <= 16.0f) return static_cast<int>(std::ceil(pixels));
    float step = std::ceil(16.0f * std::log2(pixels));
    // The small subtraction absorbs float error, so an exact size such as 32 does not become 33.
    return std::min(static_cast<int>(std::ceil(std::exp2(step / 16.0f) - 1e-3f)), VectorRasterizer::kMaxSide);
}

// The entry itself goes last: its key and its place in lru_ are read until then. Since a family
// holds several sizes, the loop removes just the member with this key. The iterator must point to
// an entry.
void SpriteTextureCache::Evict(Map::iterator it) {
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    bytes_ -= it->second.bytes;
    lru_.erase(it->second.order);
    auto [from, to] = family_.equal_range(FamilyOf(it->first));
    for (auto f = from; f != to; ++f)
        if (f->second == it->first) {
            family_.erase(f);
            break;
        }
    entries_.erase(it);
}

SpriteTextureCache::Key SpriteTextureCache::MakeKey(const Sprite& sprite, Vec2 drawn, Vec2 pixels,
                                                    bool sliced, bool clipToRect, bool turned) {
    Key key;
    key.sprite = &sprite;
    key.pixelsX = std::max(1, static_cast<int>(std::lround(pixels.x)));
    key.pixelsY = std::max(1, static_cast<int>(std::lround(pixels.y)));
    // Each mode has its own bit, so a sliced and turned picture has flags 1 + 4 = 5 and does not
    // mix with the unturned one.
    key.flags = static_cast<std::uint8_t>((sliced ? 1 : 0) | (clipToRect ? 2 : 0) | (turned ? 4 : 0));
    // The drawn size matters to sliced pictures alone; for others it stays out of the key, so
    // equal pixel sizes share a picture. A width of 10.3 units is stored as 41, which Get reads
    // back as 10.25.
    if (sliced) {
        // Quarter units: finer than any pixel of a band that keeps its size.
        key.drawnX = static_cast<int>(std::lround(drawn.x * 4.0f));
        key.drawnY = static_cast<int>(std::lround(drawn.y * 4.0f));
    }
    return key;
}

// Clearing the pixel size leaves sprite, drawn size and flags, the parts that sizes of the same
// picture share. MakeKey gives at least 1 pixel a side, so this is not the key of a real picture.
SpriteTextureCache::Key SpriteTextureCache::FamilyOf(Key key) {
    key.pixelsX = 0;
    key.pixelsY = 0;
    return key;
}

// A null result has two meanings, told apart by found: false means no entry, true means an entry
// whose texture could not be made.
const SpriteTextureCache::Texture* SpriteTextureCache::Use(const Key& key, const Sprite& sprite,
                                                           bool& found) {
    found = false;
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // The key holds just the sprite's address, where a different sprite may live by now. A changed
    // name, size or shape count marks the picture as stale, and it is dropped.
    if (e.name != sprite.name || e.size != sprite.size || e.shapes != sprite.shapes.size()) {
        Evict(it);
        return nullptr;
    }
    found = true;
    // splice moves the node to the front without copying it, so the stored iterator e.order stays
    // valid.
    lru_.splice(lru_.begin(), lru_, e.order);
    return e.texture.texture ? &e.texture : nullptr;
}

const SpriteTextureCache::Texture* SpriteTextureCache::Find(const Sprite& sprite, Vec2 drawn, Vec2 pixels,
                                                            bool sliced, bool clipToRect, bool turned) {
    bool found = false;
    return Use(MakeKey(sprite, drawn, pixels, sliced, clipToRect, turned), sprite, found);
}

// Prefers the narrowest picture that covers the wanted size on both sides, since shrinking loses
// less than stretching. Failing that it takes the widest smaller one within kLargestStretch on
// both sides. Nothing is rasterised here; null tells the caller that no picture was close enough.
const SpriteTextureCache::Texture* SpriteTextureCache::Nearest(const Sprite& sprite, Vec2 drawn, Vec2 pixels,
                                                               bool sliced, bool clipToRect, bool turned) {
    const Key want = MakeKey(sprite, drawn, pixels, sliced, clipToRect, turned);
    const Key* above = nullptr;
    const Key* below = nullptr;
    auto [from, to] = family_.equal_range(FamilyOf(want));
    for (auto f = from; f != to; ++f) {
        const Key& k = f->second;
        const bool bigger = k.pixelsX >= want.pixelsX && k.pixelsY >= want.pixelsY;
        if (bigger) {
            if (!above || k.pixelsX < above->pixelsX) above = &k;
        } else if (static_cast<float>(k.pixelsX) * kLargestStretch >= static_cast<float>(want.pixelsX) &&
                   static_cast<float>(k.pixelsY) * kLargestStretch >= static_cast<float>(want.pixelsY)) {
            if (!below || k.pixelsX > below->pixelsX) below = &k;
        }
    }
    if (!above && !below) return nullptr;
    // Copied, because Use may evict a stale entry and with it the family_ key that above and below
    // point to.
    const Key pick = above ? *above : *below;
    bool found = false;
    return Use(pick, sprite, found);
}

const SpriteTextureCache::Texture* SpriteTextureCache::Get(const Sprite& sprite, Vec2 drawn, Vec2 pixels,
                                                           bool sliced, bool clipToRect, bool turned) {
    const Key key = MakeKey(sprite, drawn, pixels, sliced, clipToRect, turned);
    bool found = false;
    // Testing found rather than the pointer lets a failed texture return null at once, instead of
    // being rasterised again on every call.
    if (const Texture* texture = Use(key, sprite, found); found) return texture;

    RasterRequest request;
    request.sliced = sliced;
    request.clipToRect = clipToRect;
    if (sliced) {
        // The size comes from the rounded key, not from the arguments, so calls with the same key
        // get the same picture. The floor of a quarter unit keeps the divisions below from
        // dividing by zero.
        request.drawn = {std::max(static_cast<float>(key.drawnX) / 4.0f, 0.25f),
                         std::max(static_cast<float>(key.drawnY) / 4.0f, 0.25f)};
        request.pixelsPerUnit = {static_cast<float>(key.pixelsX) / request.drawn.x,
                                 static_cast<float>(key.pixelsY) / request.drawn.y};
    } else {
        // Drawn plainly the picture only depends on its pixel size: rasterise with pixels as units.
        request.drawn = {static_cast<float>(key.pixelsX), static_cast<float>(key.pixelsY)};
    }
    RasterImage image = rasterizer_.Rasterize(sprite, request);
    ++rasterized_;

    Entry entry;
    entry.name = sprite.name;
    entry.size = sprite.size;
    entry.shapes = sprite.shapes.size();
    if (turned) {
        // A quarter clockwise: the old row r, column c lands on row c, column (height - 1 - r).
        std::vector<std::uint8_t> rotated(image.rgba.size());
        const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
        for (std::size_t r = 0; r < h; ++r)
            for (std::size_t c = 0; c < w; ++c)
                std::memcpy(&rotated[(c * h + (h - 1 - r)) * 4], &image.rgba[(r * w + c) * 4], 4);
        image.rgba.swap(rotated);
        std::swap(image.width, image.height);
    }
    entry.texture.turned = turned;
    entry.texture.opaque = !image.rgba.empty();
    // Visits the alpha bytes and stops at the first that is not 255. An opaque picture can then be
    // copied without blending; an empty one does not count as opaque.
    for (std::size_t i = 3; i < image.rgba.size() && entry.texture.opaque; i += 4)
        entry.texture.opaque = image.rgba[i] == 255;
    entry.texture.width = image.width;
    entry.texture.height = image.height;
    // Dividing by the drawn size makes the box a fraction of the sprite, so it fits any size the
    // picture is later drawn at.
    entry.texture.box = {image.box.x / request.drawn.x, image.box.y / request.drawn.y,
                         image.box.width / request.drawn.x, image.box.height / request.drawn.y};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture) {
        if (format_ == SDL_PIXELFORMAT_RGBA32) {
            SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        } else {
            std::vector<std::uint8_t> native(image.rgba.size());
            SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                              image.width * 4, format_, native.data(), image.width * 4);
            SDL_UpdateTexture(texture, nullptr, native.data(), image.width * 4);
        }
        SDL_SetTextureBlendMode(texture, entry.texture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Every picture is rasterised at (nearly) the size it is drawn, so nearest sampling looks the same
        // as linear and costs a third as much on the software renderer.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    } else {
        Log::Warning("sprite '" + sprite.name + "': cannot make a texture: " + SDL_GetError());
    }
    entry.texture.texture = texture;
    entry.bytes = image.rgba.size();

    while (bytes_ + entry.bytes > kMaxBytes && !lru_.empty()) Evict(entries_.find(lru_.back()));
    lru_.push_front(key);
    entry.order = lru_.begin();
    bytes_ += entry.bytes;
    family_.emplace(FamilyOf(key), key);
    // The entry is stored even when its texture is null, which is what lets later calls skip the
    // work.
    auto [it, inserted] = entries_.emplace(key, std::move(entry));
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

}  // namespace engine
