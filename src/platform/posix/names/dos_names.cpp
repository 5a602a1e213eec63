/*
 * Derives 8.3 aliases from host names and converts names between code page 437 and UTF-8.
 * firstAliasOf gives a name either the 8.3 name it already is or a generated one made of a prefix,
 * '~' and a hashed tail. Where that alias is taken, beginAliasTries and nextAliasTry walk a chain
 * of further ones whose tails grow while long prefixes shrink; nextAliasCandidate takes a single
 * step without kept state. Aliases depend only on the name, the seed and the try number, so equal
 * input gives an equal chain. Other functions format and parse aliases and choose host names for
 * new entries.
 */
#include "platform/posix/names/dos_names.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/posix/names/bit_mix.h"
#include "platform/posix/names/cp437.h"

namespace {

// The accented letters that code page 437 has in both cases.
constexpr uint8_t LowerAccented[] = {0x81, 0x82, 0x84, 0x86, 0x87, 0x91, 0x94, 0xA4};
// Paired by index with the table above, so both must keep the same order and length: 0x81 (ü) goes
// with 0x9A (Ü).
constexpr uint8_t UpperAccented[] = {0x9A, 0x90, 0x8E, 0x8F, 0x80, 0x92, 0x99, 0xA5};

// Each byte in upper (or lower) case where code page 437 has it in both:
// every character of every name of a folder goes through these.
constexpr std::array<uint8_t, 256> caseTable(bool upper) {
    std::array<uint8_t, 256> table{};
    // Bytes without a partner in the other case map to themselves.
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
    for (int letter = 0; letter < 26; ++letter) {
        int small = 'a' + letter, capital = 'A' + letter;
        table[upper ? small : capital] = static_cast<uint8_t>(upper ? capital : small);
    }
    for (size_t i = 0; i < sizeof LowerAccented; ++i) {
        uint8_t small = LowerAccented[i], capital = UpperAccented[i];
        table[upper ? small : capital] = upper ? capital : small;
    }
    return table;
}

constexpr std::array<uint8_t, 256> UpperCase = caseTable(true);
constexpr std::array<uint8_t, 256> LowerCase = caseTable(false);

constexpr size_t NameLength = 8;
constexpr size_t ExtensionLength = 3;
constexpr size_t PrefixLength = 4;  // of a generated alias with its first tail
// Prefix, '~' and tail fill the eight characters exactly: 4 + 1 + 3. Each level moves one
// character from the prefix to the tail.
constexpr size_t FirstTailLength = 3;
constexpr int ProbesPerLevel = FirstTailTries + 1;  // tails of each length a name tries
constexpr int LastLevel = 3;  // a one-character prefix and a six-character tail
constexpr char TailDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// FNV-1a over the bytes, then a final mix that spreads the last bytes over the whole word. Seed 0
// leaves the usual FNV start value as it is.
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

// 36 for one digit, 46656 for three, 2176782336 for six.
uint64_t tailRange(size_t tailLength) {
    uint64_t range = 1;
    for (size_t i = 0; i < tailLength; ++i) range *= 36;
    return range;
}

// The step between the tails of one length that a name tries: prime to the
// number of tails (a power of 36, so neither even nor a multiple of 3), so
// that the tries never come back to a tail before all were tried.
uint64_t tailStride(uint32_t seed, int level, uint64_t range) {
    uint64_t draw = mixBits(uint64_t{seed} << 8 | static_cast<uint64_t>(level));
    // A multiple of 6 plus 1 or 5 has neither 2 nor 3 as a factor. The result also stays below
    // `range` (for three digits at most 7775 * 6 + 5 = 46655), which nextAliasTry relies on when
    // it wraps.
    return (draw % (range / 6)) * 6 + ((draw >> 63) ? 5 : 1);
}

// Looked up for every character of every name of a folder.
constexpr std::array<bool, 128> asciiNameCharacters() {
    std::array<bool, 128> allowed{};
    // The blank is left out because it pads aliases; the point because callers treat it as the
    // separator.
    for (int c = 0x21; c < 0x7F; ++c) allowed[c] = true;
    for (const char* c = "\"*+,/:;<=>?[\\]|."; *c; ++c) allowed[static_cast<uint8_t>(*c)] = false;
    return allowed;
}

constexpr std::array<bool, 128> AsciiNameCharacters = asciiNameCharacters();

// The first test also keeps the index inside the table of 128.
bool isNameCharacter(uint8_t c) { return c >= 0x80 || AsciiNameCharacters[c]; }

// The value of a tail digit, or -1 for a character that is none.
int tailDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// Looks at the base alone and in any case, so "con.txt" counts as a device too.
bool isDeviceName(const uint8_t* base, size_t length) {
    static const char* const Devices[] = {"CON", "PRN", "AUX", "NUL"};
    char upper[NameLength + 1] = {};
    if (length > NameLength) return false;
    for (size_t i = 0; i < length; ++i) upper[i] = static_cast<char>(dosUpper(base[i]));
    for (const char* device : Devices)
        if (std::strcmp(upper, device) == 0) return true;
    // COM1 to COM9 and LPT1 to LPT9; COM0 is an ordinary name.
    bool numbered = length == 4 && upper[3] >= '1' && upper[3] <= '9';
    return numbered && (std::memcmp(upper, "COM", 3) == 0 || std::memcmp(upper, "LPT", 3) == 0);
}

// The base is padded with blanks on the right, so its length is where the padding starts.
size_t baseLengthOf(const Alias& alias) {
    size_t length = NameLength;
    while (length > 0 && alias.text[length - 1] == ' ') --length;
    return length;
}

// Reads alias.text[from..to) as a base 36 number; a character that is no digit counts as 0, since
// an alias may hold others after its '~'.
uint64_t tailValue(const Alias& alias, size_t from, size_t to) {
    uint64_t tail = 0;
    for (size_t i = from; i < to; ++i) {
        int digit = tailDigitValue(alias.text[i]);
        tail = tail * 36 + static_cast<uint64_t>(digit >= 0 ? digit : 0);
    }
    return tail;
}

// Replaces the base and leaves the extension alone. Prefix "AB" with tail 37 in three digits gives
// "AB~011". The sum prefixLength + 1 + tailLength must not exceed 8.
void writeBase(Alias* alias, const char* prefix, size_t prefixLength, uint64_t tail,
               size_t tailLength) {
    // Built apart from the alias, because `prefix` may point into alias->text itself.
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
    // `dot` equal to `count` means that there is no point; a second point rules the name out.
    size_t dot = count;
    for (size_t i = 0; i < count; ++i) {
        if (chars[i] != '.') continue;
        if (dot != count) return 0;
        dot = i;
    }
    size_t extensionLength = dot == count ? 0 : count - dot - 1;
    if (dot > NameLength || extensionLength > ExtensionLength) return 0;
    // A point at the end would be lost in the alias, so "abc." is not its own 8.3 name.
    if (dot != count && extensionLength == 0) return 0;
    if (isDeviceName(chars, dot)) return 0;
    bool exact = true;
    // A refusal further down leaves this half filled; firstAliasOf then has generatedAlias write
    // all of it anew.
    std::memset(alias->text, ' ', sizeof alias->text);
    for (size_t i = 0; i < count; ++i) {
        if (i == dot) continue;
        if (!isNameCharacter(chars[i])) return 0;
        uint8_t upper = dosUpper(chars[i]);
        exact = exact && upper == chars[i];
        // "readme.md" becomes "README  MD ": the base from 0, the extension from 8.
        size_t at = i < dot ? i : NameLength + (i - dot - 1);
        alias->text[at] = static_cast<char>(upper);
    }
    return ClaimsOwnName | (exact ? IsExactUpperCase : 0);
}

// Copies up to `limit` cleaned characters: blanks and points dropped, what a
// name cannot hold as '_', letters upper-cased.
size_t cleanInto(const uint8_t* chars, size_t from, size_t to, char* out, size_t limit) {
    size_t written = 0;
    for (size_t i = from; i < to && written < limit; ++i) {
        uint8_t c = chars[i];
        if (c == ' ' || c == '.') continue;
        // Characters that code page 437 lacks arrive here as 0 and become '_' as well.
        out[written++] = isNameCharacter(c) ? static_cast<char>(dosUpper(c)) : '_';
    }
    return written;
}

// "My Report.2024.docx" gets the prefix MYRE and the extension DOC. Leading points are skipped
// first, so ".bashrc" becomes BASH and a tail, with no extension.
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
    // A name of points and blanks alone leaves no prefix, and '~' needs a character before it.
    if (prefixLength == 0) prefix[prefixLength++] = '_';
    std::memset(alias->text, ' ', sizeof alias->text);
    if (lastDot < count)
        cleanInto(chars, lastDot + 1, count, alias->text + NameLength, ExtensionLength);
    writeBase(alias, prefix, prefixLength, hash % tailRange(FirstTailLength), FirstTailLength);
}

}  // namespace

