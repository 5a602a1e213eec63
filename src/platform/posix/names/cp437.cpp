#include "platform/posix/names/cp437.h"

#include <algorithm>
#include <array>

namespace {

// The PC's glyphs: the symbols of the control codes, ASCII, then the
// accented letters, box drawing and mathematical signs of the upper half.
constexpr char32_t glyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Row by row as in the table above, 32 bytes a line.
constexpr char standIns[] =
    " oo****.#o#***!*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8oen=+><||/~o..vn2# ";
// 256 characters and the terminating NUL. This catches a character lost or added in total, but not
// one that moved from one row to another.
static_assert(sizeof standIns == 257);

// One entry of the reverse table, ordered by codePoint alone.
struct GlyphByte {
    char32_t codePoint;
    uint8_t byte;
};

// Bytes 1-255 by glyph, for finding a byte quickly: text from the host is
// turned into code page 437 a character at a time (every name of a folder).
// Byte 0 shows blank too, but the blank is the space.
constexpr std::array<GlyphByte, 255> sortedGlyphs() {
    std::array<GlyphByte, 255> sorted{};
    for (int byte = 1; byte < 256; ++byte)
        sorted[byte - 1] = {glyphs[byte], static_cast<uint8_t>(byte)};
    std::sort(sorted.begin(), sorted.end(),
              [](const GlyphByte& a, const GlyphByte& b) { return a.codePoint < b.codePoint; });
    return sorted;
}

// Computed by the compiler, so it is ready before any code runs.
constexpr std::array<GlyphByte, 255> glyphsByCodePoint = sortedGlyphs();

}  // namespace

char32_t cp437Glyph(uint8_t byte) { return glyphs[byte]; }

// Binary search in the sorted table. Control code glyphs are found too: U+263A gives 1, so a
// caller that wants only characters of names has to check the range of the result.
int cp437FromUnicode(char32_t codePoint) {
    const GlyphByte* found =
        std::lower_bound(glyphsByCodePoint.begin(), glyphsByCodePoint.end(), codePoint,
                         [](const GlyphByte& g, char32_t wanted) { return g.codePoint < wanted; });
    // lower_bound stops at the first glyph not below the wanted one, which may be a neighbour:
    // U+00E3 has no byte and lands on U+00E4.
    if (found == glyphsByCodePoint.end() || found->codePoint != codePoint) return -1;
    return found->byte;
}

char cp437AsciiStandIn(uint8_t byte) { return standIns[byte]; }

// Writes no terminating NUL and does not check for surrogates or values past U+10FFFF.
int encodeUtf8(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    // U+2502, for example, becomes E2 94 82.
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// Reads the first byte before looking at `length`, and sets *codePoint only when it returns a
// positive length.
int decodeUtf8(const uint8_t* bytes, size_t length, char32_t* codePoint) {
    uint8_t lead = bytes[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t needed;
    char32_t value;
    uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 3;
        value = lead & 0x0F;
        // A smaller second byte would encode a value below 0x800, which fits in two bytes.
        if (lead == 0xE0) low = 0xA0;
        // ED A0 would begin the surrogates at U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 4;
        value = lead & 0x07;
        // Below F0 90 the value would fit in three bytes; above F4 8F it would pass U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A continuation byte without a lead, C0, C1, or F5 and above.
        return -1;
    }
    for (size_t i = 1; i < needed; ++i) {
        if (i == length) return 0;
        // The i bytes before this one were well formed: E2 82 41 gives -2, while E2 82 with
        // nothing after it gives 0.
        if (bytes[i] < low || bytes[i] > high) return -static_cast<int>(i);
        // Only the second byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    *codePoint = value;
    return static_cast<int>(needed);
}
