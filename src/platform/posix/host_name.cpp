// The host name behind a DOS name, for the user to see: a listing of aliases
// does not say which file is which. It is written as safely as the listing
// writes names: no byte of it ever reaches the terminal as a control.
#include <cwchar>
#include <cstring>

#include "platform/console_state.h"
#include "platform/platform.h"
#include "platform/posix/cp437.h"
#include "platform/posix/names.h"
#include "platform/posix/resolve.h"

namespace {

constexpr uint8_t CutMark = 0xAF;  // », where the name goes on past the line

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

size_t characterCount(const uint8_t* bytes, size_t length) {
    size_t count = 0;
    for (size_t at = 0; at < length; ++count) {
        char32_t character;
        int decoded = decodeUtf8(bytes + at, length - at, &character);
        at += decoded > 0 ? static_cast<size_t>(decoded) : 1;
    }
    return count;
}

}  // namespace

int writeHostName(const char* dosName, int columns) {
    // The parent entry is its own name, whatever the parent is called.
    if (std::strcmp(dosName, "..") == 0 || std::strcmp(dosName, ".") == 0) return 0;
    ResolvedPath resolved;
    if (resolvePath(dosName, &resolved) != 0 || !resolved.exists) return -1;
    const char* hostName = lastHostPart(resolved.host);
    if (sameAsDosName(hostName, dosName)) return 0;

    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hostName);
    size_t length = std::strlen(hostName);
    bool cut = characterCount(bytes, length) > static_cast<size_t>(columns);
    int room = cut ? columns - 1 : columns;
    for (size_t at = 0; at < length && room > 0; --room) {
        size_t used;
        writeCharacter(bytes + at, length - at, &used);
        at += used;
    }
    if (cut) writeCell(CutMark, 0);
    return 1;
}
