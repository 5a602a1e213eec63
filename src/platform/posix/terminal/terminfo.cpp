#include "platform/posix/terminal/terminfo.h"

#include <unistd.h>

#include "platform/posix/terminal/wide_curses.h"
#include <term.h>

int describedColourCount() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return -1;
    int count = tigetnum("colors");
    del_curterm(cur_term);
    return count < 0 ? 0 : count;
}

int screenRestoreBytes(char* out, int size) {
    int length = 0;
    static const char* const capabilities[] = {"sgr0", "cnorm", "rmcup"};
    for (const char* name : capabilities) {
        const char* text = tigetstr(name);
        if (text == nullptr || text == reinterpret_cast<const char*>(-1)) continue;
        for (const char* p = text; *p; ++p) {
            // Padding ("$<5>") is for curses's timing, not for the terminal.
            if (p[0] == '$' && p[1] == '<') {
                while (*p && *p != '>') ++p;
                if (!*p) break;
                continue;
            }
            if (length < size) out[length++] = *p;
        }
    }
    return length;
}
