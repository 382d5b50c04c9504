// Shared by the menu tests: running a menu the way the main loop does, with a script.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"

using script = std::function<void()>;

// Runs `menu` as the main loop does (ifctrl set around it). Each step runs at a poll that
// finds no input left and may look at the screen and queue more; a menu that polls for input
// after the last step has not ended, which fails the test.
inline void runmenu(const std::function<void()> &menu, std::vector<script> steps = {})
{
    size_t next = 0;
    bool open = false;
    headless::onidle([&] {
        if (next == steps.size()) throw std::runtime_error("the menu is still open");
        steps[next++]();
    });
    ifctrl = 1;
    try {
        menu();
    } catch (const std::runtime_error &) {
        open = true;
    }
    ifctrl = 0;
    headless::onidle(nullptr);
    EXPECT_FALSE(open) << "the menu did not end with its input";
    EXPECT_EQ(next, steps.size()) << "the menu ended before its script did";
    EXPECT_EQ(headless::pointercounter(), 0) << "the pointer is shown again";
}
