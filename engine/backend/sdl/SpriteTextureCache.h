#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/backend/VectorRasterizer.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

struct Sprite;

// Rasterised sprites as textures, by sprite and drawn pixel size. A sprite drawn plainly depends only
// on its size in pixels; a sliced one also on its size in local units (the bands keep theirs). The
// painter rounds pixel sizes to buckets, finely for the interface and in steps of about 4 % for the
// world, so a camera zoom re-rasterises a sprite only now and then and draws the nearest bucket scaled
// in between. Textures beyond kMaxBytes are dropped, least recently used first.
class SpriteTextureCache {
  public:
    static constexpr std::size_t kMaxBytes = 256u * 1024u * 1024u;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // The part of the drawn rectangle's space the pixels cover, as fractions of the drawn size from
        // its lower left corner (beyond 0..1 where outlines reach past the rectangle).
        Rect box;
        // The pixels are turned a quarter clockwise: the sprite's own x runs down the rows and its own
        // y along them, for pictures drawn turned a quarter (the field's ground), which can then be
        // copied straight instead of turned on every frame.
        bool turned = false;
        // Every pixel is fully covered: copied without blending (much cheaper on the software renderer)
        // unless drawn with a see-through tint.
        bool opaque = false;
    };

    explicit SpriteTextureCache(SDL_Renderer* renderer);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    // `pixels` is the drawn size in pixels (already bucketed); `drawn` the drawn size in local units,
    // which matters for sliced sprites only. nullptr when the texture cannot be made.
    const Texture* Get(const Sprite& sprite, Vec2 drawn, Vec2 pixels, bool sliced, bool clipToRect,
                       bool turned = false);
    // The texture when it is made already; never rasterises.
    const Texture* Find(const Sprite& sprite, Vec2 drawn, Vec2 pixels, bool sliced, bool clipToRect,
                        bool turned = false);
    // Another size of the same picture already made, to be drawn scaled while a size is passing (a
    // popup growing in): the smallest one at least as big, else the biggest one no smaller than
    // `pixels` / kLargestStretch; nullptr when there is none.
    static constexpr float kLargestStretch = 1.5f;
    const Texture* Nearest(const Sprite& sprite, Vec2 drawn, Vec2 pixels, bool sliced, bool clipToRect,
                           bool turned = false);

    void Clear();
    std::size_t Count() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }
    // Sprites rasterised so far (cache misses).
    std::uint64_t Rasterized() const { return rasterized_; }

    // Pixel sizes as the painter rounds them: exact whole pixels for the interface, geometric steps of
    // 2^(1/16) above 16 pixels for the world.
    static int ScreenBucket(float pixels);
    static int WorldBucket(float pixels);

  private:
    struct Key {
        const Sprite* sprite = nullptr;
        int drawnX = 0;
        int drawnY = 0;
        int pixelsX = 0;
        int pixelsY = 0;
        std::uint8_t flags = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Texture texture;
        // What the sprite looked like when rasterised: a freed sprite's address can come back for
        // another sprite, which must not get this picture.
        std::string name;
        Vec2 size;
        std::size_t shapes = 0;
        std::list<Key>::iterator order;
        std::size_t bytes = 0;
    };

    using Map = std::unordered_map<Key, Entry, KeyHash>;
    static Key MakeKey(const Sprite& sprite, Vec2 drawn, Vec2 pixels, bool sliced, bool clipToRect,
                       bool turned);
    // The size-less part of a key: every size of one picture shares it.
    static Key FamilyOf(Key key);
    // The entry's texture when it is there and still shows this sprite (a stale one is dropped), as
    // the most recently used; `found` tells a texture that could not be made from none.
    const Texture* Use(const Key& key, const Sprite& sprite, bool& found);
    void Evict(Map::iterator it);

    SDL_Renderer* renderer_;
    VectorRasterizer rasterizer_;
    Map entries_;
    // The sizes made of each picture, for Nearest.
    std::unordered_multimap<Key, Key, KeyHash> family_;
    std::list<Key> lru_;
    std::size_t bytes_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    std::uint64_t rasterized_ = 0;
};

}  // namespace engine
