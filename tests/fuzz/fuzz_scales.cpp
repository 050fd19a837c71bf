// What a system states about its scale, whatever it is: Xft.dpi's text,
// Windows' DPI, a device pixel ratio, and the room a window or a view has.
// The shown size is a whole scale that fits (or 800 x 600) on a desktop,
// and fits the room on a page; the picture at that size renders.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "input.h"
#include "scaled.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const std::string dpi_text = in.text(in.take<std::uint8_t>() % 32);
    const double xft_dpi = std::strtod(dpi_text.c_str(), nullptr);
    const float windows_dpi = in.take<float>();
    const double ratio = in.take<double>();
    const double room_width = in.take<double>(), room_height = in.take<double>();
    for (double stated : {scaled::scale_of_dpi(xft_dpi), scaled::scale_of_dpi(windows_dpi)}) {
        const double scale = scaled::shown_scale(stated, room_width, room_height, scaled::fit::whole_scales);
        if (!(scale >= 1 && scale <= 1000)) std::abort();
        const scaled::size shown = scaled::shown_size(scale);
        const bool fits = shown.width <= room_width && shown.height <= room_height;
        if (!fits && !(shown.width == 800 && shown.height == 600)) std::abort();
    }
    const double view = scaled::shown_scale(ratio, room_width, room_height, scaled::fit::any_scale);
    if (!(view >= 0 && view <= 1000)) std::abort();
    // The picture at a small size of the input's choosing renders.
    const scaled::size small = scaled::shown_size(std::fmod(std::fabs(view), 0.1) + 0.01);
    if (small.width > 0 && small.height > 0) {
        static std::vector<std::uint32_t> canvas_pixels(800 * 600, 0x00123456);
        const scaled::picture picture(small.width, small.height);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(small.width) * small.height);
        picture.render(canvas_pixels.data(), {0, 0, small.width, small.height}, out.data(), small.width);
    }
    return 0;
}
