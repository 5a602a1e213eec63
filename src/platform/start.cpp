// The life of the process: the platform is started once and every way out
// gives the terminal back.
#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/posix/drives.h"
#include "platform/posix/heap.h"

void platformStart() {
    deviceStart();
    startConsole();
    forgetPendingKey();
    startHeap();
    startDrives();
}

void exitProgram(int code) {
    deviceStop(code, code == 0 ? "" : consoleLeftOnScreen());
    deviceExit(code);
}
