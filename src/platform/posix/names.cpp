/*
 * Turns host names in UTF-8 into 8.3 aliases in code page 437, and DOS names back into host names.
 * firstAliasOf decodes a host name and keeps it as its own alias where it fits 8.3; otherwise the
 * alias is a short prefix, '~' and a base-36 tail hashed from the name. When an alias is taken,
 * nextAliasCandidate derives the next one from it. Nothing is remembered between calls, so equal
 * arguments give equal results, and keeping aliases unique is left to the caller.
 */
#include "platform/posix/names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The glyphs of bytes 0x80-0xFF of code page 437.
constexpr char16_t HighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct GlyphByte {
    char16_t codePoint;
    uint8_t byte;
};

// cp437FromUtf8 finds glyphs by binary search, which needs them in order of code point. HighGlyphs
// is in byte order, so each glyph gets its byte beside it before the sort moves it.
constexpr std::array<GlyphByte, 128> sortedGlyphs() {
    std::array<GlyphByte, 128> glyphs{};
    for (int i = 0; i < 128; ++i) glyphs[i] = {HighGlyphs[i], static_cast<uint8_t>(0x80 + i)};
    std::sort(glyphs.begin(), glyphs.end(),
              [](const GlyphByte& a, const GlyphByte& b) { return a.codePoint < b.codePoint; });
    return glyphs;
}

constexpr std::array<GlyphByte, 128> GlyphsByCodePoint = sortedGlyphs();

// The accented letters that code page 437 has in both cases.
constexpr uint8_t LowerAccented[] = {0x81, 0x82, 0x84, 0x86, 0x87, 0x91, 0x94, 0xA4};
// Pairs with LowerAccented by position, so both must keep the same length and order: 0x81 goes
// with 0x9A.
constexpr uint8_t UpperAccented[] = {0x9A, 0x90, 0x8E, 0x8F, 0x80, 0x92, 0x99, 0xA5};

// An alias holds its base in the first eight characters and its extension in the next three,
// padded with blanks; the point is not stored.
constexpr size_t NameLength = 8;
constexpr size_t ExtensionLength = 3;
constexpr size_t PrefixLength = 4;  // of a generated alias with its first tail
// Four characters, '~' and three digits fill the base. Each later level moves one character from
// the prefix to the tail, so the sum stays within eight.
constexpr size_t FirstTailLength = 3;
constexpr int ProbesPerLevel = 8;
constexpr int LastLevel = 3;  // a one-character prefix and a six-character tail
constexpr char TailDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// FNV-1a, with the seed changing the start value so that each level gets a tail of its own. The
// closing steps mix the bits once more before callers take a remainder.
uint32_t hashBytes(const void* data, size_t length, uint32_t seed) {
    uint32_t hash = 2166136261u ^ (seed * 0x9E3779B9u);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;
    return hash;
}

// Three digits give 36 * 36 * 36 = 46656 tails. Six give 2176782336, still below 2^32, so a 32-bit
// hash can reach each of them.
uint64_t tailRange(size_t tailLength) {
    uint64_t range = 1;
    for (size_t i = 0; i < tailLength; ++i) range *= 36;
    return range;
}

// Zero is turned away before strchr, which would find it as the end of the string. The point is
// refused too, so callers skip the one before the extension.
bool isNameCharacter(uint8_t c) {
    if (c <= 0x20 || c == 0x7F) return false;
    if (c >= 0x80) return true;
    return std::strchr("\"*+,/:;<=>?[\\]|.", c) == nullptr;
}

// Gets the base alone, so con.txt counts as a device just as con does and receives a generated
// alias.
bool isDeviceName(const uint8_t* base, size_t length) {
    static const char* const Devices[] = {"CON", "PRN", "AUX", "NUL"};
    char upper[NameLength + 1] = {};
    if (length > NameLength) return false;
    for (size_t i = 0; i < length; ++i) upper[i] = static_cast<char>(dosUpper(base[i]));
    for (const char* device : Devices)
        if (std::strcmp(upper, device) == 0) return true;
    bool numbered = length == 4 && upper[3] >= '1' && upper[3] <= '9';
    return numbered && (std::memcmp(upper, "COM", 3) == 0 || std::memcmp(upper, "LPT", 3) == 0);
}