uint8_t dosUpper(uint8_t c) { return UpperCase[c]; }
uint8_t dosLower(uint8_t c) { return LowerCase[c]; }

// Gives 0 for what a name cannot hold in code page 437. *used is at least 1 even for malformed
// bytes, so that a caller's loop moves on; `length` must be at least 1.
uint8_t cp437FromUtf8(const char* text, size_t length, size_t* used) {
    char32_t codePoint;
    int decoded = decodeUtf8(reinterpret_cast<const uint8_t*>(text), length, &codePoint);
    *used = decoded > 0 ? static_cast<size_t>(decoded) : 1;
    if (decoded <= 0) return 0;
    if (codePoint < 0x80)
        return codePoint >= 0x20 && codePoint != 0x7F ? static_cast<uint8_t>(codePoint) : 0;
    // The glyphs of the control codes below 0x20 (and of 0x7F) name nothing.
    int byte = cp437FromUnicode(codePoint);
    return byte >= 0x80 ? static_cast<uint8_t>(byte) : 0;
}

// Below 0x80 the byte stands for itself, not for the glyph a PC draws for a control code.
size_t utf8FromCp437(uint8_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    return static_cast<size_t>(encodeUtf8(cp437Glyph(c), out));
}

uint8_t firstAliasOf(const char* hostName, size_t length, Alias* alias) {
    // Longer names are cut to 256 characters here, far beyond what an 8.3 name holds; the hash
    // below still covers every byte.
    uint8_t chars[256];
    size_t count = 0;
    bool representable = true;
    for (size_t i = 0; i < length && count < sizeof chars;) {
        uint8_t byte = static_cast<uint8_t>(hostName[i]);
        if (byte >= 0x20 && byte < 0x7F) {  // most names are plain ASCII
            chars[count++] = byte;
            ++i;
            continue;
        }
        size_t used;
        uint8_t c = cp437FromUtf8(hostName + i, length - i, &used);
        representable = representable && c != 0;
        chars[count++] = c;
        i += used;
    }
    uint8_t flags = ownNameFlags(chars, count, representable, alias);
    // Hashes the host's own bytes rather than the cleaned characters, so names that share a
    // prefix, or differ only in characters turned into '_', normally get different tails.
    if (flags == 0) generatedAlias(chars, count, hashBytes(hostName, length, 0), alias);
    return flags;
}

