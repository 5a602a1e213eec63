/*
 * Answers requests other than a listing before platformStart runs; otherwise joxMain's result goes
 * to exitProgram.
 */
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    CommandLine line = readCommandLine(argc, argv);
    if (line.request != CommandLineRequest::Listing) return answerCommandLine(line);
    platformStart();
    exitProgram(joxMain(line.argc, line.argv));
}