size_t baseLengthOf(const Alias& alias) {
    size_t length = NameLength;
    while (length > 0 && alias.text[length - 1] == ' ') --length;
    return length;
}

// Undoes writeBase, first digit highest: 011 is 37. A character that is no digit counts as 0.
uint64_t tailValue(const Alias& alias, size_t from, size_t to) {
    uint64_t tail = 0;
    for (size_t i = from; i < to; ++i) {
        const char* digit = std::strchr(TailDigits, alias.text[i]);
        tail = tail * 36 + (digit && *digit ? static_cast<uint64_t>(digit - TailDigits) : 0);
    }
    return tail;
}

// Leaves the extension alone. The prefix, '~' and tail together must not exceed eight characters.
// Digits are filled in from the right and keep leading zeros: LONG with tail 37 in three digits
// becomes LONG~011.
void writeBase(Alias* alias, const char* prefix, size_t prefixLength, uint64_t tail,
               size_t tailLength) {
    char base[NameLength];
    std::memset(base, ' ', sizeof base);
    std::memcpy(base, prefix, prefixLength);
    base[prefixLength] = '~';
    for (size_t i = tailLength; i > 0; --i) {
        base[prefixLength + i] = TailDigits[tail % 36];
        tail /= 36;
    }
    std::memcpy(alias->text, base, NameLength);
}

// The 8.3 name a host name is by itself, or 0 when it is none.
uint8_t ownNameFlags(const uint8_t* chars, size_t count, bool representable, Alias* alias) {
    if (!representable || count == 0 || chars[0] == '.') return 0;
    size_t dot = count;
    for (size_t i = 0; i < count; ++i) {
        if (chars[i] != '.') continue;
        if (dot != count) return 0;
        dot = i;
    }
    size_t extensionLength = dot == count ? 0 : count - dot - 1;
    if (dot > NameLength || extensionLength > ExtensionLength) return 0;
    // The alias has no place for a trailing point, so "name." would look the same as "name".
    if (dot != count && extensionLength == 0) return 0;
    if (isDeviceName(chars, dot)) return 0;
    bool exact = true;
    std::memset(alias->text, ' ', sizeof alias->text);
    for (size_t i = 0; i < count; ++i) {
        if (i == dot) continue;
        // A refusal here leaves the alias half written; firstAliasOf then has generatedAlias
        // overwrite it.
        if (!isNameCharacter(chars[i])) return 0;
        uint8_t upper = dosUpper(chars[i]);
        exact = exact && upper == chars[i];
        // Steps over the point: in readme.txt it is at 6, so the character at 7 goes to 8 + (7 - 6
        // - 1) = 8.
        size_t at = i < dot ? i : NameLength + (i - dot - 1);
        alias->text[at] = static_cast<char>(upper);
    }
    return ClaimsOwnName | (exact ? IsExactUpperCase : 0);
}

// Copies up to `limit` cleaned characters: blanks and points dropped, what a
// name cannot hold as '_', letters upper-cased.
size_t cleanInto(const uint8_t* chars, size_t from, size_t to, char* out, size_t limit) {
    // The limit counts characters written, not read, so dropped blanks do not shorten the result:
    // "a b c d e" with a limit of 4 gives ABCD.
    size_t written = 0;
    for (size_t i = from; i < to && written < limit; ++i) {
        uint8_t c = chars[i];
        if (c == ' ' || c == '.') continue;
        out[written++] = isNameCharacter(c) ? static_cast<char>(dosUpper(c)) : '_';
    }
    return written;
}

