// Words for the interpreter's command line. A host name may hold any byte
// (blanks, quotes, $, backquotes, ;, newlines), so a word goes in single
// quotes, where the shell takes every character as it is. The line is held
// in code page 437 and handed to the host in UTF-8 (runCommandLine), so a
// character goes in as its code page 437 byte where that byte comes back as
// the very same UTF-8; any other bytes (characters code page 437 lacks, bytes
// that are no UTF-8) are made by printf in octal, so that the word still
// names the file byte for byte.
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "platform/posix/names/names.h"

namespace {

// The code page 437 byte of the host character at `text`, when it gives back
// exactly these bytes; 0 otherwise. `used` is the length of the character.
uint8_t faithfulByte(const char* text, size_t length, size_t* used) {
    uint8_t c = cp437FromUtf8(text, length, used);
    if (c == 0) return 0;
    char again[3];
    size_t againLength = utf8FromCp437(c, again);
    return againLength == *used && std::memcmp(again, text, *used) == 0 ? c : 0;
}

void appendOctal(std::string& word, uint8_t byte) {
    char escape[5] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + (byte >> 3 & 7)),
                      static_cast<char>('0' + (byte & 7)), '\0'};
    word += escape;
}

// Host bytes, quoted as one word.
std::string quotedHostText(const char* text, size_t length) {
    std::string word = "'";
    for (size_t at = 0; at < length;) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            if (byte == '\'')
                word += "'\\''";
            else
                word += static_cast<char>(byte);
            ++at;
            continue;
        }
        size_t used;
        uint8_t c = faithfulByte(text + at, length - at, &used);
        if (c != 0) {
            word += static_cast<char>(c);
            at += used;
            continue;
        }
        // Leave the quotes for the run of bytes the line cannot carry. None
        // of them is a newline, which command substitution would drop.
        word += "'\"$(printf '";
        while (at < length && static_cast<uint8_t>(text[at]) >= 0x80 &&
               faithfulByte(text + at, length - at, &used) == 0) {
            for (size_t i = 0; i < used; ++i) appendOctal(word, static_cast<uint8_t>(text[at + i]));
            at += used;
        }
        word += "')\"'";
    }
    word += '\'';
    return word;
}

int give(const std::string& word, char* buffer, size_t size) {
    if (word.size() >= size) return -1;
    std::memcpy(buffer, word.c_str(), word.size() + 1);
    return 0;
}

}  // namespace

int shellWordOfPath(const char* dosPath, char* buffer, size_t size) {
    std::string hostPath;
    if (!hostPathOf(dosPath, hostPath)) return -1;
    return give(quotedHostText(hostPath.data(), hostPath.size()), buffer, size);
}

int shellWordOfName(const char* name, char* buffer, size_t size, bool* leadingDash) {
    *leadingDash = false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return shellWordOfText(name, buffer, size);
    ResolvedPath resolved;
    if (std::strpbrk(name, "\\/:") != nullptr || resolvePath(name, &resolved) != 0 || !resolved.exists) return -1;
    const char* hostName = lastHostPart(resolved.host);
    *leadingDash = hostName[0] == '-';
    return give(quotedHostText(hostName, std::strlen(hostName)), buffer, size);
}

int shellWordOfText(const char* text, char* buffer, size_t size) {
    std::string word = "'";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\'')
            word += "'\\''";
        else
            word += *c;
    }
    word += '\'';
    return give(word, buffer, size);
}