// Hashes the 8.3 name, not the host's spelling, so all case twins of one name start from the same
// fallback. They part afterwards, as their chain seeds come from the host names.
void twinFallbackAlias(Alias* alias) {
    size_t prefixLength = std::min(baseLengthOf(*alias), PrefixLength);
    char prefix[PrefixLength];
    std::memcpy(prefix, alias->text, prefixLength);
    uint32_t hash = hashBytes(alias->text, sizeof alias->text, 0);
    writeBase(alias, prefix, prefixLength, hash % tailRange(FirstTailLength), FirstTailLength);
}

uint32_t aliasChainSeed(const char* hostName, size_t length) {
    // 64 bits of state, folded at the end: a name made to share the first
    // alias's 32-bit hash does not share this one with it.
    uint64_t hash = 0xCBF29CE484222325ull;
    // Bytes are taken as the host gives them, so case twins get seeds of their own.
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<uint8_t>(hostName[i]);
        hash *= 0x100000001B3ull;
    }
    return static_cast<uint32_t>(mixBits(hash) >> 32);
}

namespace {

// The tries of a name as they stand at `alias`, its try number `tried`.
void triesAt(AliasTries* tries, const Alias& alias, uint32_t seed, int tried) {
    tries->alias = alias;
    tries->seed = seed;
    tries->tried = tried;
    size_t baseLength = baseLengthOf(alias);
    // Searches from the right: tail digits never include '~', while a prefix may, as in
    // "AB~C~0K3".
    size_t tilde = baseLength;
    while (tilde > 0 && alias.text[tilde - 1] != '~') --tilde;
    tries->generated = tilde > 0;
    if (!tries->generated) return;
    tries->prefixLength = tilde - 1;
    tries->tailLength = baseLength - tilde;
    tries->range = tailRange(tries->tailLength);
    tries->tail = tailValue(alias, tilde, baseLength) % tries->range;
    // Must be the same level as nextAliasTry works out for this try, or the step between tails
    // would change midway.
    int level = std::min(tried / ProbesPerLevel, LastLevel);
    tries->stride = tailStride(seed, level, tries->range);
}

// Overwrites the digits in place; prefix, '~' and extension stay.
void writeTail(AliasTries* tries) {
    uint64_t tail = tries->tail;
    for (size_t i = tries->tailLength; i > 0; --i) {
        tries->alias.text[tries->prefixLength + i] = TailDigits[tail % 36];
        tail /= 36;
    }
}

}  // namespace

