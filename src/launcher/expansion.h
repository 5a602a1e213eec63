// The substitutions of a command text: %A the current path, %B the selected
// entry, %C the mask, %D the start-up directory, %E the parameters typed for
// this run. The first word is taken as it stands.
//
// The interpreter is the host's: %A, %B, %D and %C reach it as host paths,
// names and text, each quoted as one word, so that no name can run anything
// (and a name that begins with '-' as ./NAME, which no command takes for an
// option); %E goes in as typed, for the user means it for the interpreter. The
// lengths the design sets (the expansion ends once the line passes 200
// characters, the interpreter takes 123) count the line as the user
// composed it, each substitution by the text the listing shows for it, not
// by the longer host words it becomes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t CommandLineSize = 8192;  // the host words of a line at its longest, and more

enum class Expansion : uint8_t {
    Ready,
    TooLong,  // more than the interpreter takes, or than the line can hold
    NoWord,   // a substitution that names nothing on the host
};

struct ExpandedLine {
    char text[CommandLineSize];
    size_t composedLength;  // each substitution counted by its own text
};

// `selectedName` is nullptr when nothing is listed (see namesSelectedEntry).
Expansion expandCommand(const char* command, const char* selectedName, const char* parameters,
                        ExpandedLine* line);
// Whether the expansion of the command would substitute %B.
bool namesSelectedEntry(const char* command);
