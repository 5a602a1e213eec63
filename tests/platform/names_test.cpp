// Host names and their DOS names: the 8.3 form a name claims first, code
// page 437, and the host names that typed DOS names create.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/posix/names/dos_names.h"

namespace {

// Tests the naming functions on strings alone; no folder is read. An Alias filled from a host name
// or a typed DOS name goes through textOf to become comparable text. Where a tail is generated,
// matchesShape checks its length and alphabet and leaves its value open. The chain tests share an
// order of calls: firstAliasOf fills the Alias, then nextAliasCandidate rewrites that same Alias,
// given the seed of the same name and a try number counted from 0.
std::string textOf(const Alias& alias) {
    // Eight characters, a dot, three more and the terminating zero make 13.
    char text[13];
    aliasText(alias, text);
    return text;
}

// '#' in the expectation stands for one tail digit (0-9, A-Z).
bool matchesShape(const std::string& alias, const std::string& shape) {
    // Equal sizes let one index serve both strings, and keep a longer alias from passing on its
    // beginning.
    if (alias.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '#') {
            // The cast is needed because aliases hold bytes such as 0x90, negative where char is
            // signed, and isdigit is undefined for those.
            if (!isdigit(static_cast<unsigned char>(alias[i])) && !(alias[i] >= 'A' && alias[i] <= 'Z'))
                return false;
        } else if (shape[i] != alias[i]) {
            return false;
        }
    }
    return true;
}

struct FirstAliasCase {
    std::string hostName;
    std::string shape;  // code page 437
    // Compared as a whole, so an unexpected extra bit fails too; 0 goes with the generated shapes.
    uint8_t flags;
};

}  // namespace

TEST(FirstAlias, OwnNamesAndGeneratedAliases) {
    // "readme" only needs upper-casing to be its own alias and gets Own; "README" is already that
    // alias byte for byte and gets Exact, which is both bits.
    const uint8_t Own = ClaimsOwnName, Exact = ClaimsOwnName | IsExactUpperCase;
    // A generated alias is up to four characters, '~', three tail characters and up to three of
    // the extension: "config.yaml" gives CONF~###.YAM. Blanks and extra dots are dropped, while
    // what cannot be held becomes '_', one for each bad byte or character: "a+b[1]" starts A_B_. A
    // name with nothing left, "...", gets a single '_'.
    const FirstAliasCase cases[] = {
        {"README", "README", Exact},
        {"readme", "README", Own},
        {"Makefile", "MAKEFILE", Own},
        {"COMMAND.COM", "COMMAND.COM", Exact},
        {"a.b", "A.B", Own},
        {"~", "~", Exact},
        {"com0", "COM0", Own},  // not a device
        {"caf\xc3\xa9.txt", "CAF\x90.TXT", Own},        // é upper-cased as DOS does: É
        {"na\xc3\xafve.txt", "NA\x8bVE.TXT", Own},      // ï has no capital in code page 437
        {"CAF\xc3\x89", "CAF\x90", Exact},
        {"config.yaml", "CONF~###.YAM", 0},          // extension too long
        {"abcdefghi", "ABCD~###", 0},                // name too long
        {"My Document.txt", "MYDO~###.TXT", 0},      // blanks
        {"archive.tar.gz", "ARCH~###.GZ", 0},        // the last extension counts
        {".bashrc", "BASH~###", 0},                  // dot files lose the dot
        {".config.yaml", "CONF~###.YAM", 0},
        {"trailing.", "TRAI~###", 0},
        {"a+b[1]", "A_B_~###", 0},                   // characters a name cannot hold
        {"a\nb", "A_B~###", 0},                      // a newline
        {"\xff\xfe.txt", "__~###.TXT", 0},           // no UTF-8
        {"\xe6\x97\xa5\xe6\x9c\xac.txt", "__~###.TXT", 0},  // no code page 437
        {"e\xcc\x81t\xc3\xa9", "E_T\x90~###", 0},    // a combining accent
        {"...", "_~###", 0},
        {"con", "CON~###", 0},                       // device names
        {"NUL.txt", "NUL~###.TXT", 0},
        {"Com1", "COM1~###", 0},
        {"lpt9.doc", "LPT9~###.DOC", 0},
        {"aux", "AUX~###", 0},
        {"prn.", "PRN~###", 0},
        {std::string(250, 'x') + ".log", "XXXX~###.LOG", 0},  // a 254-byte name
        {std::string(255, 'y'), "YYYY~###", 0},
    };
    for (const FirstAliasCase& c : cases) {
        Alias alias;
        uint8_t flags = firstAliasOf(c.hostName.data(), c.hostName.size(), &alias);
        EXPECT_TRUE(matchesShape(textOf(alias), c.shape))
            << c.hostName << " got " << textOf(alias) << " expected " << c.shape;
        EXPECT_EQ(flags, c.flags) << c.hostName;
    }
}

