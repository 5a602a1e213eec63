// The command line: which arguments are options, which one is the start
// argument, and a folder whose name begins with '-' opened both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "shell/command_line.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/user_configuration.h"

namespace {

// Checks how the program's arguments are sorted into a request and the arguments handed on, first
// on the reader alone and then through a whole run. Each row of the table gives the arguments and
// the expected result, and the test builds an argv from them as a C program would get it. The
// second half passes the reader's argc and argv straight to the headless run, so it also shows
// that the rewritten list is fit to start the program with.
struct CommandLineCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    CommandLineRequest request;
    // Compared only when the request is BadOption; the other rows leave it null.
    const char* badOption;                  // for BadOption
    std::vector<std::string> joxArguments;  // for Listing, after the program's name
};

// The place of "--" matters: before the start argument it is dropped, after it it is handed on
// with what follows. So {"src", "--", "-x"} keeps all three, while {"src", "-x"} without it is a
// bad option. Options are taken in order, so "-x" before "--help" wins.
const CommandLineCase CommandLineCases[] = {
    {"NoArgument", {}, CommandLineRequest::Listing, nullptr, {}},
    {"StartArgument", {"src"}, CommandLineRequest::Listing, nullptr, {"src"}},
    {"FurtherArgumentsFollowIt", {"src", "more"}, CommandLineRequest::Listing, nullptr, {"src", "more"}},
    {"DashDashBeforeAName", {"--", "-name"}, CommandLineRequest::Listing, nullptr, {"-name"}},
    {"DashDashAlone", {"--"}, CommandLineRequest::Listing, nullptr, {}},
    {"DashDashAfterTheStartArgument",
     {"src", "--", "-x"},
     CommandLineRequest::Listing,
     nullptr,
     {"src", "--", "-x"}},
    {"DotSlashName", {"./-name"}, CommandLineRequest::Listing, nullptr, {"./-name"}},
    {"EmptyArgument", {""}, CommandLineRequest::Listing, nullptr, {""}},
    {"Help", {"--help"}, CommandLineRequest::Help, nullptr, {}},
    {"ShortHelp", {"-h"}, CommandLineRequest::Help, nullptr, {}},
    {"HelpAfterTheStartArgument", {"src", "--help"}, CommandLineRequest::Help, nullptr, {}},
    {"Version", {"--version"}, CommandLineRequest::Version, nullptr, {}},
    {"UnknownShortOption", {"-x"}, CommandLineRequest::BadOption, "-x", {}},
    {"UnknownLongOption", {"--verbose"}, CommandLineRequest::BadOption, "--verbose", {}},
    {"LoneDash", {"-"}, CommandLineRequest::BadOption, "-", {}},
    {"OptionAfterTheStartArgument", {"src", "-x"}, CommandLineRequest::BadOption, "-x", {}},
    {"FirstOptionDecides", {"-x", "--help"}, CommandLineRequest::BadOption, "-x", {}},
    {"HelpIsANameAfterDashDash", {"--", "--help"}, CommandLineRequest::Listing, nullptr, {"--help"}},
};

class ReadCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLine, FindsTheRequestAndTheStartArgument) {
    const CommandLineCase& c = GetParam();
    // The casts only satisfy the char* type of argv; the strings are literals and must not be
    // written to.
    std::vector<char*> argv{const_cast<char*>("jox")};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    // The closing null is in the vector but not in the count: {"--", "-name"} gives a vector of
    // four and an argc of 3.
    CommandLine line = readCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
    ASSERT_EQ(line.request, c.request);
    if (c.request == CommandLineRequest::BadOption) {
        EXPECT_STREQ(line.badOption, c.badOption);
    }
    if (c.request != CommandLineRequest::Listing) return;
    // The program's name is counted too, so the row {"--", "-name"} must come back with argc 2,
    // "-name" at index 1 and null at index 2. This is an ASSERT because a wrong argc would make
    // the indexing below run past the list.
    ASSERT_EQ(line.argc, static_cast<int>(c.joxArguments.size()) + 1);
    EXPECT_STREQ(line.argv[0], "jox");
    for (size_t at = 0; at < c.joxArguments.size(); ++at) EXPECT_EQ(line.argv[at + 1], c.joxArguments[at]);
    EXPECT_EQ(line.argv[line.argc], nullptr);
}

INSTANTIATE_TEST_SUITE_P(, ReadCommandLine, ::testing::ValuesIn(CommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DashFolder : public fixture::DriveTest, public ::testing::WithParamInterface<std::vector<const char*>> {
protected:
    void SetUp() override {
        drive.folder("-name");
        drive.file("-name/inside.txt");
        drive.file("other.txt");
    }
};

// Both spellings are relative, so they depend on the drive being started first. If the argument
// were lost, the path line would show the mask without -NAME in front of it.
TEST_P(DashFolder, OpensAsTheStartArgument) {
    startIn();
    std::vector<char*> argv{const_cast<char*>("jox")};
    for (const char* argument : GetParam()) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    CommandLine line = readCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
    ASSERT_EQ(line.request, CommandLineRequest::Listing);
    // Checks and keys are only queued here and take effect during runJox, so the check has to be
    // queued before the Escape that ends the program.
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(1, 1, 24), "  PATH   :  C:\\-NAME\\*.*"); });
    headless::pushKey(keys::Escape);
    fixture::ConfiguredRun configuration;
    EXPECT_EQ(headless::runJox(line.argc, line.argv), 0);
}

// Named by index, as the arguments themselves hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(, DashFolder,
                         ::testing::Values(std::vector<const char*>{"--", "-name"},
                                           std::vector<const char*>{"./-name"}),
                         [](const auto& info) { return info.index == 0 ? "AfterDashDash" : "AsDotSlash"; });

}  // namespace
