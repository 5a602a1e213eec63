/*
 * Looks up what the terminal can do in the terminfo database and gathers control sequences into
 * buffers the caller provides. describeTerminal loads a description, reads it and frees it again.
 * The other functions query whichever description is current, so one must be loaded before they
 * are called.
 */
#include "platform/posix/terminal/terminfo.h"

#include <unistd.h>

#include "platform/posix/terminal/wide_curses.h"
#include <term.h>

namespace {

// tigetstr gives null for an absent capability and -1 for a name that is no string capability.
bool present(const char* text) { return text != nullptr && text != reinterpret_cast<const char*>(-1) && *text; }

const char* capability(const char* name) {
    const char* text = tigetstr(name);
    return present(text) ? text : nullptr;
}

// Appends a capability's bytes; padding ("$<5>") is for curses's timing,
// not for the terminal.
void append(const char* text, char* out, int size, int* length) {
    if (text == nullptr) return;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            // Without its '>' the padding runs to the terminator, which the loop's ++p would step
            // over.
            if (!*p) break;
            continue;
        }
        if (*length < size) out[(*length)++] = *p;
    }
}

}  // namespace

DescribedTerminal describeTerminal() {
    DescribedTerminal described{false, true, 0};
    int error = 0;
    // Given an error pointer, setupterm returns on failure; with null it would print a message and
    // end the process.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return described;
    described.known = true;
    described.addressable = capability("cup") != nullptr;
    int count = tigetnum("colors");
    // tigetnum answers -1 or -2 where there is no such number.
    described.colours = count < 0 ? 0 : count;
    del_curterm(cur_term);
    return described;
}

bool hasAlternateScreen() { return capability("smcup") != nullptr && capability("rmcup") != nullptr; }

int pasteModeBytes(bool on, char* out, int size) {
    int length = 0;
    append(capability(on ? "BE" : "BD"), out, size, &length);
    return length;
}

int screenRestoreBytes(char* out, int size) {
    int length = 0;
    append(capability("sgr0"), out, size, &length);
    append(capability("cnorm"), out, size, &length);
    append(capability("BD"), out, size, &length);
    append(capability(hasAlternateScreen() ? "rmcup" : "clear"), out, size, &length);
    return length;
}

int clearScreenBytes(char* out, int size) {
    int length = 0;
    append(capability("clear"), out, size, &length);
    return length;
}

int eraseLinesAboveBytes(int count, char* out, int size) {
    const char* up = capability("cuu1");
    const char* erase = capability("ed");
    if (up == nullptr || erase == nullptr) return 0;
    int length = 0;
    append("\r", out, size, &length);
    for (int i = 0; i < count; ++i) append(up, out, size, &length);
    append(erase, out, size, &length);
    return length;
}
