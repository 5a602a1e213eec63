// Terminals send xterm, rxvt and Linux console flavours of the same keys;
// each is mapped to what a PC BIOS gives for that key with its Shift, Ctrl
// and Alt state.
#include "platform/posix/terminal/key_decoder.h"

#include <cstring>

#include "platform/keys.h"
#include "platform/posix/names/names.h"

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Bel = 0x07;
// What decodeKey gives for the introducer of a terminal string; takeKey
// goes on to drop the string, so no reader ever sees it.
constexpr uint16_t StringOpened = 0xFB00;

// The scan codes of the modified keys, which the program names nowhere.
enum : uint8_t {
    ScanTwo = 3,
    ScanShiftF1 = 84,
    ScanCtrlF1 = 94,
    ScanAltF1 = 104,
    ScanShiftF11 = 135,
    ScanCtrlF11 = 137,
    ScanAltF11 = 139,
    ScanAltTab = 165,
};

struct Modifiers {
    bool shift, ctrl, alt;
};

constexpr uint16_t extended(int scan) { return static_cast<uint16_t>(scan << 8); }

// The scan code of a letter key, which Ctrl and Alt combinations carry.
uint8_t letterScan(uint8_t letter) {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t firstScan[] = {16, 30, 44};
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<uint8_t>(letter - 'A' + 'a');
    for (int row = 0; row < 3; ++row) {
        const char* found = std::strchr(rows[row], letter);
        if (letter != 0 && found) return static_cast<uint8_t>(firstScan[row] + (found - rows[row]));
    }
    return 0;
}

// Alt with a key that types a character: ASCII 0 and the key's scan code.
uint16_t altKey(uint8_t c) {
    struct CharScan {
        uint8_t character, scan;
    };
    static const CharScan others[] = {
        {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126},
        {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'[', 26},  {']', 27},
        {';', 39},  {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52},  {'/', 53},
        {'\r', ScanEnter},      {'\t', ScanAltTab},     {0x7F, ScanBackspace},  {'\b', ScanBackspace},
    };
    if (uint8_t scan = letterScan(c)) return extended(scan);
    for (const CharScan& other : others)
        if (other.character == c) return extended(other.scan);
    return KeyWithoutCommand;
}

// A byte below 0x80 on its own: a character, or a control key.
uint16_t plainKey(uint8_t c) {
    switch (c) {
    case '\r': return extended(ScanEnter) | '\r';
    case '\t': return extended(ScanTab) | '\t';
    case '\b':
    case 0x7F: return extended(ScanBackspace) | '\b';
    case 0x00: return extended(ScanTwo);
    case 0x1C: return extended(43) | 0x1C;
    case 0x1D: return extended(27) | 0x1D;
    case 0x1E: return extended(7) | 0x1E;
    case 0x1F: return extended(12) | 0x1F;
    }
    if (c <= 26) return static_cast<uint16_t>(extended(letterScan(static_cast<uint8_t>('a' + c - 1))) | c);
    return c;
}

// A navigation or function key, given as its plain scan code, with modifiers.
// Shift leaves the navigation keys as they are, as on a PC.
uint16_t modifiedKey(uint8_t plain, Modifiers modifiers) {
    if (plain >= ScanF1 && plain <= ScanF10) {
        int index = plain - ScanF1;
        if (modifiers.alt) return extended(ScanAltF1 + index);
        if (modifiers.ctrl) return extended(ScanCtrlF1 + index);
        if (modifiers.shift) return extended(ScanShiftF1 + index);
        return extended(plain);
    }
    if (plain == ScanF11 || plain == ScanF11 + 1) {
        int index = plain - ScanF11;
        if (modifiers.alt) return extended(ScanAltF11 + index);
        if (modifiers.ctrl) return extended(ScanCtrlF11 + index);
        if (modifiers.shift) return extended(ScanShiftF11 + index);
        return extended(plain);
    }
    struct NavigationKey {
        uint8_t plain, ctrl, alt;
    };
    static const NavigationKey navigation[] = {
        {ScanHome, 119, 151}, {ScanUp, 141, 152},    {ScanPgUp, 132, 153},   {ScanLeft, 115, 155},
        {ScanRight, 116, 157}, {ScanEnd, 117, 159},  {ScanDown, 145, 160},   {ScanPgDn, 118, 161},
        {ScanInsert, 146, 162}, {ScanDelete, 147, 163},
    };
    for (const NavigationKey& key : navigation) {
        if (key.plain != plain) continue;
        if (modifiers.alt) return extended(key.alt);
        if (modifiers.ctrl) return extended(key.ctrl);
        return extended(plain);
    }
    return KeyWithoutCommand;
}

