// The canvas at another size: each device pixel the mean of the canvas
// over its square.
#include "scaled.h"

#include <algorithm>

namespace scaled {

size desktop_size(int dpi, int screen_width, int screen_height) {
    constexpr int plain_dpi = 96;
    if (dpi <= plain_dpi) return {canvas::width, canvas::height};
    const size scaled{(canvas::width * dpi + plain_dpi / 2) / plain_dpi, (canvas::height * dpi + plain_dpi / 2) / plain_dpi};
    if (scaled.width <= screen_width && scaled.height <= screen_height) return scaled;
    int whole = dpi / plain_dpi;
    while (whole > 1 && (canvas::width * whole > screen_width || canvas::height * whole > screen_height)) --whole;
    return {canvas::width * whole, canvas::height * whole};
}

picture::covers::covers(int canvas_size, int device_size) {
    // Device pixel d spans [d * canvas_size, (d + 1) * canvas_size), canvas
    // pixel c spans [c * device_size, (c + 1) * device_size): both in
    // 1 / (canvas_size * device_size) of the whole width.
    for (int d = 0; d < device_size; ++d) {
        const long long begin = static_cast<long long>(d) * canvas_size, end = begin + canvas_size;
        first.push_back(static_cast<int>(begin / device_size));
        offset.push_back(static_cast<int>(lengths.size()));
        for (long long pixel = first.back(); pixel * device_size < end; ++pixel) {
            const long long from = std::max(begin, pixel * device_size);
            const long long to = std::min(end, (pixel + 1) * device_size);
            lengths.push_back(static_cast<std::uint32_t>(to - from));
        }
        count.push_back(static_cast<int>(lengths.size()) - offset.back());
    }
}

picture::picture(int width, int height)
    : width_(width), height_(height), columns_(canvas::width, width), rows_(canvas::height, height) {}

bool picture::whole() const {
    return width_ % canvas::width == 0 && width_ / canvas::width * canvas::height == height_;
}

canvas::rect picture::device_box(const canvas::rect& box) const {
    auto device_begin = [](int at, int canvas_size, int device_size) {
        return static_cast<int>(static_cast<long long>(at) * device_size / canvas_size);
    };
    auto device_end = [](int at, int canvas_size, int device_size) {
        return static_cast<int>((static_cast<long long>(at) * device_size + canvas_size - 1) / canvas_size);
    };
    return {device_begin(box.x0, canvas::width, width_), device_begin(box.y0, canvas::height, height_),
            device_end(box.x1, canvas::width, width_), device_end(box.y1, canvas::height, height_)};
}

// In two steps, as the mean over a square is: each canvas row the box
// needs mixed across into its device columns, then those rows mixed down
// into each device row, a whole row at a time. A mixed channel is at most
// 800 x 255 and a final sum 480000 x 255, both within 32 bits.
void picture::render(const std::uint32_t* pixels, const canvas::rect& box, std::uint32_t* out, int pitch) const {
    constexpr std::uint32_t whole_area = canvas::width * canvas::height;
    const std::size_t across = static_cast<std::size_t>(box.x1 - box.x0) * 3;
    const int first_row = rows_.first[static_cast<std::size_t>(box.y0)];
    const int last = box.y1 - 1;
    const int rows = rows_.first[static_cast<std::size_t>(last)] + rows_.count[static_cast<std::size_t>(last)] - first_row;
    mixed_.resize(static_cast<std::size_t>(rows) * across);
    sums_.resize(across);
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(first_row + r) * canvas::width;
        std::uint32_t* mix = &mixed_[static_cast<std::size_t>(r) * across];
        for (int x = box.x0; x < box.x1; ++x, mix += 3) {
            const std::uint32_t* length = &columns_.lengths[static_cast<std::size_t>(columns_.offset[std::size_t(x)])];
            const std::uint32_t* rgb = line + columns_.first[static_cast<std::size_t>(x)];
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int i = 0; i < columns_.count[static_cast<std::size_t>(x)]; ++i) {
                red += length[i] * ((rgb[i] >> 16) & 0xFF);
                green += length[i] * ((rgb[i] >> 8) & 0xFF);
                blue += length[i] * (rgb[i] & 0xFF);
            }
            mix[0] = red;
            mix[1] = green;
            mix[2] = blue;
        }
    }
    for (int y = box.y0; y < box.y1; ++y) {
        std::fill(sums_.begin(), sums_.end(), 0u);
        const std::uint32_t* length = &rows_.lengths[static_cast<std::size_t>(rows_.offset[std::size_t(y)])];
        const std::uint32_t* mix = &mixed_[static_cast<std::size_t>(rows_.first[std::size_t(y)] - first_row) * across];
        for (int j = 0; j < rows_.count[static_cast<std::size_t>(y)]; ++j, mix += across)
            for (std::size_t k = 0; k < across; ++k) sums_[k] += length[j] * mix[k];
        std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y - box.y0) * pitch;
        for (std::size_t k = 0; k < across; k += 3)
            to[k / 3] = (sums_[k] + whole_area / 2) / whole_area << 16 | (sums_[k + 1] + whole_area / 2) / whole_area << 8 |
                        (sums_[k + 2] + whole_area / 2) / whole_area;
    }
}

}  // namespace scaled