// Leading points are skipped and the last point after them starts the extension: .bashrc gives
// BASH and no extension, archive.tar.gz gives ARCH and GZ.
void generatedAlias(const uint8_t* chars, size_t count, uint32_t hash, Alias* alias) {
    size_t start = 0;
    while (start < count && chars[start] == '.') ++start;
    size_t lastDot = count;
    for (size_t i = count; i > start + 1; --i) {
        if (chars[i - 1] == '.') {
            lastDot = i - 1;
            break;
        }
    }
    char prefix[PrefixLength];
    size_t prefixLength = cleanInto(chars, start, lastDot, prefix, PrefixLength);
    // A name of nothing but points and blanks cleans to nothing, yet generatedTailLength knows an
    // alias only with a character before its '~'.
    if (prefixLength == 0) prefix[prefixLength++] = '_';
    std::memset(alias->text, ' ', sizeof alias->text);
    if (lastDot < count)
        cleanInto(chars, lastDot + 1, count, alias->text + NameLength, ExtensionLength);
    writeBase(alias, prefix, prefixLength, hash % tailRange(FirstTailLength), FirstTailLength);
}

}  // namespace

// Comparing bytes is enough because aliases are stored upper-cased and padded with blanks.
bool sameAlias(const Alias& a, const Alias& b) {
    return std::memcmp(a.text, b.text, sizeof a.text) == 0;
}

uint8_t dosUpper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    for (size_t i = 0; i < sizeof LowerAccented; ++i)
        if (LowerAccented[i] == c) return UpperAccented[i];
    return c;
}

uint8_t dosLower(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 'a');
    for (size_t i = 0; i < sizeof UpperAccented; ++i)
        if (UpperAccented[i] == c) return LowerAccented[i];
    return c;
}

// Returns the byte of the first character, or 0 when it has none; length must be at least 1. A
// malformed sequence uses one byte, so decoding resumes at the next; a valid character without a
// glyph uses its full length and so becomes a single '_' in an alias. C3 A9 decodes to 0x00E9 and
// gives 0x82.
uint8_t cp437FromUtf8(const char* text, size_t length, size_t* used) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    *used = 1;
    uint8_t lead = bytes[0];
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? lead : 0;
    size_t extra;
    char32_t codePoint;
    uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        codePoint = lead & 0x0F;
        // The narrower ranges shut out overlong forms after E0 and F0, surrogates after ED and
        // code points above 0x10FFFF after F4.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (length < extra + 1) return 0;
    for (size_t i = 1; i <= extra; ++i) {
        uint8_t next = bytes[i];
        uint8_t from = i == 1 ? low : 0x80, to = i == 1 ? high : 0xBF;
        if (next < from || next > to) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    *used = extra + 1;
    const GlyphByte* found =
        std::lower_bound(GlyphsByCodePoint.begin(), GlyphsByCodePoint.end(), codePoint,
                         [](const GlyphByte& g, char32_t cp) { return g.codePoint < cp; });
    if (found == GlyphsByCodePoint.end() || found->codePoint != codePoint) return 0;
    return found->byte;
}

