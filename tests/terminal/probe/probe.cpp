// The terminal device on its own, for the terminal tests: a pattern of every
// colour and every glyph, each key shown as its code, the terminal handed
// back and taken again, and ways to die for the tests of the restoring.
//
//   term_probe              Escape leaves; 'v' shows the cursor in a window,
//                           'g' gives the terminal back until the next key,
//                           'r' gives it to a child that sleeps 20 seconds,
//                           't' reads a line of text up to Enter and shows it,
//                           'w' and 'W' wait for a key until 1 or 60 seconds on,
//                           'e' leaves with code 1 and a line left on screen
//   term_probe crash KIND   the same, and 'c' crashes: segv, abrt or exit
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

int keysSeen;

void drawPattern() {
    setWindow(1, 1, 80, 25);
    setAttribute(0x07);
    clearWindow();
    writeText("term_probe: keys show their codes; Escape leaves");
    // Background 0-7 down, foreground 0-15 across, each cell naming its
    // attribute in hexadecimal.
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            gotoXY(1 + foreground * 2, 3 + background);
            setAttribute(static_cast<uint8_t>(background << 4 | foreground));
            writeFormatted("%X%X", background, foreground);
        }
    gotoXY(1, 11);
    setAttribute(0x8E);
    writeText("BLINK");
    setAttribute(0xF1);
    writeText("blink");
    // Every byte as a glyph, 32 a row: cells set directly, so that the
    // control codes show their glyphs instead of acting.
    uint8_t cells[256 * 2];
    for (int byte = 0; byte < 256; ++byte) {
        cells[byte * 2] = static_cast<uint8_t>(byte);
        cells[byte * 2 + 1] = 0x07;
    }
    restoreRect(1, 13, 32, 20, cells);
    setCursorShape(0x2000);
}

void showKey(uint16_t key) {
    setWindow(1, 1, 80, 25);
    setCursorShape(0x2000);
    setAttribute(0x07);
    gotoXY(1, 23);
    writeFormatted("key %d: %04X", ++keysSeen, key);
    clearToEol();
}

void crash(const char* kind) {
    if (std::strcmp(kind, "segv") == 0) {
        // A real fault: a write to a page that may not be written.
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile char*>(page) = 1;
    }
    if (std::strcmp(kind, "abrt") == 0) std::abort();
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const char* crashKind = argc > 2 && std::strcmp(argv[1], "crash") == 0 ? argv[2] : nullptr;
    platformStart(terminalDevice);
    writeLine("term_probe starting");
    drawPattern();
    for (;;) {
        uint16_t key = readKey();
        showKey(key);
        if (key == 0x011B) break;
        char ascii = static_cast<char>(key & 0xFF);
        if (ascii == 'c' && crashKind) crash(crashKind);
        if (ascii == 'e') {
            writeLine("left on screen");
            exitProgram(1);
        }
        if (ascii == 'v') {
            setWindow(41, 3, 80, 10);
            gotoXY(5, 2);
            setCursorShape(0x0607);
        }
        if (ascii == 'w' || ascii == 'W') {
            uint32_t before = clockSeconds();
            waitForKeyUntil(before + (ascii == 'w' ? 1 : 60));
            gotoXY(1, 24);
            writeFormatted("waited %u", clockSeconds() - before);
            clearToEol();
        }
        if (ascii == 't') {
            char text[81] = {};
            size_t length = 0;
            for (uint8_t c = readTextChar(); c != '\r'; c = readTextChar()) {
                if (c == 0)
                    readTextChar();  // the scan code of an extended key
                else if (length < sizeof text - 1)
                    text[length++] = static_cast<char>(c);
            }
            gotoXY(1, 24);
            writeFormatted("text: %s", text);
            clearToEol();
        }
        if (ascii == 'r') {
            setVideoMode(3);
            writeLine("child running");
            runCommandLine("sleep 20");
            setVideoMode(3);
            drawPattern();
        }
        if (ascii == 'g') {
            setVideoMode(3);
            writeLine("given back: press a key");
            uint16_t next = readKey();
            setVideoMode(3);
            drawPattern();
            showKey(next);
        }
    }
    exitProgram(0);
}
