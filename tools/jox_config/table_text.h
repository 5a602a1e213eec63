// The command table of jox15.cfg as a text people can read, review and keep
// under version control, one command key a line:
//     KEY  ASK  PAUSE  COMMAND
// KEY is Space, one of the letters B F I J L O Q S U V W Y Z, F1 to F12 or a
// digit; ASK and PAUSE are y or n; COMMAND is the rest of the line. Blank
// lines and lines that begin with '#' are aside, and keys not named get an
// empty slot, as a table never edited holds it.
//
// COMMAND is printable ASCII; any other byte is written \xNN (two hex
// digits), a backslash \\, and a blank that begins or ends the command \x20
// (the line's own blanks around it are not part of it). \x00 ends the text
// as its terminator does in the slot: what follows it is what the slot holds
// after the end (leftovers of typing in jox's editor), and a command of \x00
// alone is an empty slot with flags of its own.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/command_table.h"

struct TextProblem {
    int line = 0;
    std::string message;
};

// Reads the text into `table` (CommandTableSize bytes). false at the first
// line it cannot take, with that line's number and the reason.
bool tableFromText(std::istream& text, uint8_t* table, TextProblem* problem);

// Writes the slots of `table` that differ from an empty one. What the text
// cannot carry (a flag other than y or n, a text with no end in its slot) is
// written as jox reads it, and said in `lost`, a line each.
void tableToText(const uint8_t* table, std::ostream& text, std::vector<std::string>* lost);