// Writes one to three bytes without a terminator and returns how many. Three are enough because
// the glyphs all lie below 0x10000.
size_t utf8FromCp437(uint8_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    char16_t codePoint = HighGlyphs[c - 0x80];
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

uint8_t firstAliasOf(const char* hostName, size_t length, Alias* alias) {
    // A name of more than 256 characters is cut here, though the hash below still covers all its
    // bytes.
    uint8_t chars[256];
    size_t count = 0;
    bool representable = true;
    for (size_t i = 0; i < length && count < sizeof chars;) {
        size_t used;
        uint8_t c = cp437FromUtf8(hostName + i, length - i, &used);
        representable = representable && c != 0;
        chars[count++] = c;
        i += used;
    }
    uint8_t flags = ownNameFlags(chars, count, representable, alias);
    // Hashing the host's own bytes lets names that differ only in case, or in characters shown as
    // '_', usually part at the tail.
    if (flags == 0) generatedAlias(chars, count, hashBytes(hostName, length, 0), alias);
    return flags;
}

// SRC becomes SRC~ and three digits, with its extension kept. The hash sees only the alias, so all
// entries that wanted the same one get the same fallback and must part by further tries.
void twinFallbackAlias(Alias* alias) {
    size_t prefixLength = std::min(baseLengthOf(*alias), PrefixLength);
    char prefix[PrefixLength];
    std::memcpy(prefix, alias->text, prefixLength);
    uint32_t hash = hashBytes(alias->text, sizeof alias->text, 0);
    writeBase(alias, prefix, prefixLength, hash % tailRange(FirstTailLength), FirstTailLength);
}

// Expects the previous candidate in `alias`, as prefix and tail are read back from it. While
// `tried` is 0 to 6 the tail counts up by one; at 7, 15 and 23 the prefix is cut where needed and
// a longer tail hashed. After that the tail only counts up.
void nextAliasCandidate(Alias* alias, int tried) {
    int level = std::min((tried + 1) / ProbesPerLevel, LastLevel);
    int previousLevel = std::min(tried / ProbesPerLevel, LastLevel);
    size_t baseLength = baseLengthOf(*alias);
    // Ends just past the last '~', where the tail begins, so an earlier '~' stays part of the
    // prefix.
    size_t tilde = baseLength;
    while (tilde > 0 && alias->text[tilde - 1] != '~') --tilde;
    if (tilde == 0) {  // not a generated alias: start its tails
        twinFallbackAlias(alias);
        return;
    }
    size_t prefixLength = tilde - 1;
    char prefix[NameLength];
    std::memcpy(prefix, alias->text, prefixLength);
    size_t tailLength;
    uint64_t tail;
    if (level == previousLevel) {
        tailLength = baseLength - tilde;
        // The remainder wraps the count: 000 follows ZZZ.
        tail = (tailValue(*alias, tilde, baseLength) + 1) % tailRange(tailLength);
    } else {
        // Level 1 allows three characters of prefix beside a tail of four, level 3 one beside six.
        // A prefix already shorter stays as it is.
        size_t longest = PrefixLength - static_cast<size_t>(level);
        prefixLength = std::max<size_t>(1, std::min(prefixLength, longest));
        tailLength = FirstTailLength + static_cast<size_t>(level);
        tail = hashBytes(alias->text, sizeof alias->text, static_cast<uint32_t>(level)) %
               tailRange(tailLength);
    }
    writeBase(alias, prefix, prefixLength, tail, tailLength);
}

// Judges by form alone: a host name that itself reads LONG~43O counts too. The result is three to
// six, or 0 for any other form.
size_t generatedTailLength(const Alias& alias) {
    size_t baseLength = baseLengthOf(alias);
    size_t tilde = baseLength;
    while (tilde > 0 && alias.text[tilde - 1] != '~') --tilde;
    if (tilde < 2) return 0;  // no '~', or nothing before it
    for (size_t i = tilde; i < baseLength; ++i)
        if (std::strchr(TailDigits, alias.text[i]) == nullptr || alias.text[i] == '\0') return 0;
    size_t length = baseLength - tilde;
    return length >= FirstTailLength && length <= FirstTailLength + LastLevel ? length : 0;
}

// Tells whether `to` is `from` itself or one of the seven candidates that counting up its tail
// gives. Prefix, extension and base length must agree; longer tails give false.
bool mayReachAlias(const Alias& from, const Alias& to) {
    if (generatedTailLength(from) != FirstTailLength || generatedTailLength(to) != FirstTailLength)
        return false;
    size_t baseLength = baseLengthOf(from);
    if (baseLength != baseLengthOf(to)) return false;
    size_t tailAt = baseLength - FirstTailLength;
    if (std::memcmp(from.text, to.text, tailAt) != 0) return false;
    if (std::memcmp(from.text + NameLength, to.text + NameLength, ExtensionLength) != 0) return false;
    uint64_t range = tailRange(FirstTailLength);
    // Adding the range first keeps the unsigned difference from dropping below zero: from ZZZ to
    // 000 is (0 + 46656 - 46655) % 46656 = 1 step.
    uint64_t steps =
        (tailValue(to, tailAt, baseLength) + range - tailValue(from, tailAt, baseLength)) % range;
    return steps < static_cast<uint64_t>(ProbesPerLevel);
}

// `out` needs room for 13 characters: eight, the point, three and the terminator. A blank
// extension gets no point.
void aliasText(const Alias& alias, char* out) {
    size_t length = baseLengthOf(alias);
    std::memcpy(out, alias.text, length);
    size_t extensionLength = ExtensionLength;
    while (extensionLength > 0 && alias.text[NameLength + extensionLength - 1] == ' ')
        --extensionLength;
    if (extensionLength > 0) {
        out[length++] = '.';
        std::memcpy(out + length, alias.text + NameLength, extensionLength);
        length += extensionLength;
    }
    out[length] = '\0';
}

// Accepts what ownNameFlags refuses in two cases: device names, and a trailing point, so "NAME."
// gives the alias of "NAME". Wildcards fail as characters no name can hold. On false the alias may
// be partly written.
bool aliasFromDosName(const char* name, size_t length, Alias* alias) {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(name);
    if (length == 0 || chars[0] == '.') return false;
    size_t dot = length;
    for (size_t i = 0; i < length; ++i) {
        if (chars[i] != '.') continue;
        if (dot != length) return false;
        dot = i;
    }
    size_t extensionLength = dot == length ? 0 : length - dot - 1;
    if (dot > NameLength || extensionLength > ExtensionLength) return false;
    std::memset(alias->text, ' ', sizeof alias->text);
    for (size_t i = 0; i < length; ++i) {
        if (i == dot) continue;
        uint8_t upper = dosUpper(chars[i]);
        if (!isNameCharacter(upper)) return false;
        alias->text[i < dot ? i : NameLength + (i - dot - 1)] = static_cast<char>(upper);
    }
    return true;
}

// Takes names of any form, not just 8.3. A character without a byte, or too little room, fails the
// whole name instead of shortening it, and `outLength` is then left unset.
bool dosUpperOfHostName(const char* hostName, size_t length, char* out, size_t size,
                        size_t* outLength) {
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        size_t used;
        uint8_t c = cp437FromUtf8(hostName + i, length - i, &used);
        if (c == 0 || written + 1 >= size) return false;
        out[written++] = static_cast<char>(dosUpper(c));
        i += used;
    }
    out[written] = '\0';
    *outLength = written;
    return true;
}

// A name without lower-case letters is stored in lower case: README.TXT becomes readme.txt, whose
// own alias is README.TXT again. One lower-case letter is enough to keep the spelling as given.
bool hostNameForNewEntry(const char* dosName, size_t length, char* out, size_t size) {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(dosName);
    if (length == 0) return false;
    if ((length == 1 && chars[0] == '.') || (length == 2 && chars[0] == '.' && chars[1] == '.'))
        return false;
    bool allUpper = true;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = chars[i];
        if (c < 0x20 || c == 0x7F || std::strchr("*?/\\:", c) != nullptr) return false;
        allUpper = allUpper && dosUpper(c) == c;
    }
    constexpr size_t HostNameMax = 255;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        char encoded[3];
        size_t bytes = utf8FromCp437(allUpper ? dosLower(chars[i]) : chars[i], encoded);
        // Room is counted in encoded bytes, as a character from 0x80 up takes two or three, and
        // checked before copying so that none is split. Equality with `size` fails too, since the
        // terminator needs a byte.
        if (written + bytes > HostNameMax || written + bytes >= size) return false;
        std::memcpy(out + written, encoded, bytes);
        written += bytes;
    }
    out[written] = '\0';
    return true;
}