TEST(FirstAlias, IsTheSameEveryTimeAndDiffersBetweenNames) {
    std::set<std::string> seen;
    // All these names begin SCRE and end PNG, so only the tail can tell them apart. 200 names form
    // 19900 pairs, which over evenly spread tails makes less than one collision on average.
    for (int i = 0; i < 200; ++i) {
        std::string name = "Screenshot from 2024-01-" + std::to_string(i) + ".png";
        Alias first, again;
        firstAliasOf(name.data(), name.size(), &first);
        firstAliasOf(name.data(), name.size(), &again);
        EXPECT_EQ(textOf(first), textOf(again));
        seen.insert(textOf(first));
    }
    // 200 names over 46656 tails: a handful of collisions at most.
    EXPECT_GT(seen.size(), 195u);
}

TEST(FirstAlias, CaseTwinsFallBackToDistinctGeneratedNames) {
    Alias upper, lower;
    firstAliasOf("README", 6, &upper);
    firstAliasOf("readme", 6, &lower);
    EXPECT_TRUE(sameAlias(upper, lower));
    // The fallback works in place from the alias alone, without the host name: README is cut to
    // READ to make room for the tail, and an extension stays.
    twinFallbackAlias(&lower);
    EXPECT_TRUE(matchesShape(textOf(lower), "READ~###")) << textOf(lower);
    Alias withExtension;
    firstAliasOf("notes.txt", 9, &withExtension);
    twinFallbackAlias(&withExtension);
    EXPECT_TRUE(matchesShape(textOf(withExtension), "NOTE~###.TXT")) << textOf(withExtension);
}

TEST(AliasCandidates, TailsOfOneLengthThenLongerTailsAllDistinct) {
    Alias alias;
    firstAliasOf("photograph of the sea.jpeg", 26, &alias);
    uint32_t seed = aliasChainSeed("photograph of the sea.jpeg", 26);
    // The first alias is in the set from the start, so a later try that came back to it would fail
    // as well.
    std::set<std::string> seen{textOf(alias)};
    for (int tried = 0; tried < 40; ++tried) {
        nextAliasCandidate(&alias, seed, tried);
        std::string text = textOf(alias);
        EXPECT_TRUE(seen.insert(text).second) << text;
        // Tries 0 to 6 keep the three-character tail, 7 to 14 have four, 15 to 22 five and the
        // rest six. Each longer tail takes one letter from PHOT, so the part before the dot stays
        // at eight characters.
        const char* shape = tried < 7 ? "PHOT~###.JPE" : tried < 15 ? "PHO~####.JPE"
                          : tried < 23 ? "PH~#####.JPE" : "P~######.JPE";
        EXPECT_TRUE(matchesShape(text, shape)) << tried << " " << text;
    }
}

