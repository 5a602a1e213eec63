/*
 * Turns the text of the command table into its bytes and back, so that what one direction writes
 * the other can read. Reading starts from a table of empty slots, then splits each line into key,
 * flags and command, decodes the command and fills the slot, stopping at the first line it
 * refuses. Writing goes through the slots in order, leaves out those equal to an empty one, and
 * escapes the bytes that a line could not carry. Both directions share the key order, the flags of
 * an empty slot and the escape rules, so a change to one of these must suit both.
 */
#include "table_text.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The keys in the order of their slots.
const char* const SlotKeys[CommandSlots] = {"Space", "B",  "F",  "I",  "J",  "L",   "O",   "Q",   "S",
                                            "U",     "V",  "W",  "Y",  "Z",  "F1",  "F2",  "F3",  "F4",
                                            "F5",    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "1",
                                            "2",     "3",  "4",  "5",  "6",  "7",   "8",   "9",   "0"};

// The writer drops a slot with no text and these two flags, and the reader puts them back for a
// key that is not named. Other values here would change the meaning of texts already written.
constexpr uint8_t EmptyAsk = 'n';
constexpr uint8_t EmptyPause = 'y';

// The match is exact and heeds case: "F1" is found, "f1" gives -1.
int slotOfKey(const std::string& key) {
    for (int slot = 0; slot < CommandSlots; ++slot)
        if (key == SlotKeys[slot]) return slot;
    return -1;
}

bool isFlag(const std::string& flag) { return flag == "y" || flag == "n"; }

