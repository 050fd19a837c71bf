// The canvas's pixels anywhere: zeroed memory from the C++ runtime.
#include <new>

#include "pixel_store.h"

namespace canvas {

std::uint32_t* allocate_black_pixels(std::size_t count) { return new (std::nothrow) std::uint32_t[count](); }

}  // namespace canvas
