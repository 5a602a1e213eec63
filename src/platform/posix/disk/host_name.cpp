// The host name behind a DOS name, for the user to see: a listing of aliases
// does not say which file is which. It is written as safely as the listing
// writes names: no byte of it ever reaches the terminal as a control.
#include <cwchar>
#include <cstring>

#include "platform/console_state.h"
#include "platform/platform.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/listed_host_names.h"
#include "platform/posix/disk/resolve.h"
#include "platform/posix/names/names.h"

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

// One character of the name with the marks that combine with it, as the
// cells that show it.
struct Piece {
    size_t used;    // bytes of the name
    int cells;      // 1, or 2 for a character two columns wide
    uint8_t byte;   // the cell's byte, where no host glyph stands in it
    char32_t glyph[HostGlyphLength];
    int glyphLength;  // 0: the byte alone
};

bool isControl(char32_t character) { return character < 0x20 || character == 0x7F; }

// Its byte where the code page has it (a control byte as its glyph), a byte
// that is no UTF-8 as '?', and any other character as itself, in the
// columns the terminal gives it, where the locale can show it. A mark that
// combines stays on the character before it; one with nothing to sit on,
// like a character the locale cannot show, is '?'.
Piece nextPiece(const uint8_t* bytes, size_t length) {
    Piece piece{};
    piece.cells = 1;
    piece.byte = HostGlyphStandIn;
    char32_t character;
    int decoded = decodeUtf8(bytes, length, &character);
    if (decoded <= 0) {
        piece.used = 1;
        return piece;
    }
    piece.used = static_cast<size_t>(decoded);
    int byte = character < 0x80 ? static_cast<int>(character) : cp437FromUnicode(character);
    int width = byte >= 0 ? 1 : wcwidth(static_cast<wchar_t>(character));
    if (byte >= 0) piece.byte = static_cast<uint8_t>(byte);
    if (width < 1 || isControl(character)) return piece;
    piece.cells = width;
    piece.glyph[0] = character;
    piece.glyphLength = 1;
    while (piece.used < length) {
        char32_t mark;
        int markBytes = decodeUtf8(bytes + piece.used, length - piece.used, &mark);
        if (markBytes <= 0 || isControl(mark) || wcwidth(static_cast<wchar_t>(mark)) != 0) break;
        // Marks past what a cell carries are left out.
        if (piece.glyphLength < HostGlyphLength) piece.glyph[piece.glyphLength++] = mark;
        piece.used += static_cast<size_t>(markBytes);
    }
    if (piece.glyphLength == 1 && byte >= 0) piece.glyphLength = 0;
    return piece;
}

void writePiece(const Piece& piece) {
    if (piece.glyphLength == 0)
        writeCell(piece.byte);
    else
        writeHostGlyph(piece.glyph, piece.glyphLength, piece.cells == 2);
}

size_t cellCount(const uint8_t* bytes, size_t length) {
    size_t cells = 0;
    for (size_t at = 0; at < length;) {
        Piece piece = nextPiece(bytes + at, length - at);
        at += piece.used;
        cells += static_cast<size_t>(piece.cells);
    }
    return cells;
}

// The text in at most `columns` cells, a longer one cut with the mark: a
// name at its end, a path at its start (the end of a path tells it from its
// neighbours).
int writeHostText(const char* text, int columns, bool keepEnd) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t length = std::strlen(text);
    size_t cells = cellCount(bytes, length);
    bool cut = cells > static_cast<size_t>(columns);
    int room = cut ? columns - 1 : columns;
    size_t at = 0;
    if (cut && keepEnd) {
        // Whole characters are left out from the start until the rest fits;
        // a wide one that would leave a cell over leaves a blank instead.
        writeCell(PathCutMark);
        while (at < length && cellCount(bytes + at, length - at) > static_cast<size_t>(room))
            at += nextPiece(bytes + at, length - at).used;
        for (size_t rest = cellCount(bytes + at, length - at); rest < static_cast<size_t>(room); --room)
            writeCell(' ');
    }
    for (; at < length;) {
        Piece piece = nextPiece(bytes + at, length - at);
        if (piece.cells > room) break;
        writePiece(piece);
        at += piece.used;
        room -= piece.cells;
    }
    if (cut && !keepEnd) {
        // A wide character that does not fit leaves a blank before the mark,
        // so that the mark is always in the last cell.
        for (; room > 0; --room) writeCell(' ');
        writeCell(CutMark);
    }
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
    // What the listing read, as the selection moves through it; a name it
    // did not keep is asked of the host.
    const char* hostName = nullptr;
    if (driveMapped(currentDrive())) hostName = listedHostName(driveHostDirectory(currentDrive()), dosName);
    ResolvedPath resolved;
    if (hostName == nullptr) {
        if (resolvePath(dosName, &resolved) != 0 || !resolved.exists) return -1;
        hostName = lastHostPart(resolved.host);
    }
    if (sameAsDosName(hostName, dosName)) return 0;
    return writeHostText(hostName, columns, false);
}
