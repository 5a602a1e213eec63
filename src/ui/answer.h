#pragma once

#include <cstdint>

// Reads characters until one of `accepted` comes (letters compared in small
// letters, so 'Y' is 'y'), and gives it in that form. Every other key is
// ignored. Nothing is echoed.
uint8_t readAnswer(const char* accepted);
