/*
 * Builds the line for the host's interpreter in one pass over the command: the first word is
 * copied, then plain characters and substitutions go in turn through one LineBuilder. Two lengths
 * run side by side, the real one in the builder and the composed one in ExpandedLine, and either
 * can make the line too long.
 */
#include "launcher/expansion.h"

#include <cstring>

#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "platform/platform.h"

namespace {

constexpr size_t ExpansionEnd = 200;

bool isSubstitution(const char* at) { return at[0] == '%' && at[1] >= 'A' && at[1] <= 'E'; }

// Where the expansion proper begins: past the first word.
size_t firstWordLength(const char* command) {
    const char* blank = std::strchr(command, ' ');
    return blank != nullptr ? static_cast<size_t>(blank - command) : std::strlen(command);
}

// Once one piece does not fit, full stays set and later pieces are refused too, so the text never
// has a gap in the middle.
struct LineBuilder {
    ExpandedLine* line;
    size_t length;
    bool full;

    void append(const char* text, size_t count) {
        // The >= keeps a byte for the terminator: 8190 + 1 fits, 8191 + 1 does not.
        if (full || length + count >= CommandLineSize) {
            full = true;
            return;
        }
        std::memcpy(line->text + length, text, count);
        length += count;
        line->text[length] = '\0';
    }
};

// Appends the host word of a substitution; the length of the text it stands
// for in `composed`.
bool substitute(char letter, const char* selectedName, const char* parameters, LineBuilder& builder,
                size_t* composed) {
    char word[CommandLineSize];
    const char* shown;
    int made = 0;
    switch (letter) {
    case 'A':
        shown = directory.currentPath;
        made = shellWordOfPath(shown, word, CommandLineSize);
        break;
    case 'B': {
        if (selectedName == nullptr) return false;
        shown = selectedName;
        bool leadingDash;
        made = shellWordOfName(shown, word, CommandLineSize, &leadingDash);
        // A name a command would take for an option goes in as a path in
        // the current directory, which none takes for one.
        if (made == 0 && leadingDash) builder.append("./", 2);
        break;
    }
    case 'C':
        shown = directory.fileMask;
        made = shellWordOfText(shown, word, CommandLineSize);
        break;
    case 'D':
        shown = directory.startPath;
        made = shellWordOfPath(shown, word, CommandLineSize);
        break;
    // Only E is left here, as isSubstitution lets through nothing but A to E.
    default:
        shown = parameters;
        copyText(word, CommandLineSize, parameters);
        break;
    }
    if (made != 0) return false;
    builder.append(word, std::strlen(word));
    *composed = std::strlen(shown);
    return true;
}

}  // namespace

Expansion expandCommand(const char* command, const char* selectedName, const char* parameters,
                        ExpandedLine* line) {
    LineBuilder builder{line, 0, false};
    line->text[0] = '\0';
    size_t at = firstWordLength(command);
    builder.append(command, at);
    line->composedLength = at;
    // The limit is tested before each step, so one substitution can carry the count well past it:
    // 199 and a path of 60 give 259, and the loop ends.
    while (line->composedLength <= ExpansionEnd && command[at] != '\0') {
        if (isSubstitution(command + at)) {
            size_t composed;
            if (!substitute(command[at + 1], selectedName, parameters, builder, &composed)) return Expansion::NoWord;
            line->composedLength += composed;
            at += 2;
        } else {
            builder.append(command + at, 1);
            line->composedLength += 1;
            at += 1;
        }
    }
    // Quoting can fill the buffer while the composed count is still small, hence both tests.
    if (builder.full || line->composedLength > CommandLineMost) return Expansion::TooLong;
    return Expansion::Ready;
}

// Skips the first word as expandCommand does: "%B x" gives false, "x %B" true.
bool namesSelectedEntry(const char* command) {
    for (const char* at = command + firstWordLength(command); *at != '\0'; ++at) {
        if (!isSubstitution(at)) continue;
        if (at[1] == 'B') return true;
        ++at;
    }
    return false;
}
