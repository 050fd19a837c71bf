// The canvas's pixels in one 2 MiB huge page where the system offers them:
// every pixel is read at the first presentation, and a start-up with 4 KiB
// pages took 6 to 8 ms longer (62 against 69 ms to the first screen).
// Fresh anonymous memory is zeroed, which is black. Without huge pages the
// same mapping has small ones.
#include <sys/mman.h>

#include "pixel_store.h"

namespace canvas {

std::uint32_t* allocate_black_pixels(std::size_t count) {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    const std::size_t bytes = count * sizeof(std::uint32_t);
    const std::size_t size = (bytes + huge_page - 1) & ~(huge_page - 1);
    // Larger by one huge page, so that an aligned run lies inside; the rest
    // is given back.
    void* mapped = mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + huge_page - 1) & ~(huge_page - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + size), start + huge_page - aligned);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint32_t*>(aligned);
}

}  // namespace canvas
