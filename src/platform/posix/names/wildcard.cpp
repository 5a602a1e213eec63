/*
 * Turns search text into a blank-padded 8 + 3 pattern and compares it with names byte by byte.
 * expandPattern splits the text at its points, and fillField upper-cases each part and spreads '*'
 * into '?', so patternMatches has only '?' to treat specially. Names must come to it padded and
 * upper-cased in the same way.
 */
#include "platform/posix/names/wildcard.h"

#include <cstring>

namespace {

constexpr size_t NameLength = 8;
constexpr size_t ExtensionLength = 3;

void fillField(const char* from, size_t length, char* field, size_t width) {
    // A '*' past the field's width is never seen: ABCDEFGH* becomes the plain name ABCDEFGH.
    for (size_t i = 0; i < length && i < width; ++i) {
        if (from[i] == '*') {
            std::memset(field + i, '?', width - i);
            return;
        }
        field[i] = static_cast<char>(dosUpper(static_cast<uint8_t>(from[i])));
    }
}

}  // namespace

bool hasWildcards(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '*' || text[i] == '?') return true;
    return false;
}

bool namesOneEntry(const char* text, size_t length) {
    if ((length == 1 && text[0] == '.') || (length == 2 && text[0] == '.' && text[1] == '.')) return true;
    Alias alias;
    return !hasWildcards(text, length) && aliasFromDosName(text, length, &alias);
}

Alias dotEntryAlias(bool parent) {
    Alias alias;
    std::memset(alias.text, ' ', sizeof alias.text);
    alias.text[0] = '.';
    if (parent) alias.text[1] = '.';
    return alias;
}

Alias expandPattern(const char* pattern, size_t length) {
    // Split at its point, "." would give eleven blanks and miss the dot entry.
    if (length == 1 && pattern[0] == '.') return dotEntryAlias(false);
    if (length == 2 && pattern[0] == '.' && pattern[1] == '.') return dotEntryAlias(true);
    Alias expanded;
    std::memset(expanded.text, ' ', sizeof expanded.text);
    const char* dot = static_cast<const char*>(std::memchr(pattern, '.', length));
    size_t nameLength = dot ? static_cast<size_t>(dot - pattern) : length;
    fillField(pattern, nameLength, expanded.text, NameLength);
    if (dot) {
        const char* extension = dot + 1;
        size_t extensionLength = length - nameLength - 1;
        const char* nextDot = static_cast<const char*>(std::memchr(extension, '.', extensionLength));
        // For A.B.C the rest after the first point is three long and is cut to one, B.
        if (nextDot) extensionLength = static_cast<size_t>(nextDot - extension);
        fillField(extension, extensionLength, expanded.text + NameLength, ExtensionLength);
    }
    return expanded;
}

bool patternMatches(const Alias& pattern, const Alias& name) {
    for (size_t i = 0; i < sizeof pattern.text; ++i)
        if (pattern.text[i] != '?' && pattern.text[i] != name.text[i]) return false;
    return true;
}
