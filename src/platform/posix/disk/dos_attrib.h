// The user.DOSATTRIB extended attribute that keeps the hidden, system and
// archive bits (and read-only of a directory) on Linux, as Wine, Samba and
// DOSBox keep them: written as the text "0x%x" without a zero; read in that
// form and in Samba's binary versions 3 to 5.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* DosAttribName = "user.DOSATTRIB";

// The attribute bits the value holds, or -1 when it holds none readable.
int decodeDosAttrib(const uint8_t* value, size_t length);
// The text form into `out` (room for 8); its length.
size_t encodeDosAttrib(uint8_t attribute, char* out);