TEST(AliasCandidates, NamesSharingAFirstAliasPartWaysAtTheirNextTry) {
    // Names made to claim one alias must not queue on one chain of tries:
    // each would walk past all the others' aliases, and a folder of them
    // would take time in the square of its size.
    std::map<std::string, std::string> byAlias;
    std::string older, younger;
    // Ends at the first alias claimed twice. That must come: the names share CRAF and DAT, and
    // three tail characters allow only 46656 aliases.
    for (int i = 0; younger.empty(); ++i) {
        std::string name = "crafted " + std::to_string(i) + ".dat";
        Alias alias;
        firstAliasOf(name.data(), name.size(), &alias);
        // On a taken alias emplace changes nothing and returns the entry already there, which
        // holds the older name.
        auto [at, fresh] = byAlias.emplace(textOf(alias), name);
        if (!fresh) older = at->second, younger = name;
    }
    std::set<std::string> olderTries;
    Alias alias;
    firstAliasOf(older.data(), older.size(), &alias);
    for (int tried = 0; tried < 16; ++tried) {
        nextAliasCandidate(&alias, aliasChainSeed(older.data(), older.size()), tried);
        olderTries.insert(textOf(alias));
    }
    // Both walks start from the same alias, so only the seeds can part them. Each try is held
    // against all sixteen of the older name, not just the one at the same position.
    firstAliasOf(younger.data(), younger.size(), &alias);
    for (int tried = 0; tried < 16; ++tried) {
        nextAliasCandidate(&alias, aliasChainSeed(younger.data(), younger.size()), tried);
        EXPECT_EQ(olderTries.count(textOf(alias)), 0u) << tried << " " << textOf(alias);
    }
}

TEST(AliasCandidates, FirstTriesAreWhatMayReachAlias) {
    Alias first;
    firstAliasOf("long file name.txt", 18, &first);
    uint32_t seed = aliasChainSeed("long file name.txt", 18);
    // The walk overwrites its Alias, and mayReachAlias needs the first one unchanged, hence the
    // copy.
    Alias tried = first;
    for (int i = 0; i < 7; ++i) {
        nextAliasCandidate(&tried, seed, i);
        EXPECT_TRUE(mayReachAlias(first, seed, tried)) << textOf(tried);
        // A seed differing in one bit plays another name with the same first alias.
        EXPECT_FALSE(mayReachAlias(first, seed ^ 1, tried)) << "another name's tries";
        EXPECT_EQ(generatedTailLength(tried), 3u);
    }
    nextAliasCandidate(&tried, seed, 7);
    // The chain did get to this alias, yet the answer is false: only the tries with a
    // three-character tail are covered, so false does not mean out of reach.
    EXPECT_FALSE(mayReachAlias(first, seed, tried));
    EXPECT_EQ(generatedTailLength(tried), 4u);
    Alias own;
    aliasFromDosName("AB~1.TXT", 8, &own);
    EXPECT_EQ(generatedTailLength(own), 0u);  // a tail of one: no generated alias
}

TEST(DosNames, ParseValidEightThreeNamesOnly) {
    // Both strings are code page 437, and text counts only for valid names. A typed "NAME." just
    // loses its dot, while the host name "trailing." above gets a generated alias.
    struct Case {
        const char* name;
        bool valid;
        const char* text;
    } cases[] = {
        {"readme.txt", true, "README.TXT"}, {"A", true, "A"}, {"NAME.", true, "NAME"},
        {"CAF\x82", true, "CAF\x90"}, {".", false, ""}, {"..", false, ""}, {"", false, ""},
        {"TOOLONGNAME", false, ""}, {"A.B.C", false, ""}, {"A.TEXT", false, ""},
        {"MY DOC", false, ""}, {"A+B", false, ""}, {".HIDDEN", false, ""},
    };
    for (const Case& c : cases) {
        Alias alias;
        bool valid = aliasFromDosName(c.name, std::strlen(c.name), &alias);
        EXPECT_EQ(valid, c.valid) << c.name;
        if (valid) {
            EXPECT_EQ(textOf(alias), c.text) << c.name;
        }
    }
}

