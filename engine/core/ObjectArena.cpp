#include "engine/core/ObjectArena.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFromHeap = true;
#else
constexpr bool kFromHeap = false;
#endif
#else
constexpr bool kFromHeap = false;
#endif

std::uint64_t takes = 0;

// A size class per whole number of cache lines.
std::size_t ClassOf(std::size_t size) { return (size + ObjectArena::kLine - 1) / ObjectArena::kLine - 1; }

void* FromHeap(std::size_t size) { return ::operator new(size, std::align_val_t{ObjectArena::kLine}); }

void ToHeap(void* block) noexcept { ::operator delete(block, std::align_val_t{ObjectArena::kLine}); }

}  // namespace

// Never destroyed: objects may still be given back while the program's statics go away.
ObjectArena& ObjectArena::Nodes() {
    static ObjectArena* arena = new ObjectArena;
    return *arena;
}

ObjectArena& ObjectArena::Components() {
    static ObjectArena* arena = new ObjectArena;
    return *arena;
}

ObjectArena& ObjectArena::Routines() {
    static ObjectArena* arena = new ObjectArena;
    return *arena;
}

std::uint64_t ObjectArena::Takes() { return takes; }

void* ObjectArena::Take(std::size_t size) {
    ++takes;
    if (size == 0) size = 1;
    if (kFromHeap || size > kLargest) return FromHeap(size);
    const std::size_t cls = ClassOf(size);
    if (FreeBlock* block = free_[cls]) {
        free_[cls] = block->next;
        return block;
    }
    const std::size_t bytes = (cls + 1) * kLine;
    if (static_cast<std::size_t>(end_ - at_) < bytes) {
        // What is left of the old chunk is too small for this class; blocks of smaller classes are cut
        // from the new one too, so the rest stays unused (at most kLargest bytes a chunk).
        at_ = static_cast<char*>(::operator new(kChunk, std::align_val_t{kChunk}));
        end_ = at_ + kChunk;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Only advice: without huge pages the chunk works the same.
        ::madvise(at_, kChunk, MADV_HUGEPAGE);
#endif
    }
    void* block = at_;
    at_ += bytes;
    return block;
}

void ObjectArena::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (kFromHeap || size > kLargest) {
        ToHeap(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = free_[cls];
    free_[cls] = free;
}

}  // namespace engine
