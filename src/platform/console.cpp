// Console output on the cell screen. The semantics are those of a DOS text
// console: output goes through the text window, control characters act on
// the cursor, writing past the right edge goes on at the next row and below
// the bottom row the window scrolls. Whatever device shows the screen, it
// sees only the cells.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"

namespace {

// Who has the terminal: nobody yet (start-up messages go straight to it),
// the program, or whoever it was given back to (a child, the shell).
enum class ConsoleHold { NeverTaken, Held, GivenBack };

const Device* device;
Screen screen;
ConsoleHold hold;

// The lines writeLine put on the held screen since it was last cleared
// whole: what a failing exit leaves on the user's terminal.
char leftOnScreen[4096];
size_t leftOnScreenLength;

int windowWidth() { return screen.winRight - screen.winLeft + 1; }
int windowHeight() { return screen.winBottom - screen.winTop + 1; }

// The terminal is taken at the first change to the screen, so that start-up
// messages written before it stay on the user's own terminal.
void changeScreen() {
    if (hold == ConsoleHold::NeverTaken) {
        hold = ConsoleHold::Held;
        device->take(screen);
    }
    screen.changed = true;
}

// The whole screen as the window, the cursor at (column, row) of it.
void wholeScreenWindow(int column, int row) {
    screen.winLeft = 1;
    screen.winTop = 1;
    screen.winRight = screen.width;
    screen.winBottom = screen.height;
    screen.cursorX = column;
    screen.cursorY = row;
}

// As much of the device as the screen can be, 80 x 25 at most.
void fitScreenTo(DeviceInfo info) {
    screen.width = info.width < ScreenColumns ? info.width : ScreenColumns;
    screen.height = info.height < ScreenRows ? info.height : ScreenRows;
    if (screen.width < 1) screen.width = 1;
    if (screen.height < 1) screen.height = 1;
}

Cell& cellAt(int column, int row) { return screen.cells[row - 1][column - 1]; }

void fillRow(int row, int left, int right, uint8_t attribute) {
    for (int column = left; column <= right; ++column) cellAt(column, row) = Cell{' ', attribute};
}

void scrollUp(int left, int top, int right, int bottom, uint8_t attribute) {
    for (int row = top; row < bottom; ++row)
        std::memcpy(&cellAt(left, row), &cellAt(left, row + 1), sizeof(Cell) * (right - left + 1));
    fillRow(bottom, left, right, attribute);
}

void forgetLeftOnScreen() { leftOnScreenLength = 0; }

void keepLeftOnScreen(const char* text) {
    size_t length = std::strlen(text);
    if (leftOnScreenLength + length >= sizeof leftOnScreen) return;
    std::memcpy(leftOnScreen + leftOnScreenLength, text, length);
    leftOnScreenLength += length;
    leftOnScreen[leftOnScreenLength] = 0;
}

// A line on the held screen as the DOS TTY writes it: at the screen cursor,
// over the whole screen, keeping each cell's attribute.
void writeTty(const char* text) {
    int column = screen.winLeft + screen.cursorX - 1;
    int row = screen.winTop + screen.cursorY - 1;
    for (const char* p = text; *p; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '\n') {
            column = 1;
            ++row;
        } else if (c == '\r') {
            column = 1;
        } else if (c == '\b') {
            if (column > 1) --column;
        } else if (c == 7) {
            device->beep();
        } else if (c == '\t') {
            column = (column - 1) / 8 * 8 + 9;  // the next tab stop, as a terminal has them
        } else {
            cellAt(column, row).character = c;
            ++column;
        }
        if (column > screen.width) {
            column = 1;
            ++row;
        }
        if (row > screen.height) {
            scrollUp(1, 1, screen.width, screen.height, 0x07);
            row = screen.height;
        }
    }
    wholeScreenWindow(column, row);
    screen.changed = true;
}

}  // namespace

const Screen& currentScreen() { return screen; }

const Device& platformDevice() { return *device; }

void startConsole(const Device& shownOn) {
    device = &shownOn;
    DeviceInfo info = device->info();
    std::memset(&screen, 0, sizeof screen);
    fitScreenTo(info);
    for (int row = 1; row <= ScreenRows; ++row) fillRow(row, 1, ScreenColumns, 0x07);
    wholeScreenWindow(1, 1);
    screen.attribute = 0x07;
    screen.videoMode = info.colour ? 3 : 7;
    screen.cursorShape = 0x0607;
    hold = ConsoleHold::NeverTaken;
    forgetLeftOnScreen();
}