TEST(CodePage437, EveryHighByteMakesTheRoundTripThroughUtf8) {
    // The counter is an int because a uint8_t could never pass 0xFF and the loop would not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char utf8[3];
        size_t length = utf8FromCp437(static_cast<uint8_t>(byte), utf8);
        size_t used;
        EXPECT_EQ(cp437FromUtf8(utf8, length, &used), byte);
        EXPECT_EQ(used, length);
    }
    size_t used;
    EXPECT_EQ(cp437FromUtf8("\n", 1, &used), 0);       // control characters name nothing
    EXPECT_EQ(cp437FromUtf8("\xc3", 1, &used), 0);     // cut short
    // The length used is set on failure too, so a caller can step over what it could not convert:
    // one byte here, all three of the euro sign below.
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(cp437FromUtf8("\xc0\xaf", 2, &used), 0); // overlong
    EXPECT_EQ(cp437FromUtf8("\xed\xa0\x80", 3, &used), 0);  // a surrogate
    EXPECT_EQ(cp437FromUtf8("\xe2\x82\xac", 3, &used), 0);  // the euro sign has no byte
    EXPECT_EQ(used, 3u);
}

TEST(CodePage437, DosCaseHasTheAccentedPairs) {
    EXPECT_EQ(dosUpper('a'), 'A');
    EXPECT_EQ(dosUpper(0x82), 0x90);  // é É
    EXPECT_EQ(dosUpper(0x87), 0x80);  // ç Ç
    EXPECT_EQ(dosUpper(0xA4), 0xA5);  // ñ Ñ
    EXPECT_EQ(dosUpper(0x83), 0x83);  // â has no capital here
    EXPECT_EQ(dosLower(0x90), 0x82);
    EXPECT_EQ(dosLower('Z'), 'z');
}

TEST(NewHostNames, LowerCaseWhereAllUpperElseAsGiven) {
    // One small letter keeps the whole name as typed. A letter without a capital does not count as
    // small: 0x83 in CH\x83TEAU leaves the name all upper case, so it is lowered. The 8.3 limits
    // do not apply here.
    struct Case {
        const char* dosName;
        const char* hostName;  // nullptr: refused
    } cases[] = {
        {"NEWFILE.TXT", "newfile.txt"},
        {"NewFile.txt", "NewFile.txt"},
        {"CAF\x90.TXT", "caf\xc3\xa9.txt"},
        {"CH\x83TEAU", "ch\xc3\xa2teau"},
        {"MY LONG NAME.TEXT", "my long name.text"},
        {"123", "123"},
        {"A*B", nullptr},
        {"WHAT?", nullptr},
        {"TAB\tNAME", nullptr},
        {"C:X", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char host[256];
        bool made = hostNameForNewEntry(c.dosName, std::strlen(c.dosName), host, sizeof host);
        EXPECT_EQ(made, c.hostName != nullptr) << c.dosName;
        // The second condition keeps a null pointer out of the string comparison when a name that
        // should be refused was made.
        if (made && c.hostName) {
            EXPECT_STREQ(host, c.hostName);
        }
    }
    char host[256];
    // With the terminating zero this needs 257 bytes, one more than the buffer has.
    std::string tooLong(128, '\x82');  // 256 bytes of UTF-8
    EXPECT_FALSE(hostNameForNewEntry(tooLong.data(), tooLong.size(), host, sizeof host));
}

TEST(HostNamesWithoutCase, OnlyWhereEveryCharacterHasAByte) {
    char upper[64];
    size_t length;
    // Twelve bytes of UTF-8 become eleven, as é shrinks to one byte. The result is read by its
    // length, and its blank stays, which no alias would allow.
    ASSERT_TRUE(dosUpperOfHostName("My Caf\xc3\xa9.txt", 12, upper, sizeof upper, &length));
    EXPECT_EQ(std::string(upper, length), "MY CAF\x90.TXT");
    EXPECT_FALSE(dosUpperOfHostName("\xe6\x97\xa5", 3, upper, sizeof upper, &length));
}
