// The canvas at another size: each device pixel the mean of the canvas
// over its square.
#include "scaled.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scaled {

size shown_size(double scale) {
    return {static_cast<int>(std::floor(canvas::width * scale + 0.5)),
            static_cast<int>(std::floor(canvas::height * scale + 0.5))};
}

namespace {
constexpr double largest_scale = 1000;  // beyond any screen's
}  // namespace

double scale_of_dpi(double dpi) {
    if (!(dpi > 0 && dpi <= plain_dpi * largest_scale)) return 1;
    return std::round(dpi) / plain_dpi;
}

// A stated scale that is no number, not above 0, or beyond any screen's
// counts as 1, and a room that is no number as none: no size made here
// goes beyond what an int holds.
double shown_scale(double stated, double room_width, double room_height, fit how) {
    if (!(stated > 0 && stated <= largest_scale)) stated = 1;
    if (!(room_width >= 0)) room_width = 0;
    if (!(room_height >= 0)) room_height = 0;
    const double room_scale = std::min(room_width / canvas::width, room_height / canvas::height);
    if (how == fit::any_scale) return std::max(0.0, std::min(stated, room_scale));
    if (stated <= 1) return 1;
    const size shown = shown_size(stated);
    if (shown.width <= room_width && shown.height <= room_height) return stated;
    // A whole scale's size is exact: the room holds it where it is at most
    // the room's own scale.
    return std::max(1.0, std::min(std::floor(stated), std::floor(room_scale)));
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

// At a whole scale the mean over each device pixel is the one canvas pixel
// it lies in: each canvas row's blocks made once, then copied down.
void picture::render_blocks(const std::uint32_t* pixels, const canvas::rect& box, std::uint32_t* out,
                            int pitch) const {
    const int scale = width_ / canvas::width;
    const std::size_t across = static_cast<std::size_t>(box.x1 - box.x0) * sizeof(std::uint32_t);
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y - box.y0) * pitch;
        if (y > box.y0 && y % scale != 0) {
            std::memcpy(to, to - pitch, across);
            continue;
        }
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y / scale) * canvas::width;
        for (int x = box.x0; x < box.x1; ++x) to[x - box.x0] = line[x / scale] & 0xFFFFFFu;
    }
}

// Elsewhere in two steps, as the mean over a square is: each canvas row the box
// needs mixed across into its device columns, then those rows mixed down
// into each device row, a whole row at a time. A mixed channel is at most
// 800 x 255 and a final sum 480000 x 255, both within 32 bits.
void picture::render(const std::uint32_t* pixels, const canvas::rect& box, std::uint32_t* out, int pitch) const {
    if (whole()) return render_blocks(pixels, box, out, pitch);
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
