#include "platform/posix/terminal/presenter.h"

#include <unistd.h>

#include <cstdio>

#include "platform/posix/terminal/wide_curses.h"

#include "platform/posix/terminal/colours.h"
#include "platform/posix/cp437.h"
#include "platform/posix/terminal/raw_modes.h"

namespace {

SCREEN* terminal;
bool unicodeGlyphs;
// What the terminal shows, as far as curses has been told.
Cell shown[ScreenRows][ScreenColumns];
char32_t shownHostGlyph[ScreenRows][ScreenColumns];
bool shownValid;

void drawCell(int row, int column, Cell cell, char32_t hostGlyph) {
    CellLook look = lookOf(cell.attribute);
    wchar_t text[2] = {hostGlyph != 0     ? static_cast<wchar_t>(hostGlyph)
                       : unicodeGlyphs ? static_cast<wchar_t>(cp437Glyph(cell.character))
                                       : static_cast<wchar_t>(cp437AsciiStandIn(cell.character)),
                       0};
    cchar_t glyph;
    setcchar(&glyph, text, look.attributes, look.pair, nullptr);
    mvadd_wch(row, column, &glyph);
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
    unicodeGlyphs = unicode;
    setKeyModes();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    typeahead(-1);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    startColours(colour);
    shownValid = false;
    return true;
}

void resumePresenter() {
    reset_prog_mode();
    shownValid = false;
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
    if (whole) {
        clearok(curscr, TRUE);
        shownValid = false;
    }
    int rows = LINES < ScreenRows ? LINES : ScreenRows;
    int columns = COLS < ScreenColumns ? COLS : ScreenColumns;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            Cell cell = screen.cells[row][column];
            char32_t hostGlyph = unicodeGlyphs ? hostGlyphShown(cell, screen.hostGlyphs[row][column]) : 0;
            Cell& old = shown[row][column];
            if (shownValid && old.character == cell.character && old.attribute == cell.attribute &&
                shownHostGlyph[row][column] == hostGlyph)
                continue;
            drawCell(row, column, cell, hostGlyph);
            old = cell;
            shownHostGlyph[row][column] = hostGlyph;
        }
    // A smaller terminal shows only part: the rest is painted when it grows,
    // as every resize paints the whole screen.
    shownValid = true;

    // Bit 5 of the start line (0x2000) makes the cursor invisible.
    bool visible = (screen.cursorShape & 0x2000) == 0;
    int cursorRow = screen.winTop + screen.cursorY - 2;
    int cursorColumn = screen.winLeft + screen.cursorX - 2;
    if (cursorRow >= rows) cursorRow = rows - 1;
    if (cursorColumn >= columns) cursorColumn = columns - 1;
    if (cursorRow < 0) cursorRow = 0;
    if (cursorColumn < 0) cursorColumn = 0;
    curs_set(visible ? 1 : 0);
    move(cursorRow, cursorColumn);
    refresh();
}

void presenterBeep() { beep(); }
