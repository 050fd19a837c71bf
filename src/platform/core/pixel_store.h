// pixel_store.h - where the canvas keeps its pixels.
//
// One function per system, chosen by the build: pixel_store_linux.cpp puts
// them in a huge page, pixel_store_portable.cpp anywhere the C++ runtime
// gives memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace canvas {

// Storage for count pixels, all zero (black), kept for the whole run; null
// when the system has none to give.
std::uint32_t* allocate_black_pixels(std::size_t count);

}  // namespace canvas