void beginAliasTries(AliasTries* tries, const Alias& first, uint32_t seed) {
    triesAt(tries, first, seed, 0);
}

// Within a level it adds the step to the tail; at a level's end it shortens the prefix if needed
// and draws a new tail one digit longer. Past the last level it goes on stepping through the
// six-digit tails.
void nextAliasTry(AliasTries* tries) {
    int tried = tries->tried++;
    if (!tries->generated) {  // a host name's own: its tails start with a twin's
        Alias fallback = tries->alias;
        twinFallbackAlias(&fallback);
        triesAt(tries, fallback, tries->seed, tries->tried);
        return;
    }
    int level = std::min((tried + 1) / ProbesPerLevel, LastLevel);
    int previousLevel = std::min(tried / ProbesPerLevel, LastLevel);
    if (level == previousLevel) {
        // With three digits, tail 46000 and step 1001 give 47001, which wraps to 345, written
        // "09L". One subtraction is enough because tail and step are both below the range.
        tries->tail += tries->stride;
        if (tries->tail >= tries->range) tries->tail -= tries->range;
        writeTail(tries);
        return;
    }
    // Levels 1, 2 and 3 allow prefixes of 3, 2 and 1 characters. "PROG" shrinks to "PRO" at level
    // 1, while "AB" stays whole until level 3.
    size_t longest = PrefixLength - static_cast<size_t>(level);
    tries->prefixLength = std::max<size_t>(1, std::min(tries->prefixLength, longest));
    tries->tailLength = FirstTailLength + static_cast<size_t>(level);
    tries->range = tailRange(tries->tailLength);
    // The start depends on seed and level alone, so names whose tails met at one length part again
    // at the next, unless their seeds are equal.
    tries->tail = mixBits(tries->seed ^ (uint64_t{0x5EED} << 32 | static_cast<uint64_t>(level))) %
                  tries->range;
    tries->stride = tailStride(tries->seed, level, tries->range);
    writeBase(&tries->alias, tries->alias.text, tries->prefixLength, tries->tail, tries->tailLength);
}

// `tried` is the number of the try that *alias stands for, 0 for the first; a wrong number would
// leave the chain.
void nextAliasCandidate(Alias* alias, uint32_t seed, int tried) {
    AliasTries tries;
    triesAt(&tries, *alias, seed, tried);
    nextAliasTry(&tries);
    *alias = tries.alias;
}

// Tells by form alone whether an alias could be a generated one: "PROG~0AB" gives 3, "PROGRA~1"
// gives 0 because its tail is too short.
size_t generatedTailLength(const Alias& alias) {
    size_t baseLength = baseLengthOf(alias);
    size_t tilde = baseLength;
    while (tilde > 0 && alias.text[tilde - 1] != '~') --tilde;
    if (tilde < 2) return 0;  // no '~', or nothing before it
    for (size_t i = tilde; i < baseLength; ++i)
        if (tailDigitValue(alias.text[i]) < 0) return 0;
    size_t length = baseLength - tilde;
    return length >= FirstTailLength && length <= FirstTailLength + LastLevel ? length : 0;
}

