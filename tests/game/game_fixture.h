// A started game program on the headless layer, driven pass by pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_state.h"
#include "graphics.h"
#include "headless.h"
#include "loop.h"
#include "pictures.h"

constexpr std::uint32_t rgb_black = 0x000000, rgb_green = 0x008000, rgb_cyan = 0x008080,
                        rgb_red = 0x800000, rgb_yellow = 0xFFFF00, rgb_white = 0xFFFFFF;

class GameProgram : public ::testing::Test {
protected:
    game_state g{};

    void SetUp() override { start_up(g); }

    // Starts the program afresh: after reference pictures, which draw over
    // its screen.
    void restart() {
        g = game_state{};
        start_up(g);
    }

    void pass(int times = 1) {
        for (int i = 0; i < times; ++i) run_pass(g);
    }

    // Types the keys and runs one pass for each.
    void play(const char* keys) {
        headless::type_text(keys);
        for (const char* p = keys; *p; ++p) pass();
    }

    static int count(std::uint32_t rgb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += headless::rgb(x, y) == rgb;
        return n;
    }

    // The outline of the 10 x 10 square with its top-left corner at (x, y)
    // is wholly in rgb.
    static bool square_is(int x, int y, std::uint32_t rgb) {
        const int outline = count(rgb, x, y, x + 10, y + 10) - count(rgb, x + 1, y + 1, x + 9, y + 9);
        return outline == 40;
    }

    // The next pass ends the program with the status.
    void expect_program_exit(int status) {
        try {
            pass();
            ADD_FAILURE() << "the program did not end";
        } catch (const headless::program_exit& e) {
            EXPECT_EQ(e.status, status);
        }
    }

    // The state pair that tells which screen is shown.
    void expect_screen(int start, int meniul_butoane) const {
        EXPECT_EQ(g.start, start);
        EXPECT_EQ(g.meniul_butoane, meniul_butoane);
        EXPECT_EQ(g.time_show, g.start);
    }
};