bool growScreenTo(int width, int height) {
    DeviceInfo info = device->info();
    if (info.width < width || info.height < height) return false;
    fitScreenTo(info);
    wholeScreenWindow(screen.cursorX, screen.cursorY);
    return true;
}

const char* consoleLeftOnScreen() { return hold == ConsoleHold::Held ? leftOnScreen : ""; }

ScreenInfo getScreenInfo() {
    ScreenInfo info;
    info.winLeft = screen.winLeft;
    info.winTop = screen.winTop;
    info.winRight = screen.winRight;
    info.winBottom = screen.winBottom;
    info.videoMode = screen.videoMode;
    info.screenWidth = screen.width;
    info.screenHeight = screen.height;
    info.cursorX = screen.cursorX;
    info.cursorY = screen.cursorY;
    return info;
}

void setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > screen.width || bottom > screen.height) return;
    if (left > right || top > bottom) return;
    screen.winLeft = left;
    screen.winTop = top;
    screen.winRight = right;
    screen.winBottom = bottom;
    screen.cursorX = 1;
    screen.cursorY = 1;
    screen.changed = true;
}

void gotoXY(int column, int row) {
    if (column < 1 || row < 1 || column > windowWidth() || row > windowHeight()) return;
    screen.cursorX = column;
    screen.cursorY = row;
    screen.changed = true;
}

int whereX() { return screen.cursorX; }
int whereY() { return screen.cursorY; }

void clearWindow() {
    changeScreen();
    for (int row = screen.winTop; row <= screen.winBottom; ++row)
        fillRow(row, screen.winLeft, screen.winRight, screen.attribute);
    screen.cursorX = 1;
    screen.cursorY = 1;
    if (windowWidth() == screen.width && windowHeight() == screen.height) forgetLeftOnScreen();
}

void clearToEol() {
    if (screen.cursorX > windowWidth() || screen.cursorY > windowHeight()) return;
    changeScreen();
    fillRow(screen.winTop + screen.cursorY - 1, screen.winLeft + screen.cursorX - 1, screen.winRight,
            screen.attribute);
}

void setAttribute(uint8_t attribute) { screen.attribute = attribute; }

void setBackground(uint8_t colour) {
    screen.attribute = static_cast<uint8_t>((screen.attribute & 0x8F) | ((colour & 7) << 4));
}

void writeChar(char character) {
    uint8_t c = static_cast<uint8_t>(character);
    switch (c) {
    case '\r':
        screen.cursorX = 1;
        screen.changed = true;
        return;
    case '\n':
        ++screen.cursorY;
        break;
    case '\b':
        if (screen.cursorX > 1) --screen.cursorX;
        screen.changed = true;
        return;
    case 7:
        device->beep();
        return;
    default:
        changeScreen();
        cellAt(screen.winLeft + screen.cursorX - 1, screen.winTop + screen.cursorY - 1) =
            Cell{c, screen.attribute};
        if (++screen.cursorX > windowWidth()) {
            screen.cursorX = 1;
            ++screen.cursorY;
        }
        break;
    }
    if (screen.cursorY > windowHeight()) {
        changeScreen();
        scrollUp(screen.winLeft, screen.winTop, screen.winRight, screen.winBottom, screen.attribute);
        screen.cursorY = windowHeight();
    }
    screen.changed = true;
}

void writeGlyphs(const uint8_t* bytes, size_t count) {
    for (size_t at = 0; at < count; ++at) {
        changeScreen();
        cellAt(screen.winLeft + screen.cursorX - 1, screen.winTop + screen.cursorY - 1) =
            Cell{bytes[at], screen.attribute};
        if (screen.cursorX < windowWidth()) {
            ++screen.cursorX;
        } else if (screen.cursorY < windowHeight()) {
            screen.cursorX = 1;
            ++screen.cursorY;
        } else {
            return;  // the window's last cell
        }
    }
}

void writeText(const char* text) {
    for (const char* p = text; *p; ++p) writeChar(*p);
}

