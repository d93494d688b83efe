#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Where the objects the engine makes by the thousand and visits every frame live: nodes, components
// and routine frames. Each kind has its own arena, cut in blocks of whole cache lines from large
// chunks, so that the parts of one model made together lie together, a block never shares a cache line
// with another, and (where the system allows it) a chunk is backed by huge pages. A crowded battle
// touches thousands of these objects a frame; from the general heap they were spread over so many
// pages that address translation alone cost more than a tenth of the frame.
//
// Blocks given back are kept for the next object of the same size class; chunks are never returned to
// the system (the game makes and frees the same kinds of objects over and over: a battle's pools, then
// the lobby's screens). Blocks above kLargest bytes come from the heap as usual.
//
// Builds with AddressSanitizer take every block from the heap instead, so that use after free and
// overruns of these objects are still caught. Not thread-safe: the engine makes and frees these
// objects on the main thread only.
class ObjectArena {
  public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kChunk = std::size_t{2} << 20;

    static ObjectArena& Nodes();
    static ObjectArena& Components();
    static ObjectArena& Routines();

    // A block of at least `size` bytes, aligned to kLine. Throws std::bad_alloc when memory runs out.
    void* Take(std::size_t size);
    // `size` as given to Take for this block.
    void Give(void* block, std::size_t size) noexcept;

    // Blocks handed out by all arenas since the program started. A node or component made in the middle
    // of a battle is as much a fault as an allocation from the heap, so allocation counts in tests and
    // benchmarks include these.
    static std::uint64_t Takes();

    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

  private:
    ObjectArena() = default;

    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kLargest / kLine;

    FreeBlock* free_[kClasses] = {};
    char* at_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace engine
