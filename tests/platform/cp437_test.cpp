// The code page table: every byte has its own glyph, and every glyph leads
// back to its byte, so that what is typed is what is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/posix/names/cp437.h"

namespace {

TEST(CodePage437, EveryByteHasItsOwnGlyphAndBackAgain) {
    std::set<char32_t> seen;
    // Zero is left out because it shows as a space, the glyph of byte 0x20, and could not lead
    // back to itself.
    for (int byte = 1; byte < 256; ++byte) {
        char32_t glyph = cp437Glyph(static_cast<uint8_t>(byte));
        EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
        EXPECT_EQ(cp437FromUnicode(glyph), byte) << "byte " << byte;
    }
    EXPECT_EQ(cp437Glyph(0), U' ');
    EXPECT_EQ(cp437FromUnicode(U'\u20AC'), -1);  // € came after this code page
}

TEST(CodePage437, KnownGlyphs) {
    // The test above would pass with two glyphs swapped in both directions; these pin single bytes
    // to their code points.
    EXPECT_EQ(cp437Glyph('A'), U'A');
    EXPECT_EQ(cp437Glyph(0x01), U'\u263A');
    EXPECT_EQ(cp437Glyph(0x7F), U'\u2302');
    EXPECT_EQ(cp437Glyph(0x82), U'\u00E9');
    EXPECT_EQ(cp437Glyph(0x9E), U'\u20A7');
    EXPECT_EQ(cp437Glyph(0xB3), U'\u2502');
    EXPECT_EQ(cp437Glyph(0xC9), U'\u2554');
    EXPECT_EQ(cp437Glyph(0xDB), U'\u2588');
    EXPECT_EQ(cp437Glyph(0xE1), U'\u00DF');
    EXPECT_EQ(cp437Glyph(0xFE), U'\u25A0');
    EXPECT_EQ(cp437Glyph(0xFF), U'\u00A0');
}

TEST(CodePage437, AsciiStandInsArePrintableAndKeepAscii) {
    for (int byte = 0; byte < 256; ++byte) {
        char standIn = cp437AsciiStandIn(static_cast<uint8_t>(byte));
        EXPECT_GE(standIn, 0x20) << "byte " << byte;
        EXPECT_LE(standIn, 0x7E) << "byte " << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(standIn, byte);
        }
    }
    EXPECT_EQ(cp437AsciiStandIn(0xC4), '-');
    EXPECT_EQ(cp437AsciiStandIn(0xB3), '|');
    EXPECT_EQ(cp437AsciiStandIn(0xDA), '+');
    EXPECT_EQ(cp437AsciiStandIn(0x82), 'e');
}

TEST(CodePage437, Utf8Encoding) {
    struct Case {
        char32_t codePoint;
        const char* bytes;
    } cases[] = {{U'A', "A"}, {U'\u00E9', "\xc3\xa9"}, {U'\u2554', "\xe2\x95\x94"}, {U'\U0001F600', "\xf0\x9f\x98\x80"}};
    for (const Case& c : cases) {
        // Four bytes hold the longest encoding with no room for a closing zero, so the returned
        // length marks the end.
        char out[4];
        int length = encodeUtf8(c.codePoint, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.bytes);
    }
}

}  // namespace
