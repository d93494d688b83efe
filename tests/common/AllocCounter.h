#pragma once
#include <cstddef>
#include <cstdint>

// Counts every global operator new in this process and every object made in the engine's arenas
// (nodes, components, routine frames), so that tests and benchmarks can prove that a steady-state frame
// allocates nothing. Linking this file replaces the global allocation operators.
namespace lhtest {

std::uint64_t AllocationCount();

// Counts allocations between construction and Count().
class AllocScope {
public:
    AllocScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace lhtest
