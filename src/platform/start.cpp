// The life of the process: the platform is started once and every way out
// gives the terminal back.
#include <cstdio>

#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/posix/drives.h"
#include "platform/posix/heap.h"

void platformStart() {
    deviceStart();
    startConsole();
    forgetPendingKey();
    if (startHeap() != 0) {
        // A budget for the tests of the memory paths: a typing error there
        // must not pass unnoticed as the default.
        std::fputs("jox: JOX_HEAP must be a number of bytes\n", stderr);
        exitProgram(1);
    }
    startDrives();
}

void exitProgram(int code) {
    deviceStop(code, code == 0 ? "" : consoleLeftOnScreen());
    deviceExit(code);
}
