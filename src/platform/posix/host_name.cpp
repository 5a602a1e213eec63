// The host name behind a DOS name, for the user to see: a listing of aliases
// does not say which file is which. It is written as safely as the listing
// writes names: no byte of it ever reaches the terminal as a control.
#include <cwchar>
#include <cstring>

#include "platform/console_state.h"
#include "platform/platform.h"
#include "platform/posix/automatic_drives.h"
#include "platform/posix/cp437.h"
#include "platform/posix/names.h"
#include "platform/posix/resolve.h"

namespace {

constexpr uint8_t CutMark = 0xAF;      // », where the name goes on past the line
constexpr uint8_t PathCutMark = 0xAE;  // «, where a path began before it

// Whether the host name is exactly what the DOS name shows.
bool sameAsDosName(const char* hostName, const char* dosName) {
    char shown[DosFormBuffer * 3];
    size_t length = 0;
    for (const uint8_t* c = reinterpret_cast<const uint8_t*>(dosName); *c != 0; ++c)
        length += utf8FromCp437(*c, shown + length);
    shown[length] = 0;
    return std::strcmp(shown, hostName) == 0;
}

// One character of the name as a cell: its byte where the code page has
// it, a control byte as its glyph, a byte that is no UTF-8 as '?', and any
// other character of one column as itself where the terminal can show it.
void writeCharacter(const uint8_t* bytes, size_t length, size_t* used) {
    char32_t character;
    int decoded = decodeUtf8(bytes, length, &character);
    if (decoded <= 0) {
        *used = 1;
        writeCell(HostGlyphStandIn, 0);
        return;
    }
    *used = static_cast<size_t>(decoded);
    if (character < 0x80) {
        writeCell(static_cast<uint8_t>(character), 0);
        return;
    }
    int byte = cp437FromUnicode(character);
    if (byte >= 0) {
        writeCell(static_cast<uint8_t>(byte), 0);
        return;
    }
    bool oneColumn = wcwidth(static_cast<wchar_t>(character)) == 1;
    writeCell(HostGlyphStandIn, oneColumn ? character : 0);
}

// Where the character at `at` ends (a byte that is no UTF-8 counts as one).
size_t afterCharacter(const uint8_t* bytes, size_t length, size_t at) {
    char32_t character;
    int decoded = decodeUtf8(bytes + at, length - at, &character);
    return at + (decoded > 0 ? static_cast<size_t>(decoded) : 1);
}

size_t characterCount(const uint8_t* bytes, size_t length) {
    size_t count = 0;
    for (size_t at = 0; at < length; ++count) at = afterCharacter(bytes, length, at);
    return count;
}

// The text in at most `columns` cells, a longer one cut with the mark: a
// name at its end, a path at its start (the end of a path tells it from its
// neighbours).
int writeHostText(const char* text, int columns, bool keepEnd) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t length = std::strlen(text);
    size_t count = characterCount(bytes, length);
    bool cut = count > static_cast<size_t>(columns);
    int room = cut ? columns - 1 : columns;
    size_t at = 0;
    if (cut && keepEnd) {
        writeCell(PathCutMark, 0);
        for (size_t skip = count - static_cast<size_t>(room); skip > 0; --skip)
            at = afterCharacter(bytes, length, at);
    }
    for (; at < length && room > 0; --room) {
        size_t used;
        writeCharacter(bytes + at, length - at, &used);
        at += used;
    }
    if (cut && !keepEnd) writeCell(CutMark, 0);
    return 1;
}

}  // namespace

int writeHostName(const char* dosName, int columns) {
    bool parent = std::strcmp(dosName, "..") == 0;
    // A drive given to a deep folder says which folder it is where the way
    // out of it is selected.
    if (parent && automaticRootShown() != nullptr) return writeHostText(automaticRootShown(), columns, true);
    // The parent entry is its own name, whatever the parent is called.
    if (parent || std::strcmp(dosName, ".") == 0) return 0;
    ResolvedPath resolved;
    if (resolvePath(dosName, &resolved) != 0 || !resolved.exists) return -1;
    const char* hostName = lastHostPart(resolved.host);
    if (sameAsDosName(hostName, dosName)) return 0;
    return writeHostText(hostName, columns, false);
}
