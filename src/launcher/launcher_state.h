// The launcher's part of the program state: the command table, the file it
// is kept in, and the video mode children are given.
#pragma once

#include <cstdint>

// A directory of up to 66 characters and "\jox15.cfg".
constexpr int ConfigPathSize = 77;

struct LauncherState {
    char configPath[ConfigPathSize] = {};
    uint8_t* commandTable = nullptr;  // 36 records of 68 bytes
    // The user's own mode, as start-up found it: a child gets the screen in it.
    uint8_t childVideoMode = 0;
};

extern LauncherState& launcher;