// Walks the tries of `from`, taken as try 0, while their tails have the first length. `from`
// itself counts as reached; longer tails are not looked at.
bool mayReachAlias(const Alias& from, uint32_t seed, const Alias& to) {
    if (generatedTailLength(from) != FirstTailLength || generatedTailLength(to) != FirstTailLength)
        return false;
    // Its tries of the first length keep the prefix and the extension.
    size_t baseLength = baseLengthOf(from);
    if (baseLength != baseLengthOf(to)) return false;
    // The part compared here includes the '~'.
    size_t tailAt = baseLength - FirstTailLength;
    if (std::memcmp(from.text, to.text, tailAt) != 0) return false;
    if (std::memcmp(from.text + NameLength, to.text + NameLength, ExtensionLength) != 0) return false;
    AliasTries tries;
    beginAliasTries(&tries, from, seed);
    for (int step = 0; step < ProbesPerLevel; ++step, nextAliasTry(&tries))
        if (sameAlias(tries.alias, to)) return true;
    return false;
}

// Shows `visit` the aliases the name may get, in chain order, until it returns true; false means
// that none was accepted. The alias passed in is overwritten by the next try, so a visitor that
// wants to keep it must copy it.
bool someAliasOf(const char* hostName, size_t length, bool (*visit)(const Alias&, void*), void* context) {
    // As many tries as there are levels times tries per level; without this bound the chain would
    // not end.
    constexpr int TriesLooked = (LastLevel + 1) * ProbesPerLevel;
    Alias first;
    uint8_t flags = firstAliasOf(hostName, length, &first);
    if (flags & ClaimsOwnName) {
        if (visit(first, context)) return true;
        // The chain starts at the fallback, since the own name has been shown already.
        twinFallbackAlias(&first);
    }
    AliasTries tries;
    beginAliasTries(&tries, first, aliasChainSeed(hostName, length));
    for (int tried = 0; tried < TriesLooked; ++tried, nextAliasTry(&tries))
        if (visit(tries.alias, context)) return true;
    return false;
}

// `out` needs up to 13 bytes: 8, the point, 3 and the NUL. Without an extension there is no point
// either.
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

// The inverse of aliasText, for names in code page 437 and any case. Unlike ownNameFlags it
// accepts a point at the end, so "README." finds the same alias as "README". On false *alias may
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

// Converts the whole name, without the 8.3 limits, and fails at the first character that code page
// 437 cannot hold.
bool dosUpperOfHostName(const char* hostName, size_t length, char* out, size_t size,
                        size_t* outLength) {
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        size_t used;
        uint8_t c = cp437FromUtf8(hostName + i, length - i, &used);
        // Keeps one byte free for the NUL. On failure `out` is not terminated and *outLength is
        // left alone.
        if (c == 0 || written + 1 >= size) return false;
        out[written++] = static_cast<char>(dosUpper(c));
        i += used;
    }
    out[written] = '\0';
    *outLength = written;
    return true;
}

// A name wholly in upper case is created in lower case, "README.TXT" as "readme.txt"; one with any
// small letter, such as "ReadMe", keeps its spelling.
bool hostNameForNewEntry(const char* dosName, size_t length, char* out, size_t size) {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(dosName);
    if (length == 0) return false;
    if ((length == 1 && chars[0] == '.') || (length == 2 && chars[0] == '.' && chars[1] == '.'))
        return false;
    bool allUpper = true;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = chars[i];
        if (c < 0x20 || c == 0x7F || std::strchr("*?/\\:", c) != nullptr) return false;
        // Letters without a capital in code page 437, such as á (0xA0), count as upper case and
        // are left unchanged.
        allUpper = allUpper && dosUpper(c) == c;
    }
    constexpr size_t HostNameMax = 255;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        // Three bytes are enough: no glyph in the table lies at or above U+10000.
        char encoded[3];
        size_t bytes = utf8FromCp437(allUpper ? dosLower(chars[i]) : chars[i], encoded);
        // The limit counts UTF-8 bytes, not characters: é takes two and a box drawing sign three.
        // The second test leaves room for the NUL.
        if (written + bytes > HostNameMax || written + bytes >= size) return false;
        std::memcpy(out + written, encoded, bytes);
        written += bytes;
    }
    out[written] = '\0';
    return true;
}
