#include "ui/answer.h"

#include <cstring>

#include "platform/platform.h"

// The second half of an extended key is its scan code, which readChar gives
// as a character of its own: Shift+F6 would read as 'Y'. It is no answer.
uint8_t readAnswer(const char* accepted) {
    for (;;) {
        uint8_t c = readChar();
        if (c == 0) {
            readChar();
            continue;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
        if (std::strchr(accepted, c) != nullptr) return c;
    }
}
