// Code page 437, the character set of the screen cells and of every text the
// program holds, and what a terminal can show of it.
#pragma once

#include <cstdint>

// The glyph a PC shows for the byte, as a Unicode code point; 0 shows blank.
char32_t cp437Glyph(uint8_t byte);
// The byte whose glyph is this code point, or -1 where code page 437 has none.
int cp437FromUnicode(char32_t codePoint);
// A printable ASCII character that looks most like the glyph, for terminals
// that cannot show Unicode.
char cp437AsciiStandIn(uint8_t byte);
// The UTF-8 bytes of a code point into `out` (at least 4 bytes); their count.
int encodeUtf8(char32_t codePoint, char* out);
