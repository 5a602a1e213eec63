/*
 * Turns a stored DOS attribute value into its bits and back. Decoding tries the binary record
 * first and falls back to the text form; either gives the low byte, or -1 for failure, so that 0
 * stays a valid attribute. Encoding writes the text form alone, which the decoder reads back.
 */
#include "platform/posix/disk/dos_attrib.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t SambaAttributeValid = 0x1;

uint32_t littleEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
    return value;
}

int hexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reading stops at the first character that is no hex digit, or after eight digits, as many as 32
// bits hold. "0x120" gives 0x20.
int decodeText(const uint8_t* value, size_t length) {
    if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return -1;
    uint32_t attribute = 0;
    size_t digits = 0;
    for (size_t i = 2; i < length && hexDigit(value[i]) >= 0 && digits < 8; ++i, ++digits)
        attribute = attribute * 16 + static_cast<uint32_t>(hexDigit(value[i]));
    return digits == 0 ? -1 : static_cast<int>(attribute & 0xFF);
}

// Samba's NDR record: the text form (empty from version 4 on) and its zero,
// the version, the union level repeating it, then (aligned to 4) the valid
// flags and the attribute.
int decodeSambaRecord(const uint8_t* value, size_t length) {
    const void* zero = std::memchr(value, 0, length);
    if (zero == nullptr) return -1;
    size_t at = static_cast<size_t>(static_cast<const uint8_t*>(zero) - value) + 1;
    // The version begins at an even offset. With an empty text, `at` goes from 1 to 2: version at
    // 2, level at 4, flags at 8, attribute at 12, so 16 bytes are needed.
    at = (at + 1) & ~size_t{1};
    if (at + 4 > length) return -1;
    uint32_t version = littleEndian(value + at, 2);
    uint32_t level = littleEndian(value + at + 2, 2);
    if (version < 3 || version > 5 || level != version) return -1;
    at = (at + 4 + 3) & ~size_t{3};
    if (at + 8 > length) return -1;
    if ((littleEndian(value + at, 4) & SambaAttributeValid) == 0) return -1;
    return static_cast<int>(littleEndian(value + at + 4, 4) & 0xFF);
}

}  // namespace

int decodeDosAttrib(const uint8_t* value, size_t length) {
    if (length == 0) return -1;
    int attribute = decodeSambaRecord(value, length);
    return attribute >= 0 ? attribute : decodeText(value, length);
}

size_t encodeDosAttrib(uint8_t attribute, char* out) {
    return static_cast<size_t>(std::snprintf(out, 8, "0x%x", attribute));
}
