/*
 * A ProgramExit thrown while starting or running ends here as the return value, so the calling
 * process lives on.
 */
#include "support/run_jox.h"

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/startup.h"

namespace headless {

int runJox(int argc, const char* const* argv) {
    try {
        platformStart(device);
        exitProgram(joxMain(argc, const_cast<char**>(argv)));
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

}  // namespace headless
