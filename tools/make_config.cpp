// make_config TEXT OUTPUT: writes the configuration file jox reads, the 36
// command slots of 68 bytes, from a text that people can read and review.
//
// One line a command key, blank lines and lines that begin with '#' aside:
//     KEY  ASK  PAUSE  COMMAND
// KEY is Space, one of the letters B F I J L O Q S U V W Y Z, F1 to F12 or a
// digit; ASK and PAUSE are y or n; COMMAND is the rest of the line, at most
// 65 characters of printable ASCII. Keys not named get an empty slot, as a
// table never edited holds it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int Slots = 36;
constexpr int SlotSize = 68;
constexpr int TextSize = 66;
constexpr int AskByte = 66;
constexpr int PauseByte = 67;

// The keys in the order of their slots.
const char* const SlotKeys[Slots] = {"Space", "B",  "F",  "I",  "J",  "L",   "O",   "Q",   "S",
                                     "U",     "V",  "W",  "Y",  "Z",  "F1",  "F2",  "F3",  "F4",
                                     "F5",    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "1",
                                     "2",     "3",  "4",  "5",  "6",  "7",   "8",   "9",   "0"};

int slotOfKey(const std::string& key) {
    for (int slot = 0; slot < Slots; ++slot)
        if (key == SlotKeys[slot]) return slot;
    return -1;
}

bool isFlag(const std::string& flag) { return flag == "y" || flag == "n"; }

bool printableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

int fail(const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_config TEXT OUTPUT\n");
        return 2;
    }
    const char* textFile = argv[1];
    std::ifstream in(textFile);
    if (!in) return fail(textFile, 0, "cannot read it");

    unsigned char table[Slots * SlotSize] = {};
    bool named[Slots] = {};
    for (int slot = 0; slot < Slots; ++slot) {
        table[slot * SlotSize + AskByte] = 'n';
        table[slot * SlotSize + PauseByte] = 'y';
    }

    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string key, ask, pause;
        if (!(fields >> key) || key[0] == '#') continue;
        if (!(fields >> ask >> pause)) return fail(textFile, number, "a key needs ASK, PAUSE and a command");
        std::string command;
        std::getline(fields >> std::ws, command);
        command.erase(command.find_last_not_of(" \t\r") + 1);

        int slot = slotOfKey(key);
        if (slot < 0) return fail(textFile, number, "no command key is called " + key);
        if (named[slot]) return fail(textFile, number, key + " has a command already");
        if (!isFlag(ask) || !isFlag(pause)) return fail(textFile, number, "ASK and PAUSE are y or n");
        if (command.empty()) return fail(textFile, number, "no command for " + key);
        if (command.size() > TextSize - 1)
            return fail(textFile, number,
                        "the command has " + std::to_string(command.size()) + " characters; a slot holds 65");
        if (!printableAscii(command)) return fail(textFile, number, "a command is printable ASCII");

        named[slot] = true;
        unsigned char* record = table + slot * SlotSize;
        std::memcpy(record, command.data(), command.size());
        record[AskByte] = static_cast<unsigned char>(ask[0]);
        record[PauseByte] = static_cast<unsigned char>(pause[0]);
    }
    if (in.bad()) return fail(textFile, 0, "cannot read it");

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table), sizeof table);
    out.close();
    if (!out) {
        std::remove(argv[2]);
        return fail(argv[2], 0, "cannot write it");
    }
    return 0;
}
