// Code page 437, the character set of the screen cells and of every text the
// program holds, and what a terminal can show of it.
#pragma once

#include <cstddef>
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
// The UTF-8 character at `bytes` (`length` of them there, at least 1): its
// length and its code point; 0 when the bytes there are a well-formed
// beginning cut short; -n when it is malformed, n (1 or more) being the
// length of its longest well-formed beginning (overlong forms, surrogates
// and code points past U+10FFFF are malformed). A byte below 0x80 is a
// character of its own.
int decodeUtf8(const uint8_t* bytes, size_t length, char32_t* codePoint);
