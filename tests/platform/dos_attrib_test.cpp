// Reading and writing the user.DOSATTRIB record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/posix/disk/dos_attrib.h"

namespace {

int decode(const std::vector<uint8_t>& value) { return decodeDosAttrib(value.data(), value.size()); }

std::vector<uint8_t> bytesOf(const char* text, size_t length) {
    return std::vector<uint8_t>(text, text + length);
}

}  // namespace

TEST(DosAttrib, TextForm) {
    char text[8];
    size_t length = encodeDosAttrib(0x22, text);
    EXPECT_EQ(std::string(text, length), "0x22");  // no zero written
    EXPECT_EQ(decode(bytesOf("0x22", 4)), 0x22);
    EXPECT_EQ(decode(bytesOf("0x6\0", 4)), 0x06);  // a zero after it is read too
    EXPECT_EQ(decode(bytesOf("0X1", 3)), 0x01);
    EXPECT_EQ(decode(bytesOf("0x", 2)), -1);
    EXPECT_EQ(decode(bytesOf("hidden", 6)), -1);
    EXPECT_EQ(decode(bytesOf("", 0)), -1);
}

TEST(DosAttrib, SambaBinaryVersions) {
    // Version 5 as Samba writes it: empty text, version, level, flags, attribute.
    const uint8_t version5[] = {0, 0, 5, 0, 5, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0,
                                1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(decodeDosAttrib(version5, sizeof version5), 0x22);
    // Version 4: the same head, then two times.
    const uint8_t version4[] = {0, 0, 4, 0, 4, 0, 0, 0, 0x51, 0, 0, 0, 0x04, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(decodeDosAttrib(version4, sizeof version4), 0x04);
    // Version 3 keeps the text form in front; the binary attribute counts.
    const uint8_t version3[] = {'0', 'x', '2', '0', 0, 0, 3, 0, 3, 0, 0, 0,
                                0x01, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(decodeDosAttrib(version3, sizeof version3), 0x21);
    // A record whose attribute is not marked valid falls back to its text.
    const uint8_t unmarked[] = {'0', 'x', '2', 0, 3, 0, 3, 0, 0, 0, 0, 0, 0x21, 0, 0, 0};
    EXPECT_EQ(decodeDosAttrib(unmarked, sizeof unmarked), 0x02);
    // Unknown versions and cut records hold nothing readable.
    const uint8_t version9[] = {0, 0, 9, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0x22, 0, 0, 0};
    EXPECT_EQ(decodeDosAttrib(version9, sizeof version9), -1);
    EXPECT_EQ(decodeDosAttrib(version5, 10), -1);
}
