#pragma once
// Counts every heap allocation of a benchmark executable. Include it in that
// benchmark's one source file only: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench
{
inline std::atomic<long long> g_allocations{0};
} // namespace bench

// GCC sees the delete below pair free() with operator new once it inlines
// them; they match, since operator new is malloc here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    ++bench::g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
