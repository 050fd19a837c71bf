// desktop.h - what the SDL window does differently on each system.
//
// window.cpp is the same everywhere; each system's file gives these:
// desktop_linux.cpp (X11 and Wayland, with x11.cpp and wayland.cpp, and
// the bounded first looks at the servers SDL would wait on for ever:
// first_answer.cpp, session_bus.cpp, x_server.cpp) and
// desktop_windows.cpp. display_size.cpp, the window's size on its
// display, is shared by both.
#pragma once

#include <SDL.h>

#include <string>

#include "scaled.h"

namespace desktop {

// Before SDL's video opens, on the only thread: settings SDL takes from
// the environment or its hints, among them which display system to use
// where two are offered. Returns an empty string, or one line naming why
// no display offered can take the window.
std::string prepare_display();

// Whether a quit or close that SDL reports came from the display's going
// away (a Wayland compositor gone) rather than from the user.
bool display_lost(SDL_Window* window);

// SDL_Init(SDL_INIT_VIDEO), with whatever the libraries beneath SDL would
// print on their own kept off standard error (a failure is the one line
// the caller prints). Returns SDL_Init's result.
int open_video_quietly();

// After SDL's video has opened: a lost display ends the program with one
// line and status 1.
void watch_display();

// What the window asks of SDL besides its size: on Wayland to be drawn at
// the output's scale (SDL then shows the 800 x 600 picture with each pixel
// a block of scale x scale pixels, sharp, at the same size as the rest of
// the desktop).
Uint32 window_flags();

// The size the canvas is shown at in the window, in its pixels: on X11 and
// on Windows the canvas's size times the scale the desktop states, as
// scaled::shown_scale lowers it to fit the display the window is on (a
// move to another display sizes it again); 800 x 600 on Wayland,
// which scales through window_flags.
scaled::size picture_size(SDL_Window* window);

// Gives the window a black background, so that it comes up black, as the
// canvas starts, and its exposed parts come back black. Returns whether
// it could.
bool use_black_background(SDL_Window* window);

// Whether SDL should write straight into the window's own pixels, rather
// than show its window surface through a texture. Before the surface is
// first asked for.
bool draw_directly(SDL_Window* window);

// Sleeps until an event comes for the window, or for at most timeout_ms
// milliseconds (-1: no limit). Events that SDL queues during the wait (a
// key's wake among them) end it.
void wait_for_event(SDL_Window* window, int timeout_ms);

// Shows a failure's line where the user sees it, when standard error is
// not enough (no console): after the line is on standard error.
void show_failure(const char* line);

}  // namespace desktop
