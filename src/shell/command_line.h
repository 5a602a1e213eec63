// The command line of a Linux program around the one start argument: the
// options are answered before the terminal is taken, so that --help, a
// --version check in a script or a mistyped option never touch the screen.
#pragma once

enum class CommandLineRequest { Listing, Help, Version, BadOption };

struct CommandLine {
    CommandLineRequest request;
    // The argument refused, for BadOption.
    const char* badOption;
    // For Listing, the arguments joxMain takes: the program's name, then the
    // start argument and whatever follows it, a "--" before it taken away.
    int argc;
    char** argv;
};

// Every argument that begins with '-' before a "--" is an option: -h and
// --help, --version, and anything else is refused. The first that is not an
// option, or the first after "--", is the start argument. `argv` may be
// rearranged in place.
CommandLine readCommandLine(int argc, char** argv);

// What a request other than Listing asks for: the usage or the version on
// standard output (exit code 0, or 1 when it cannot be written), or a
// one-line complaint and the usage on standard error (exit code 2).
int answerCommandLine(const CommandLine& line);