void writeFormatted(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    writeText(text);
}

void writeLine(const char* text) {
    if (hold != ConsoleHold::Held) {
        device->writeStdout(text);
        device->writeStdout("\n");
        return;
    }
    writeTty(text);
    writeTty("\n");
    keepLeftOnScreen(text);
    keepLeftOnScreen("\n");
}

static bool validRect(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= ScreenColumns && bottom <= ScreenRows && left <= right &&
           top <= bottom;
}

void saveRect(int left, int top, int right, int bottom, uint8_t* buffer) {
    if (!validRect(left, top, right, bottom)) return;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            *buffer++ = cellAt(column, row).character;
            *buffer++ = cellAt(column, row).attribute;
        }
}

void restoreRect(int left, int top, int right, int bottom, const uint8_t* buffer) {
    if (!validRect(left, top, right, bottom)) return;
    // Putting back what was saved before anything was drawn (a start-up
    // that fails) changes nothing the user sees: no need for the terminal.
    if (hold == ConsoleHold::NeverTaken)
        screen.changed = true;
    else
        changeScreen();
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            cellAt(column, row).character = *buffer++;
            cellAt(column, row).attribute = *buffer++;
        }
}

void setVideoMode(uint8_t) {
    // The terminal has one mode; a mode set passes the terminal to whoever
    // comes next or takes it back, and blanks the screen as a mode set does.
    for (int row = 1; row <= ScreenRows; ++row) fillRow(row, 1, ScreenColumns, 0x07);
    wholeScreenWindow(1, 1);
    screen.changed = true;
    forgetLeftOnScreen();
    if (hold == ConsoleHold::Held) {
        hold = ConsoleHold::GivenBack;
        device->giveBack();
    } else if (hold == ConsoleHold::GivenBack) {
        hold = ConsoleHold::Held;
        device->take(screen);
    }
}

void writeCell(uint8_t character) {
    changeScreen();
    int column = screen.winLeft + screen.cursorX - 1;
    int row = screen.winTop + screen.cursorY - 1;
    cellAt(column, row) = Cell{character, screen.attribute};
    screen.hostGlyphs[row - 1][column - 1] = HostGlyph{};
    if (screen.cursorX < windowWidth()) ++screen.cursorX;
}

void writeHostGlyph(const char32_t* characters, int length, bool wide) {
    HostGlyph glyph{};
    for (int at = 0; at < length && at < HostGlyphLength; ++at) glyph.characters[at] = characters[at];
    glyph.attribute = screen.attribute;
    glyph.cells = wide ? GlyphCells::LeftOfTwo : GlyphCells::One;
    int row = screen.winTop + screen.cursorY - 1;
    for (int half = 0; half < (wide ? 2 : 1); ++half) {
        int column = screen.winLeft + screen.cursorX - 1;
        writeCell(HostGlyphStandIn);
        screen.hostGlyphs[row - 1][column - 1] = glyph;
        glyph.cells = GlyphCells::RightOfTwo;
    }
}

const HostGlyph* hostGlyphShown(const Screen& shown, int row, int column) {
    auto stands = [&](int at, GlyphCells cells) {
        if (at < 0 || at >= ScreenColumns) return false;
        const HostGlyph& glyph = shown.hostGlyphs[row][at];
        const Cell& cell = shown.cells[row][at];
        return glyph.cells == cells && cell.character == HostGlyphStandIn && cell.attribute == glyph.attribute;
    };
    switch (shown.hostGlyphs[row][column].cells) {
    case GlyphCells::None: return nullptr;
    case GlyphCells::One: break;
    case GlyphCells::LeftOfTwo:
        if (!stands(column + 1, GlyphCells::RightOfTwo)) return nullptr;
        break;
    case GlyphCells::RightOfTwo:
        if (!stands(column - 1, GlyphCells::LeftOfTwo)) return nullptr;
        break;
    }
    return stands(column, shown.hostGlyphs[row][column].cells) ? &shown.hostGlyphs[row][column] : nullptr;
}

void setCursorShape(uint16_t shape) {
    screen.cursorShape = shape;
    screen.changed = true;
}

void showScreen() {
    if (hold != ConsoleHold::Held || !screen.changed) return;
    device->present(screen);
    screen.changed = false;
}
