// page.h - the page's side of the web backend, written in JavaScript
// (page.js) and called from here.
#pragma once

#include <cstdint>

extern "C" {

// Whether the page has the game's canvas.
int zv_page_has_canvas();

// Gives the page the title and the icon (side x side pixels, red, green,
// blue and alpha), fills the canvas opaque black, and starts taking the
// key presses: each is written, as UTF-8, into key_value (room for
// key_room bytes) and handed to zv_key_pressed.
void zv_page_open(const char* title, const unsigned char* icon, int side, char* key_value, int key_room);

// Puts a box of pixels on the game's canvas: rgba (width by height, red,
// green, blue and alpha, row after row) at x, y.
void zv_page_put(const std::uint32_t* rgba, int x, int y, int width, int height);

// Puts a box of pixels on the shown canvas (its size as
// zv_page_view_sized gave it): rgba (width by height, as above) at x, y.
void zv_page_put_view(const std::uint32_t* rgba, int x, int y, int width, int height);

// Stops taking key presses.
void zv_page_close();

// Shows a line under the canvas.
void zv_page_say(const char* line);

// The game has ended with the status: the page says so, and how to play
// again.
void zv_page_end(int status);

// Called by the page for each key press, with its value in key_value:
// returns whether the page takes the press from the browser.
int zv_key_pressed(unsigned modifiers);

// Called by the page when it shows again after being hidden.
void zv_page_shown();

// Called by the page when the shown canvas has a new size in device
// pixels: its pixels are made and put anew.
void zv_page_view_sized(int width, int height);
}