// ESC in front of a whole key: the key with Alt, where a PC has that.
uint16_t withAlt(uint16_t key) {
    if ((key & 0xFF) != 0 || key == KeyWithoutCommand) return KeyWithoutCommand;
    return modifiedKey(static_cast<uint8_t>(key >> 8), Modifiers{false, false, true});
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
Modifiers modifiersOf(int parameter) {
    int bits = parameter > 1 ? parameter - 1 : 0;
    return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// Numbers separated by ';'; false when anything else is among them.
bool parseParameters(const uint8_t* bytes, int count, int* values, int* found) {
    int capacity = *found;
    *found = 0;
    if (count == 0) return true;
    int value = 0;
    for (int i = 0; i <= count; ++i) {
        if (i == count || bytes[i] == ';') {
            if (*found == capacity) return false;
            values[(*found)++] = value;
            value = 0;
        } else if (bytes[i] >= '0' && bytes[i] <= '9') {
            if (value < 10000) value = value * 10 + (bytes[i] - '0');
        } else {
            return false;
        }
    }
    return true;
}

uint8_t letterFinalKey(uint8_t final) {
    switch (final) {
    case 'A': return ScanUp;
    case 'B': return ScanDown;
    case 'C': return ScanRight;
    case 'D': return ScanLeft;
    case 'H': return ScanHome;
    case 'F': return ScanEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return static_cast<uint8_t>(ScanF1 + final - 'P');
    }
    return 0;
}

// The keys of "ESC [ n ~": VT220 numbering, with rxvt's and the Linux
// console's second Home and End, and their shifted function keys F13 on.
uint8_t numberedKey(int number, Modifiers* modifiers) {
    switch (number) {
    case 1:
    case 7: return ScanHome;
    case 2: return ScanInsert;
    case 3: return ScanDelete;
    case 4:
    case 8: return ScanEnd;
    case 5: return ScanPgUp;
    case 6: return ScanPgDn;
    case 23: return ScanF11;
    case 24: return ScanF11 + 1;
    }
    if (number >= 11 && number <= 15) return static_cast<uint8_t>(ScanF1 + number - 11);
    if (number >= 17 && number <= 21) return static_cast<uint8_t>(ScanF1 + 5 + number - 17);
    static const int shiftedFunctionKeys[] = {25, 26, 28, 29, 31, 32, 33, 34};  // Shift+F3 .. F10
    for (int i = 0; i < 8; ++i)
        if (shiftedFunctionKeys[i] == number) {
            modifiers->shift = true;
            return static_cast<uint8_t>(ScanF1 + 2 + i);
        }
    return 0;
}

// A complete "ESC [ parameters final".
uint16_t csiKey(const uint8_t* parameters, int count, uint8_t final) {
    int values[4];
    int found = 4;
    if (!parseParameters(parameters, count, values, &found)) return KeyWithoutCommand;
    Modifiers modifiers = found >= 2 ? modifiersOf(values[1]) : Modifiers{};
    if (final == '~' && found == 1 && (values[0] == 200 || values[0] == 201))
        return values[0] == 200 ? KeyPasteStart : KeyPasteEnd;
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        if (found == 0) return KeyWithoutCommand;
        // rxvt marks Ctrl with '^', Shift with '$' and both with '@'.
        if (final == '^' || final == '@') modifiers.ctrl = true;
        if (final == '$' || final == '@') modifiers.shift = true;
        uint8_t plain = numberedKey(values[0], &modifiers);
        return plain ? modifiedKey(plain, modifiers) : KeyWithoutCommand;
    }
    if (final == 'Z' && found == 0) return extended(ScanTab);  // Shift+Tab
    if (final >= 'a' && final <= 'd') {  // rxvt's Shift+arrows
        modifiers.shift = true;
        return modifiedKey(letterFinalKey(static_cast<uint8_t>(final - 'a' + 'A')), modifiers);
    }
    if (uint8_t plain = letterFinalKey(final)) return modifiedKey(plain, modifiers);
    return KeyWithoutCommand;
}

// A complete "ESC O parameters final": cursor and keypad keys in their
// application mode, F1 to F4.
uint16_t ss3Key(const uint8_t* parameters, int count, uint8_t final) {
    int values[4];
    int found = 4;
    if (!parseParameters(parameters, count, values, &found)) return KeyWithoutCommand;
    Modifiers modifiers = found >= 1 ? modifiersOf(values[found - 1]) : Modifiers{};
    if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl+arrows
        modifiers.ctrl = true;
        return modifiedKey(letterFinalKey(static_cast<uint8_t>(final - 'a' + 'A')), modifiers);
    }
    if (uint8_t plain = letterFinalKey(final)) return modifiedKey(plain, modifiers);
    if (final == 'X') return '=';
    if (final == 'M' || (final >= 'j' && final <= 'y')) return plainKey(static_cast<uint8_t>(final - 0x40));
    return KeyWithoutCommand;
}

