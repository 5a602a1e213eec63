// DOS wildcard matching of 8.3 names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/posix/names/wildcard.h"

namespace {

// Checks 8.3 wildcard matching with tables of pattern, name and expected answer. The helper turns
// pattern and name into the same Alias form, each by its own route, and compares only those forms,
// so a wrong answer may come from either conversion or from the comparison itself. The last two
// tests skip the helper and ask about the raw text, before any expansion.
bool matches(const char* pattern, const char* name) {
    Alias expanded = expandPattern(pattern, std::strlen(pattern));
    Alias alias;
    // The dot entries are built by their own call; name[1] is the terminating zero for "." and a
    // dot for "..", which tells the two apart.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        alias = dotEntryAlias(name[1] == '.');
    else
        EXPECT_TRUE(aliasFromDosName(name, std::strlen(name), &alias)) << name;
    return patternMatches(expanded, alias);
}

}  // namespace

TEST(Wildcards, MatchAsDosMatches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},       {"*.*", "COMMAND.COM", true},
        {"*.*", ".", true},            {"*.*", "..", true},
        {"*", "README", true},         {"*", "COMMAND.COM", false},  // no extension only
        {"*", "..", true},             {"*.", "README", true},
        {"*.", "A.B", false},          {"?", "A", true},
        {"?", "AB", false},            {"?", "A.B", false},
        {"??", "A", true},             {"A?C", "AC", false},  // nothing only at the end
        {"A*B.TXT", "AXYZ.TXT", true}, {"A*B.TXT", "A.TXT", true},  // the B is ignored
        {"A*B.TXT", "B.TXT", false},   {"*.EXE", ".", false},
        {"*.EXE", "..", false},        {"*.EXE", "PROG.EXE", true},
        {"*.exe", "PROG.EXE", true},   {"*.E*", "PROG.EXE", true},
        {"*.E?", "PROG.EXE", false},   {"*.??", "PROG.EX", true},
        {"README", "README", true},    {"README", "README.TXT", false},
        {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // cut to 8 + 3 as DOS cuts it
        {"*.TXT.BAK", "A.TXT", true},  {".", ".", true},
        {".", "..", false},            {"..", "..", true},
        {"*.*", "CAF\x90.TXT", true},  {"CAF\x82.*", "CAF\x90.TXT", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(Wildcards, PatternsAreCutToTheirFieldsWithOrWithoutWildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"ABCDEFGHI.TXT", "ABCDEFGH.TXT", true},   {"ABCDEFGHI.TX?", "ABCDEFGH.TXT", true},
        {"ABCDEFGH.TXTX", "ABCDEFGH.TXT", true},   {"ABCDEFGH.TX*X", "ABCDEFGH.TXT", true},
        {"ABCDEFGHI", "ABCDEFGH", true},           {"ABCDEFGHI.TXT", "ABCDEFGH", false},
        {"A.B.C", "A.B", true},                    {"A.B.C", "A.BC", false},  // the extension ends at a dot
        {"A?.B.C", "AX.B", true},                  {".TXT", "A.TXT", false},  // no name part
        {".TXT", "TXT", false},                    {".*", "A.TXT", false},
        {"ABC.", "ABC", true},                     {"ABC.", "ABC.D", false},  // a dot and no extension
        {"AB?.", "ABC", true},                     {"AB .TXT", "AB.TXT", true},  // a blank is padding
        {"*.TXT ", "A.TXT", true},                 {" AB.TXT", "AB.TXT", false},
        {"A B.TXT", "A.TXT", false},               {"?? .T?T", "AB.TXT", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// Text that would have to be cut is refused here even though it matches as a pattern:
// ABCDEFGHI.TXT finds ABCDEFGH.TXT above, yet does not count as naming one entry.
TEST(Wildcards, OnlyAPlainShortNameNamesOneEntry) {
    struct Case {
        const char* text;
        bool one;
    } cases[] = {
        {"README.TXT", true}, {"readme", true},         {"ABC.", true},  {".", true},
        {"..", true},         {"ABCDEFGHI.TXT", false}, {"A.TXTX", false}, {"A.B.C", false},
        {".TXT", false},      {"AB C", false},          {"*.TXT", false}, {"A?", false},
        {"...", false},
    };
    for (const auto& c : cases) EXPECT_EQ(namesOneEntry(c.text, std::strlen(c.text)), c.one) << c.text;
}

TEST(Wildcards, AreStarAndQuestionMarkOnly) {
    EXPECT_TRUE(hasWildcards("*.TXT", 5));
    EXPECT_TRUE(hasWildcards("A?", 2));
    EXPECT_FALSE(hasWildcards("README.TXT", 10));
}
