// The launcher's part of the program state: the command table and the file
// it is kept in.
#pragma once

#include <cstdint>

// A directory of up to 66 characters and "\jox15.cfg".
constexpr int ConfigPathSize = 77;

struct LauncherState {
    char configPath[ConfigPathSize] = {};
    uint8_t* commandTable = nullptr;  // 36 records of 68 bytes
};

extern LauncherState& launcher;