// What is left of a sequence cut short, or still incomplete when no more
// bytes came: the introducer alone is Alt with its character.
int cutShort(int used, int from, uint8_t introducer, uint16_t* key) {
    *key = used == from ? altKey(introducer) : KeyWithoutCommand;
    return used;
}

// "ESC [", ending at `from`, and what follows it.
int decodeCsi(const uint8_t* bytes, int length, int from, bool quiet, uint16_t* key) {
    if (from < length && bytes[from] == '[') {  // the Linux console's F1 to F5
        if (from + 1 == length) return quiet ? cutShort(length, from, '[', key) : 0;
        uint8_t final = bytes[from + 1];
        if (final < 0x40 || final > 0x7E) return cutShort(from + 1, from, '[', key);
        *key = final >= 'A' && final <= 'E' ? extended(ScanF1 + final - 'A') : KeyWithoutCommand;
        return from + 2;
    }
    int i = from;
    while (i < length && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    int parametersEnd = i;
    while (i < length && bytes[i] >= 0x20 && bytes[i] <= 0x2F && bytes[i] != '$') ++i;
    if (i == length) return quiet ? cutShort(length, from, '[', key) : 0;
    uint8_t final = bytes[i];
    if (final != '$' && (final < 0x40 || final > 0x7E)) return cutShort(i, from, '[', key);
    if (i != parametersEnd)
        *key = KeyWithoutCommand;
    else if (final == 'c' && parametersEnd > from && bytes[from] == '?')
        *key = KeyTerminalAnswer;
    else
        *key = csiKey(bytes + from, parametersEnd - from, final);
    return i + 1;
}

// "ESC O", ending at `from`, and what follows it.
int decodeSs3(const uint8_t* bytes, int length, int from, bool quiet, uint16_t* key) {
    int i = from;
    while (i < length && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i == length) return quiet ? cutShort(length, from, 'O', key) : 0;
    uint8_t final = bytes[i];
    if (final < 0x40 || final > 0x7E) return cutShort(i, from, 'O', key);
    *key = ss3Key(bytes + from, i - from, final);
    return i + 1;
}

// One UTF-8 character: its code page 437 byte. A malformed one is a key of
// its own, as long as its longest well-formed beginning.
int decodeCharacterKey(const uint8_t* bytes, int length, bool quiet, uint16_t* key) {
    char32_t codePoint;
    int used = decodeUtf8(bytes, static_cast<size_t>(length), &codePoint);
    if (used == 0 && !quiet) return 0;
    if (used <= 0) {
        *key = KeyWithoutCommand;
        return used == 0 ? length : -used;
    }
    // The glyphs of the control codes stand for control codes on a PC, so
    // only the upper half of the code page comes from typed characters.
    int byte = cp437FromUnicode(codePoint);
    *key = byte >= 0x80 ? static_cast<uint16_t>(byte) : KeyWithoutCommand;
    return used;
}

int decodeEscape(const uint8_t* bytes, int length, bool quiet, uint16_t* key) {
    if (length == 1) {
        if (!quiet) return 0;
        *key = extended(ScanEscape) | Esc;
        return 1;
    }
    uint8_t next = bytes[1];
    if (next == '[') return decodeCsi(bytes, length, 2, quiet, key);
    if (next == 'O') return decodeSs3(bytes, length, 2, quiet, key);
    if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_') {  // OSC, DCS, SOS, PM, APC
        *key = StringOpened;
        return 2;
    }
    if (next == Esc) {
        // A second ESC is Alt+Escape, or the Alt of a whole sequence (rxvt).
        if (length == 2 && !quiet) return 0;
        if (length > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
            uint16_t inner;
            int used = bytes[2] == '[' ? decodeCsi(bytes, length, 3, quiet, &inner)
                                       : decodeSs3(bytes, length, 3, quiet, &inner);
            if (used == 0) return 0;
            *key = withAlt(inner);
            return used;
        }
        *key = extended(ScanEscape);
        return 2;
    }
    if (next >= 0x80) {
        uint16_t inner;
        int used = decodeCharacterKey(bytes + 1, length - 1, quiet, &inner);
        if (used == 0) return 0;
        *key = KeyWithoutCommand;
        return 1 + used;
    }
    *key = altKey(next);
    return 2;
}

