#include "platform/posix/terminal/presenter.h"

#include <unistd.h>

#include <cstdio>

#include "platform/posix/terminal/wide_curses.h"

#include "platform/posix/terminal/colours.h"
#include "platform/posix/names/names.h"
#include "platform/posix/terminal/raw_modes.h"

namespace {

static_assert(HostGlyphLength <= CCHARW_MAX, "a host glyph fits in one curses cell");

SCREEN* terminal;
bool unicodeGlyphs;
// What the terminal shows, as far as curses has been told: each cell, and
// the host glyph shown in it (cells None for none).
Cell shown[ScreenRows][ScreenColumns];
HostGlyph shownHostGlyph[ScreenRows][ScreenColumns];
// The attribute each cell was sent in: a blank may go in the colours of the
// cell sent before it (its foreground does not show), so that curses need
// not change colours for it.
uint8_t sentAttribute[ScreenRows][ScreenColumns];
// False once the terminal was taken or resized: the next paint shows every
// cell.
bool shownValid;
// Whether the terminal shows the cursor (-1: not known). Curses sends a
// change of it in a write of its own, so it is sent only when it changes.
int cursorShown;

bool sameGlyph(const HostGlyph& a, const HostGlyph& b) {
    if (a.cells != b.cells) return false;
    if (a.cells == GlyphCells::None) return true;
    for (int at = 0; at < HostGlyphLength; ++at)
        if (a.characters[at] != b.characters[at]) return false;
    return a.attribute == b.attribute;
}

// The host glyph the terminal is to show in the cell; a wide one only where
// both its halves are on the terminal.
HostGlyph glyphToShow(const Screen& screen, int row, int column, int columns) {
    const HostGlyph* glyph = unicodeGlyphs ? hostGlyphShown(screen, row, column) : nullptr;
    if (glyph == nullptr || (glyph->cells == GlyphCells::LeftOfTwo && column + 1 >= columns)) return HostGlyph{};
    return *glyph;
}

void drawCell(int row, int column, uint8_t character, uint8_t attribute, const HostGlyph& hostGlyph) {
    CellLook look = lookOf(attribute);
    wchar_t text[HostGlyphLength + 1] = {};
    if (hostGlyph.cells != GlyphCells::None)
        for (int at = 0; at < HostGlyphLength; ++at) text[at] = static_cast<wchar_t>(hostGlyph.characters[at]);
    else
        text[0] = unicodeGlyphs ? static_cast<wchar_t>(cp437Glyph(character))
                                : static_cast<wchar_t>(cp437AsciiStandIn(character));
    cchar_t glyph;
    setcchar(&glyph, text, look.attributes, look.pair, nullptr);
    mvadd_wch(row, column, &glyph);
}

bool isBlank(const Cell& cell, const HostGlyph& hostGlyph) {
    return cell.character == ' ' && hostGlyph.cells == GlyphCells::None;
}

bool isWide(const HostGlyph& glyph) { return glyph.cells == GlyphCells::LeftOfTwo; }

// One row onto the terminal. A wide glyph covers the cell after it, and
// anything drawn over half of one spoils the other half: a row that holds
// one, or held one, is drawn whole from the left when any cell of it changes.
// `lastSent` is the attribute of the cell sent before (-1: none yet); the
// cell under a visible cursor (`cursorColumn`, -1 for none on this row) is
// sent in its own colours, as some terminals draw the cursor in them.
void paintRow(const Screen& screen, int row, int columns, int cursorColumn, int* lastSent) {
    HostGlyph wanted[ScreenColumns];
    bool same[ScreenColumns];
    bool changed = false, wide = false;
    for (int column = 0; column < columns; ++column) {
        wanted[column] = glyphToShow(screen, row, column, columns);
        const Cell& cell = screen.cells[row][column];
        const Cell& old = shown[row][column];
        same[column] = shownValid && old.character == cell.character && old.attribute == cell.attribute &&
                       sameGlyph(shownHostGlyph[row][column], wanted[column]) &&
                       (column != cursorColumn || sentAttribute[row][column] == cell.attribute);
        changed = changed || !same[column];
        wide = wide || isWide(wanted[column]) || isWide(shownHostGlyph[row][column]);
    }
    if (!changed) return;
    for (int column = 0; column < columns; ++column) {
        const Cell& cell = screen.cells[row][column];
        if ((wide || !same[column]) && wanted[column].cells != GlyphCells::RightOfTwo) {
            uint8_t attribute = cell.attribute;
            if (column != cursorColumn && *lastSent >= 0 && isBlank(cell, wanted[column]) &&
                blanksLookAlike(static_cast<uint8_t>(*lastSent), attribute))
                attribute = static_cast<uint8_t>(*lastSent);
            drawCell(row, column, cell.character, attribute, wanted[column]);
            sentAttribute[row][column] = attribute;
            *lastSent = attribute;
        }
        shown[row][column] = cell;
        shownHostGlyph[row][column] = wanted[column];
    }
}

// Keys are read byte by byte by the program itself: nothing of the input
// may be translated, and Ctrl+C, Ctrl+S and Ctrl+Z are keys like others.
void setKeyModes() {
    raw();
    noecho();
    nonl();
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        makeRaw(&modes);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    def_prog_mode();
}

}  // namespace

bool openPresenter(bool colour, bool unicode) {
    terminal = newterm(nullptr, stdout, stdin);
    // A terminal without a description here still understands the basics.
    if (!terminal) terminal = newterm("vt100", stdout, stdin);
    if (!terminal) return false;
    set_term(terminal);
    // Until its first endwin curses writes out every cursor move on its own
    // (some thirty writes a screen); after one, each refresh is one write.
    // Nothing has been shown yet: the alternate screen it has just asked
    // for is left in the same write, and the first paint enters it again.
    endwin();
    unicodeGlyphs = unicode;
    setKeyModes();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    typeahead(-1);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    startColours(colour);
    shownValid = false;
    cursorShown = -1;
    return true;
}

void resumePresenter() {
    reset_prog_mode();
    shownValid = false;
    cursorShown = -1;
}

void suspendPresenter() {
    curs_set(1);
    endwin();
}

void resizePresenter(int width, int height) {
    if (width != COLS || height != LINES) resizeterm(height, width);
    shownValid = false;
}

void paintScreen(const Screen& screen, bool whole) {
    if (whole) shownValid = false;
    if (!shownValid) clearok(curscr, TRUE);
    int rows = LINES < ScreenRows ? LINES : ScreenRows;
    int columns = COLS < ScreenColumns ? COLS : ScreenColumns;

    // Bit 5 of the start line (0x2000) makes the cursor invisible.
    bool visible = (screen.cursorShape & 0x2000) == 0;
    int cursorRow = screen.winTop + screen.cursorY - 2;
    int cursorColumn = screen.winLeft + screen.cursorX - 2;
    if (cursorRow >= rows) cursorRow = rows - 1;
    if (cursorColumn >= columns) cursorColumn = columns - 1;
    if (cursorRow < 0) cursorRow = 0;
    if (cursorColumn < 0) cursorColumn = 0;

    int lastSent = -1;
    for (int row = 0; row < rows; ++row)
        paintRow(screen, row, columns, visible && row == cursorRow ? cursorColumn : -1, &lastSent);
    // A smaller terminal shows only part: the rest is painted when it grows,
    // as every resize paints the whole screen.
    shownValid = true;

    if (cursorShown != (visible ? 1 : 0)) {
        cursorShown = visible ? 1 : 0;
        curs_set(cursorShown);
    }
    move(cursorRow, cursorColumn);
    refresh();
}

void presenterBeep() { beep(); }
