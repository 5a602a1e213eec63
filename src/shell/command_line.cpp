/*
 * Sorts the program's arguments into a request and answers the requests that need no listing.
 * readCommandLine only classifies and prints nothing; answerCommandLine does the printing and
 * returns the exit status. The result points into argv, so that array must outlive it.
 */
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* VersionLine = "jox 1.5\n";

// One screen of an 80 x 24 terminal, with the shell's prompt below it.
constexpr const char* Usage =
    "Usage: jox [PATH]          browse PATH, or the current directory\n"
    "       jox -- PATH         a PATH that begins with '-'\n"
    "       jox --help | --version\n"
    "PATH may end in a mask (jox 'src/*.C'); names show as 8.3 names on drives.\n"
    "\n"
    "Keys: arrows move, Enter opens a folder or runs a program, Tab edits commands\n"
    "  P path  A mask  + brief  - full  ? Home help  Esc quit  X quit in this folder\n"
    "  H hide  N normal  E read-only  T system  D delete  G delete guard\n"
    "  R rename  K make folder  C copy  M move\n"
    "  Space B F I J L O Q S U V W Y Z F1-F12 0-9: your commands in jox15.cfg\n"
    "\n"
    "Environment:\n"
    "  JOX_DRIVES   drive letters and their folders: C=/,D=/mnt/usb (default C=/)\n"
    "  JOX_LASTDIR  a file jox writes its last folder to, for the shell functions\n"
    "  JOX_HEAP     memory budget in bytes (default 64 MiB)\n"
    "  COMSPEC      the interpreter of commands and .BAT files (default /bin/sh)\n"
    "  ESCDELAY     milliseconds that tell Escape from the keys that begin with it\n"
    "\n"
    "Files: jox15.cfg in the current folder, along PATH, or in $XDG_CONFIG_HOME/jox\n"
    "  (~/.config/jox); share/jox/ holds a sample and the shell functions.\n"
    "Exit status: 0 after Esc or X, 1 when jox cannot start, 2 for a bad option.\n"
    "More in the manual: man jox\n";

bool isOption(const char* argument) { return argument[0] == '-'; }

// A usage or version that did not reach its reader (a full disk) is a
// failure, as in any command-line tool.
int printed(const char* text) {
    std::fputs(text, stdout);
    // Output may sit in the buffer until the flush, so fputs alone proves nothing; ferror also
    // catches a write that failed before it.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
    int first = argc;  // the start argument's index; argc when there is none
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        // Tested before isOption, which would take "--" for an unknown option.
        if (std::strcmp(argument, "--") == 0) {
            // A start argument found earlier is kept. With "--" as the last argument, first
            // becomes argc, which still means none.
            if (first == argc) first = at + 1;
            break;
        }
        // The scan goes on after the start argument, so an option behind it, as in "jox src
        // --help", is still answered.
        if (!isOption(argument)) {
            if (first == argc) first = at;
            continue;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            return {CommandLineRequest::Help, nullptr, 0, nullptr};
        if (std::strcmp(argument, "--version") == 0)
            return {CommandLineRequest::Version, nullptr, 0, nullptr};
        // A lone "-" ends here too.
        return {CommandLineRequest::BadOption, argument, 0, nullptr};
    }
    // With no arguments at all, not even the program's name, first is 0 and the line below would
    // write to argv[-1].
    if (argc < 1) return {CommandLineRequest::Listing, nullptr, argc, argv};
    // The program's name moves up beside the start argument (or the end),
    // over the "--" that came before it.
    argv[first - 1] = argv[0];
    // For "jox -- -x" argc is 3 and first is 2: the name moves to argv[1], and the result is 2
    // arguments from there, "jox" and "-x". For a plain "jox" first is 1, so nothing moves and the
    // count is 1.
    return {CommandLineRequest::Listing, nullptr, argc - first + 1, argv + first - 1};
}

int answerCommandLine(const CommandLine& line) {
    switch (line.request) {
    case CommandLineRequest::Help: return printed(Usage);
    case CommandLineRequest::Version: return printed(VersionLine);
    case CommandLineRequest::BadOption:
        std::fprintf(stderr, "jox: unknown option '%s' (a folder of that name: jox -- %s)\n", line.badOption,
                     line.badOption);
        std::fputs(Usage, stderr);
        return 2;
    case CommandLineRequest::Listing: break;
    }
    return 0;
}