bool plainByte(unsigned char c) { return c >= 0x20 && c <= 0x7e; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a command stands for, or false with the reason.
bool decodeCommand(const std::string& command, std::string* bytes, std::string* why) {
    // A byte is appended for each plain character or whole escape. The bounds tests come first in
    // each condition, so an escape cut off by the end of the command is refused, not read past.
    for (size_t i = 0; i < command.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(command[i]);
        if (!plainByte(c)) {
            *why = "a command is printable ASCII; write other bytes as \\xNN";
            return false;
        }
        if (c != '\\') {
            bytes->push_back(static_cast<char>(c));
        } else if (i + 1 < command.size() && command[i + 1] == '\\') {
            bytes->push_back('\\');
            ++i;
        } else if (i + 3 < command.size() && command[i + 1] == 'x' && hexDigit(command[i + 2]) >= 0 &&
                   hexDigit(command[i + 3]) >= 0) {
            // For \x4A this is 4 * 16 + 10 = 74, the letter J. \x00 appends a real zero byte,
            // which std::string holds like any other.
            bytes->push_back(static_cast<char>(hexDigit(command[i + 2]) * 16 + hexDigit(command[i + 3])));
            // With the loop's own step this passes the four characters of the escape.
            i += 3;
        } else {
            *why = "a backslash begins \\\\ or \\xNN";
            return false;
        }
    }
    return true;
}

// The text of a slot as it stands on a line: up to its last byte that is
// not zero, escaped where plain text cannot show it.
std::string encodeCommand(const uint8_t* record, int length) {
    // The reader refuses a line without a command, so a slot with no text but flags of its own
    // needs something to stand there. This decodes to one zero byte, which leaves the slot's text
    // empty.
    if (length == 0) return "\\x00";
    std::string out;
    for (int i = 0; i < length; ++i) {
        unsigned char c = record[i];
        // The reader strips blanks around the command, so only the outermost ones need an escape:
        // " ls " becomes \x20ls\x20, while blanks further in stay as they are.
        bool edgeBlank = c == ' ' && (i == 0 || i == length - 1);
        if (c == '\\') {
            out += "\\\\";
        } else if (plainByte(c) && !edgeBlank) {
            out += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

char flagAsRead(const char* key, const char* name, uint8_t flag, std::vector<std::string>* lost) {
    if (flag == 'y' || flag == 'n') return static_cast<char>(flag);
    char message[96];
    std::snprintf(message, sizeof message, "%s: the %s byte is 0x%02X, not y or n; written as n (no)", key,
                  name, flag);
    lost->push_back(message);
    return 'n';
}

}  // namespace

bool tableFromText(std::istream& text, uint8_t* table, TextProblem* problem) {
    // A command fills only the start of its slot; the zeros set here end it and pad the rest.
    std::memset(table, 0, CommandTableSize);
    bool named[CommandSlots] = {};
    for (int slot = 0; slot < CommandSlots; ++slot) {
        table[slot * CommandSlotSize + SlotAskForArguments] = EmptyAsk;
        table[slot * CommandSlotSize + SlotPauseAfterReturn] = EmptyPause;
    }
    auto refuse = [&](int number, const std::string& message) {
        problem->line = number;
        problem->message = message;
        return false;
    };

    std::string line;
    // Blank lines and comments count too, so the number in a message is the one an editor shows.
    for (int number = 1; std::getline(text, line); ++number) {
        std::istringstream fields(line);
        std::string key, ask, pause;
        if (!(fields >> key) || key[0] == '#') continue;
        if (!(fields >> ask >> pause)) return refuse(number, "a key needs ASK, PAUSE and a command");
        std::string command;
        // When nothing follows PAUSE, the read fails and the command stays empty, to be refused
        // below.
        std::getline(fields >> std::ws, command);
        // The '\r' is that of a text with CRLF line ends. For a command of blanks alone the search
        // gives npos, and npos + 1 is 0, so all of it is erased. This runs before decoding, so a
        // final \x20 survives.
        command.erase(command.find_last_not_of(" \t\r") + 1);

        int slot = slotOfKey(key);
        if (slot < 0) return refuse(number, "no command key is called " + key);
        // Kept apart from the table, because a slot filled from \x00 may look just like one never
        // named.
        if (named[slot]) return refuse(number, key + " has a command already");
        if (!isFlag(ask) || !isFlag(pause)) return refuse(number, "ASK and PAUSE are y or n");
        if (command.empty()) return refuse(number, "no command for " + key);
        std::string bytes, why;
        if (!decodeCommand(command, &bytes, &why)) return refuse(number, why);
        // Counts up to the first zero byte, while bytes.size() counts everything: ls\x00old has a
        // length of 2 and a size of 6. The first is held to what a command may have, the second to
        // the room in the slot.
        size_t length = std::strlen(bytes.c_str());
        if (length > CommandTextLength)
            return refuse(number, "the command has " + std::to_string(length) + " characters; a slot holds " +
                                      std::to_string(CommandTextLength));
        if (bytes.size() > CommandTextSize)
            return refuse(number, "the command and what follows its end take " +
                                      std::to_string(bytes.size()) + " bytes; a slot holds " +
                                      std::to_string(CommandTextSize));

        named[slot] = true;
        uint8_t* record = table + slot * CommandSlotSize;
        std::memcpy(record, bytes.data(), bytes.size());
        record[SlotAskForArguments] = static_cast<uint8_t>(ask[0]);
        record[SlotPauseAfterReturn] = static_cast<uint8_t>(pause[0]);
    }
    // getline ends the loop on a read error as it does at the end of the text; without this test a
    // text read in part would pass as whole.
    if (text.bad()) return refuse(0, "cannot read it");
    return true;
}

void tableToText(const uint8_t* table, std::ostream& text, std::vector<std::string>* lost) {
    text << "# jox's command keys, one a line (man jox-config; jox-config build makes\n"
            "# jox15.cfg of it again).\n"
            "#\n"
            "#   KEY    ASK PAUSE  COMMAND\n\n";
    for (int slot = 0; slot < CommandSlots; ++slot) {
        const uint8_t* record = table + slot * CommandSlotSize;
        const char* key = SlotKeys[slot];
        // Searched from the back, not with strlen, to keep what stands after the terminator: "ls",
        // a zero, "old" and then zeros gives 6, not 2.
        int length = CommandTextSize;
        while (length > 0 && record[length - 1] == 0) --length;
        // A last byte that is not zero is not enough: with a zero earlier in the slot, the text
        // has an end and fits. Only a slot with no zero at all is cut, as the reader would refuse
        // its full length.
        if (length == CommandTextSize && std::memchr(record, 0, CommandTextSize) == nullptr) {
            lost->push_back(std::string(key) + ": the text has no end within its " +
                            std::to_string(CommandTextSize) + " bytes; written up to " +
                            std::to_string(CommandTextLength) + " characters");
            length = CommandTextLength;
        }
        uint8_t ask = record[SlotAskForArguments];
        uint8_t pause = record[SlotPauseAfterReturn];
        // An odd flag byte differs from these values, so its slot is written and the loss reported
        // even when it has no text.
        if (length == 0 && ask == EmptyAsk && pause == EmptyPause) continue;
        char askAsRead = flagAsRead(key, "ask", ask, lost);
        char pauseAsRead = flagAsRead(key, "pause", pause, lost);
        char head[32];
        std::snprintf(head, sizeof head, "%-9s%c   %c    ", key, askAsRead, pauseAsRead);
        text << head << encodeCommand(record, length) << '\n';
    }
}
