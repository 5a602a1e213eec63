/*
 * Answers requests other than the listing before the platform starts; otherwise runs joxMain and
 * passes its result to exitProgram.
 */
#include "platform/platform.h"
#include "platform/terminal.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    CommandLine line = readCommandLine(argc, argv);
    if (line.request != CommandLineRequest::Listing) return answerCommandLine(line);
    platformStart(terminalDevice);
    exitProgram(joxMain(line.argc, line.argv));
}
