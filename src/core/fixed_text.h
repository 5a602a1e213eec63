// Text into the program's fixed-size fields: never past the field, always
// terminated, whatever the source holds.
#pragma once

#include <cstddef>

// `fieldSize` is the whole field, terminator included.
void copyText(char* field, size_t fieldSize, const char* text);
void appendText(char* field, size_t fieldSize, const char* text);
// Letters a to z become A to Z; every other byte stays, as DOS upper-cases a
// name or a mask typed by the user.
void upperCase(char* text);
