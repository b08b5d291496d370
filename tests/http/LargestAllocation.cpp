// Replaces the global operator new and delete of the test executable (the framework library
// resolves to them too) with malloc and free plus a running maximum of the sizes asked for. Every
// form that a sanitizer would otherwise pair with its own is replaced, so blocks are always
// released by the allocator that made them. Aligned forms are left to the runtime.
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> largest{0};

void* Take(size_t size)
{
    size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
    return std::malloc(size ? size : 1);
}

} // namespace

namespace HttpTest {

void ResetLargestAllocation() { largest = 0; }
size_t LargestAllocation() { return largest.load(); }

} // namespace HttpTest

void* operator new(size_t size)
{
    if (void* block = Take(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    if (void* block = Take(size)) return block;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
