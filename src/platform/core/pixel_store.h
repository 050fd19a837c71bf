// pixel_store.h - where the canvas keeps its pixels: a system piece that
// each backend brings (pieces/pixel_store_huge_page.cpp, a huge page on
// Linux; pieces/pixel_store_heap.cpp, anywhere the C++ runtime gives
// memory).
#pragma once

#include <cstddef>
#include <cstdint>

namespace canvas {

// Storage for count pixels, all zero (black), kept for the whole run; null
// when the system has none to give.
std::uint32_t* allocate_black_pixels(std::size_t count);

}  // namespace canvas
