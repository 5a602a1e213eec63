// screenshot OUTPUT.svg: the picture of jox for the README, taken from the
// program itself. It makes a demo folder, runs jox in it on the headless
// console, moves the bar a few rows, and draws the 80 x 25 cells it finds as
// an SVG: the 16 colours of the colour text screen (6 is brown), the glyph of
// code page 437 for every byte, and the blink bit as the terminal shows it,
// a background of 0 to 7 under blinking text.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/posix/names/names.h"
#include "support/run_jox.h"

namespace fs = std::filesystem;

namespace {

constexpr int Columns = 80, Rows = 25;
constexpr int CellWidth = 9, CellHeight = 18;
constexpr int Blink = 0x80;

const char* const Palette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                 "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                 "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

struct Cells {
    uint8_t character[Rows][Columns];
    uint8_t attribute[Rows][Columns];
};

// The demo: what a Linux user's project folder holds, with one entry of
// each colour.
struct DemoEntry {
    const char* name;  // a name ending in '/' is a folder
    uint64_t size;
    const char* dosAttrib;  // the attribute record, or nullptr for none
    bool readOnly;
    int year, month, day, hour, minute;
};

const DemoEntry Demo[] = {
    {"docs/", 0, nullptr, false, 2025, 3, 2, 9, 14},
    {"src/", 0, nullptr, false, 2025, 6, 11, 17, 40},
    {"tests/", 0, nullptr, false, 2025, 6, 11, 17, 42},
    {".gitignore", 38, nullptr, false, 2025, 1, 20, 10, 5},
    {"CMakeLists.txt", 2871, nullptr, false, 2025, 6, 10, 22, 31},
    {"Makefile", 1462, nullptr, false, 2025, 6, 10, 22, 33},
    {"README.md", 5230, nullptr, false, 2025, 6, 11, 8, 2},
    {"LICENSE", 1071, nullptr, true, 2024, 11, 5, 12, 0},
    {"jox15.cfg", 2448, nullptr, false, 2025, 5, 30, 19, 45},
    {"notes.txt", 912, "0x22", false, 2025, 6, 9, 23, 58},
    {"build.sh", 317, nullptr, false, 2025, 4, 18, 16, 20},
    {"boot.img", 1474560, "0x24", false, 2024, 8, 1, 7, 30},
    {"release-1.5.tar.gz", 183204, nullptr, true, 2025, 6, 1, 14, 12},
    {"photo.jpg", 2340718, nullptr, false, 2025, 2, 14, 18, 9},
    {"CHANGELOG.md", 8190, nullptr, false, 2025, 6, 11, 8, 0},
    {"AUTHORS", 214, nullptr, false, 2024, 9, 3, 11, 26},
    {"deploy.py", 4406, nullptr, false, 2025, 5, 21, 15, 3},
    {"data.csv", 61877, nullptr, false, 2025, 6, 7, 9, 51},
    {"logo.svg", 3362, nullptr, false, 2025, 3, 15, 20, 17},
    {"todo.txt", 127, nullptr, false, 2025, 6, 11, 17, 44},
};

// The drive's root, which ".." shows.
const DemoEntry Parent = {"..", 0, nullptr, false, 2025, 6, 11, 17, 45};

void setTime(const fs::path& path, const DemoEntry& entry) {
    std::tm local{};
    local.tm_year = entry.year - 1900;
    local.tm_mon = entry.month - 1;
    local.tm_mday = entry.day;
    local.tm_hour = entry.hour;
    local.tm_min = entry.minute;
    local.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The folder lists its entries in the order they were made, told apart by
// birth times of a few milliseconds' grain.
void makeDemo(const fs::path& folder) {
    fs::create_directories(folder);
    for (const DemoEntry& entry : Demo) {
        std::string name = entry.name;
        fs::path path = folder / name;
        if (name.back() == '/') {
            fs::create_directory(path);
        } else {
            std::ofstream(path, std::ios::binary).close();
            fs::resize_file(path, entry.size);
        }
        if (entry.dosAttrib != nullptr)
            setxattr(path.c_str(), "user.DOSATTRIB", entry.dosAttrib, std::strlen(entry.dosAttrib), 0);
        // Modes of their own, whatever the umask: jox passes over a jox15.cfg
        // that others can write, and would ask for another.
        fs::permissions(path, name.back() == '/' ? fs::perms(0755)
                              : entry.readOnly   ? fs::perms(0444)
                                                 : fs::perms(0644));
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    for (const DemoEntry& entry : Demo) setTime(folder / entry.name, entry);
    setTime(folder.parent_path(), Parent);
}

void captureScreen(Cells* cells) {
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            cells->character[row][column] = headless::cellChar(column + 1, row + 1);
            cells->attribute[row][column] = headless::cellAttribute(column + 1, row + 1);
        }
}

// jox in `folder`, drive C being its parent, with the bar moved down to
// README.MD; the screen as it then stands. False when jox did not get that far.
bool runJoxIn(const fs::path& folder, Cells* cells) {
    setenv("JOX_DRIVES", ("C=" + folder.parent_path().string()).c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // Nothing of the user's own: no last-directory file written, the
    // standard memory budget.
    unsetenv("JOX_LASTDIR");
    unsetenv("JOX_HEAP");
    if (chdir(folder.c_str()) != 0) return false;
    headless::reset();
    for (int down = 0; down < 7; ++down) headless::pushKey(keys::Down);
    bool captured = false;
    headless::pushCheck([&] {
        captureScreen(cells);
        captured = true;
    });
    headless::pushKey(keys::Escape);
    const char* argv[] = {"jox", nullptr};
    int code = headless::runJox(1, argv);
    return code == 0 && captured;
}

std::string glyphText(uint8_t byte) {
    switch (byte) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    }
    char32_t glyph = byte == 0 ? U' ' : cp437Glyph(byte);
    char utf8[4];
    return std::string(utf8, encodeUtf8(glyph, utf8));
}

bool blank(uint8_t byte) { return byte == 0 || byte == ' ' || byte == 0xFF; }

// One rectangle for each run of a background in a row, and one line of text
// for each run of a foreground, blanks taking the colour of the run they
// stand in: a few hundred elements for a whole screen.
std::string svgOf(const Cells& cells) {
    std::ostringstream svg;
    int width = Columns * CellWidth, height = Rows * CellHeight;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"DejaVu Sans Mono,Menlo,Consolas,"
        << "monospace\" font-size=\"15\" xml:space=\"preserve\">\n"
        << "<style>.k{animation:k 1.07s steps(1) infinite}@keyframes k{50%{opacity:0}}</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << Palette[0] << "\"/>\n";
    for (int row = 0; row < Rows; ++row) {
        for (int start = 0; start < Columns;) {
            int background = cells.attribute[row][start] >> 4 & 7;
            int end = start + 1;
            while (end < Columns && (cells.attribute[row][end] >> 4 & 7) == background) ++end;
            if (background != 0)
                svg << "<rect x=\"" << start * CellWidth << "\" y=\"" << row * CellHeight << "\" width=\""
                    << (end - start) * CellWidth << "\" height=\"" << CellHeight << "\" fill=\""
                    << Palette[background] << "\"/>\n";
            start = end;
        }
    }
    for (int row = 0; row < Rows; ++row) {
        for (int start = 0; start < Columns;) {
            if (blank(cells.character[row][start])) {
                ++start;
                continue;
            }
            uint8_t attribute = cells.attribute[row][start];
            int foreground = attribute & 0x0F;
            bool blinking = (attribute & Blink) != 0;
            int end = start + 1, last = start;
            for (; end < Columns; ++end) {
                uint8_t next = cells.attribute[row][end];
                if (blank(cells.character[row][end])) continue;
                if ((next & 0x0F) != foreground || ((next & Blink) != 0) != blinking) break;
                last = end;
            }
            std::string text;
            for (int column = start; column <= last; ++column)
                text += glyphText(cells.character[row][column]);
            svg << "<text x=\"" << start * CellWidth << "\" y=\"" << row * CellHeight + 14
                << "\" textLength=\"" << (last - start + 1) * CellWidth << "\" fill=\"" << Palette[foreground]
                << '"' << (blinking ? " class=\"k\"" : "") << '>' << text << "</text>\n";
            start = last + 1;
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot OUTPUT.svg\n");
        return 2;
    }
    std::string output = fs::absolute(argv[1]).string();
    fs::path base = fs::temp_directory_path() / "jox-screenshot-XXXXXX";
    std::string pattern = base.string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("screenshot: a demo folder");
        return 1;
    }
    fs::path demo = fs::path(pattern) / "jox";
    fs::path before = fs::current_path();
    static Cells cells;
    bool taken = false;
    try {
        makeDemo(demo);
        taken = runJoxIn(demo, &cells);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshot: %s\n", error.what());
    }
    fs::current_path(before);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    if (!taken) {
        std::fprintf(stderr, "screenshot: jox did not show its listing\n%s", headless::screenText().c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << svgOf(cells);
    out.close();
    if (!out) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