// How many bytes the first key of `bytes` uses, or 0 when it needs bytes
// that have not come yet.
int decodeKey(const uint8_t* bytes, int length, bool quiet, uint16_t* key) {
    if (length <= 0) return 0;
    if (bytes[0] == Esc) return decodeEscape(bytes, length, quiet, key);
    if (bytes[0] < 0x80) {
        *key = plainKey(bytes[0]);
        return 1;
    }
    return decodeCharacterKey(bytes, length, quiet, key);
}

void dropFront(KeyBytes* pending, int count) {
    pending->length -= count;
    std::memmove(pending->bytes, pending->bytes + count, static_cast<size_t>(pending->length));
}

// The tail of an over-long sequence: its parameter and intermediate bytes,
// then its final byte. Any other byte is no part of it and ends the tail.
void dropSkippedTail(KeyBytes* pending) {
    int count = 0;
    while (pending->skipping && count < pending->length) {
        uint8_t byte = pending->bytes[count];
        if (byte < 0x20 || byte > 0x7E) {
            pending->skipping = false;
            break;
        }
        ++count;
        if (byte >= 0x40) pending->skipping = false;
    }
    dropFront(pending, count);
}

// The body of a terminal string, up to its end: BEL, or ST ("ESC \\").
// Any other ESC cuts the string short and begins the next key, as it does
// on a terminal, so that a string never swallows a key after it; an ESC
// that is the last byte so far waits for the byte that tells which it is.
void dropStringBody(KeyBytes* pending, bool quiet) {
    int count = 0;
    while (pending->inString && count < pending->length) {
        uint8_t byte = pending->bytes[count];
        if (byte == Esc) {
            if (count + 1 == pending->length) break;
            if (pending->bytes[count + 1] == '\\') count += 2;
            pending->inString = false;
        } else {
            ++count;
            if (byte == Bel) pending->inString = false;
        }
    }
    // Silence ends a string that never got its end.
    if (pending->inString && quiet) {
        count = pending->length;
        pending->inString = false;
    }
    dropFront(pending, count);
}

}  // namespace

bool takeKey(KeyBytes* pending, bool quiet, uint16_t* key) {
    for (;;) {
        dropSkippedTail(pending);
        dropStringBody(pending, quiet);
        if (pending->inString) return false;
        // A tail cut off by silence has ended: what comes next is a key.
        if (quiet) pending->skipping = false;
        int used = decodeKey(pending->bytes, pending->length, quiet, key);
        // Only an escape sequence can still be unfinished in a full buffer,
        // and no terminal sends one this long: it is one key, and none of its
        // bytes may become keys of their own.
        if (used == 0 && pending->length == static_cast<int>(sizeof pending->bytes)) {
            *key = KeyWithoutCommand;
            used = pending->length;
            pending->skipping = true;
        }
        if (used == 0) return false;
        dropFront(pending, used);
        if (*key != StringOpened) return true;
        pending->inString = true;
    }
}

bool keyUnderway(const KeyBytes& pending) { return pending.length > 0 || pending.skipping || pending.inString; }

int escapeDelayMs(const char* setting) {
    constexpr int Longest = 60000;
    if (setting == nullptr || *setting == '\0') return DefaultEscapeDelayMs;
    int delay = 0;
    for (const char* c = setting; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return DefaultEscapeDelayMs;
        if (delay < Longest) delay = delay * 10 + (*c - '0');
    }
    return delay < Longest ? delay : Longest;
}
