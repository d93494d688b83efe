#include "engine/core/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using engine::ObjectArena;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromHeap = true;
#else
constexpr bool kFromHeap = false;
#endif

// Around the class edges (one line, just over it), a node-sized block, the largest pooled size and one
// past it (from the heap).
const std::vector<std::size_t> kSizes = {1, 24, 64, 65, 448, ObjectArena::kLargest, ObjectArena::kLargest + 1};

TEST(ObjectArenaTest, BlocksAreWholeLinesApartAndCountedAndComeBackForTheirSize) {
    ObjectArena& arena = ObjectArena::Routines();
    const std::uint64_t before = ObjectArena::Takes();
    std::vector<void*> blocks;
    for (std::size_t size : kSizes) {
        void* block = arena.Take(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % ObjectArena::kLine, 0u) << size;
        // The whole block is the caller's (a sanitizer build reports an overrun here).
        std::memset(block, 0xAB, size);
        blocks.push_back(block);
    }
    EXPECT_EQ(ObjectArena::Takes() - before, kSizes.size());
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());

    for (std::size_t i = 0; i < kSizes.size(); ++i) arena.Give(blocks[i], kSizes[i]);
    if (kFromHeap) return;
    // A given block serves the next object of its size class, and only of its class: 1, 24 and 64
    // bytes share the one-line class, the last given first.
    EXPECT_EQ(arena.Take(64), blocks[2]);
    EXPECT_EQ(arena.Take(10), blocks[1]);
    EXPECT_EQ(arena.Take(64), blocks[0]);
    EXPECT_EQ(arena.Take(100), blocks[3]);
    EXPECT_EQ(arena.Take(448), blocks[4]);
    void* fresh = arena.Take(200);
    for (void* block : blocks) EXPECT_NE(fresh, block);
    arena.Give(fresh, 200);
    for (std::size_t i : {0, 1, 2, 3, 4}) arena.Give(blocks[i], kSizes[i]);
}

TEST(ObjectArenaTest, GivingNothingBackIsHarmless) {
    ObjectArena::Components().Give(nullptr, 64);
    void* block = ObjectArena::Components().Take(0);
    EXPECT_NE(block, nullptr);
    ObjectArena::Components().Give(block, 0);
}

}  // namespace
