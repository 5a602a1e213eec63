// The life of the process: the platform is started once and every way out
// gives the terminal back.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "platform/posix/memory/memory.h"

void platformStart(const Device& device) {
    // A write past the file size limit (ulimit -f) fails as one onto a full
    // disk does, instead of ending the program: a copy or a save then
    // reports it and takes its hidden file away. A child gets the default
    // back when it starts.
    std::signal(SIGXFSZ, SIG_IGN);
    device.start();
    startConsole(device);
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
    platformDevice().stop(code, code == 0 ? "" : consoleLeftOnScreen());
    platformDevice().exit(code);
    std::abort();  // a device's exit never comes back
}
