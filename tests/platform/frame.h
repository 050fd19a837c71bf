// A window's frame as a fake backend keeps it: black when new, and filled
// by copying what the canvas says must be copied, as a backend presents.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas.h"

struct frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t{canvas::width} * canvas::height, 0);

    // Returns how many boxes were copied.
    int present(canvas::copy what) {
        return canvas::copy_boxes(what, [this](const canvas::rect& r) {
            for (int y = r.y0; y < r.y1; ++y) {
                const std::size_t first = static_cast<std::size_t>(y) * canvas::width + r.x0;
                std::memcpy(&pixels[first], canvas::pixels() + first, sizeof(std::uint32_t) * (r.x1 - r.x0));
            }
        });
    }

    // The display server painted the window's background over it.
    void expose() { std::fill(pixels.begin(), pixels.end(), 0); }

    bool equals_canvas() const {
        return std::memcmp(pixels.data(), canvas::pixels(), pixels.size() * sizeof(std::uint32_t)) == 0;
    }
};
