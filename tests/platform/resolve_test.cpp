// DOS names on real folders: every alias leads back to its own host entry,
// for finding, attributes, renaming and deleting; typed names find host
// names without regard to case; new names become the host names users expect.
#include <filesystem>
#include <map>
#include <set>

#include "disk_fixture.h"
#include "platform/posix/names/dos_names.h"

namespace {

// Two host names that claim the same first alias, found by trying.
std::pair<std::string, std::string> collidingNames() {
    std::map<std::string, std::string> byAlias;
    for (int i = 0;; ++i) {
        std::string name = "colliding name " + std::to_string(i) + ".txt";
        Alias alias;
        firstAliasOf(name.data(), name.size(), &alias);
        std::string key(alias.text, sizeof alias.text);
        auto [at, fresh] = byAlias.emplace(key, name);
        if (!fresh) return {at->second, name};
    }
}

std::vector<std::string> awkwardNames() {
    auto [older, younger] = collidingNames();
    return {
        "plain.txt", "My Document.txt", "line\nbreak", "bad\xff\xfe utf8", std::string(255, 'n'),
        "README", "readme", "Readme", ".hidden", ".config.yaml", "con", "NUL.txt", "com1",
        "caf\xc3\xa9.txt", "CAF\xc3\x89.TXT", "na\xc3\xafve", "\xe6\x97\xa5\xe6\x9c\xac.txt",
        "a+b", "archive.tar.gz", "with space", "trailing.", older, younger,
    };
}

}  // namespace

using Resolve = DiskFolder;

TEST_F(Resolve, EveryAliasLeadsBackToItsOwnFile) {
    std::vector<std::string> names = awkwardNames();
    // Each file's size tells which host name it has.
    for (size_t i = 0; i < names.size(); ++i) makeFile(names[i], std::string(i + 1, 'x'));
    std::vector<std::string> aliases = listing("*.*");
    ASSERT_EQ(aliases.size(), names.size());
    std::map<std::string, size_t> owner;
    for (const std::string& alias : aliases) {
        EXPECT_LE(alias.size(), 12u);
        EXPECT_NE(alias[0], '.');
        FindRecord record = found(alias.c_str());
        EXPECT_EQ(record.name, alias);
        ASSERT_TRUE(owner.emplace(alias, record.size - 1).second) << alias;
    }
    std::set<size_t> owners;
    for (const auto& [alias, index] : owner) owners.insert(index);
    EXPECT_EQ(owners.size(), names.size());
    EXPECT_EQ(names[owner["README"]], "README");  // the upper-case twin keeps the name

    // Attributes reach the entry the alias names, and no other.
    for (const auto& [alias, index] : owner)
        if (index % 2 == 0) {
            EXPECT_GE(setAttributes(alias.c_str(), AttrHidden), 0) << alias;
        }
    for (const auto& [alias, index] : owner) {
        bool hidden = found(alias.c_str()).attribute & AttrHidden;
        EXPECT_EQ(hidden, index % 2 == 0 || names[index][0] == '.') << alias;
    }

    // Renames move the entry the alias names. Each one changes the folder,
    // which may settle a colliding alias anew, so look again each time, as
    // the listing does after a rename.
    ASSERT_EQ(makeDirectory("DONE"), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string alias;
        for (const std::string& candidate : listing("*.*", 0xFF & ~AttrDirectory))
            if (found(candidate.c_str()).size == i + 1) alias = candidate;
        std::string to = "DONE\\R" + std::to_string(i) + ".TXT";
        ASSERT_EQ(renamePath(alias.c_str(), to.c_str()), 0) << alias;
        EXPECT_EQ(std::filesystem::file_size(host("done/r" + std::to_string(i) + ".txt")), i + 1)
            << alias;
    }
    ASSERT_EQ(changeDirectory("DONE"), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string alias = "R" + std::to_string(i) + ".TXT";
        ASSERT_GE(setAttributes(alias.c_str(), AttrArchive), 0);
        EXPECT_EQ(deleteFile(alias.c_str()), 0) << alias;
    }
    ASSERT_EQ(changeDirectory(".."), 0);
    ASSERT_EQ(removeDirectory("DONE"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(root));
}

TEST_F(Resolve, CollidingNamesSettleByAgeAndDeleteTheRightFile) {
    auto [older, younger] = collidingNames();
    makeFile(older, "older");
    // Birth times move in ticks of a few milliseconds: make the younger one
    // really younger.
    nextTick();
    makeFile(younger, "the younger");
    Alias first;
    firstAliasOf(older.data(), older.size(), &first);
    char firstText[13];
    aliasText(first, firstText);
    std::vector<std::string> aliases = listing("*.*");
    ASSERT_EQ(aliases.size(), 2u);
    EXPECT_EQ(found(firstText).size, 5u);  // the older keeps the first alias
    std::string other = aliases[0] == firstText ? aliases[1] : aliases[0];
    EXPECT_EQ(found(other.c_str()).size, 11u);
    ASSERT_EQ(deleteFile(other.c_str()), 0);
    EXPECT_TRUE(hostExists(older));
    EXPECT_FALSE(hostExists(younger));
}

TEST_F(Resolve, InACrowdedFolderEveryNameFindsItsOwnFile) {
    // Many names of one prefix crowd the same tails, so that finding one of
    // them settles its kin as a listing does; names of another first letter
    // or extension stay out of that; own names find their file without a
    // look at the others; of case twins without an upper-case one the
    // oldest keeps the name.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("photo " + std::to_string(i) + ".jpg");
    for (int i = 0; i < 40; ++i) names.push_back("paper " + std::to_string(i) + ".jpg");
    for (int i = 0; i < 40; ++i) names.push_back("photo " + std::to_string(i) + ".png");
    for (int i = 0; i < 40; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    names.push_back("Notes.txt");
    for (size_t i = 0; i < names.size(); ++i) makeFile(names[i], std::string(i + 1, 'x'));
    nextTick();
    makeFile("notes.txt", std::string(names.size() + 1, 'y'));
    std::vector<std::string> aliases = listing("*.*");
    ASSERT_EQ(aliases.size(), names.size() + 1);
    std::set<uint64_t> sizes;
    for (const std::string& alias : aliases) {
        FindRecord record = found(alias.c_str());
        EXPECT_EQ(record.name, alias);
        EXPECT_TRUE(sizes.insert(record.size).second) << alias;
    }
    EXPECT_EQ(found("NOTES.TXT").size, names.size());
    EXPECT_EQ(found("P7.JPG").size, names.size() - 40 + 7);
}

TEST_F(Resolve, AnAliasStaysWhileItsFileExists) {
    makeFile("Quarterly Report.txt");
    std::string alias = listing("*.*")[0];
    for (int i = 0; i < 300; ++i) makeFile("Quarterly Report " + std::to_string(i) + ".txt");
    for (int i = 0; i < 300; i += 3) std::filesystem::remove(host("Quarterly Report " + std::to_string(i) + ".txt"));
    EXPECT_EQ(listing("*.*")[0], alias);
    EXPECT_EQ(found(alias.c_str()).size, 0u);
    ASSERT_EQ(renamePath(alias.c_str(), "KEPT.TXT"), 0);
    EXPECT_TRUE(hostExists("kept.txt"));
}

TEST_F(Resolve, TypedNamesFindHostNamesWithoutRegardToCase) {
    makeFile("My Document.txt", "abc");
    makeFolder("Old Stuff");
    makeFile("Old Stuff/inside.txt", "z");
    EXPECT_EQ(found("MY DOCUMENT.TXT").size, 3u);
    EXPECT_EQ(found("my document.txt").size, 3u);
    EXPECT_EQ(found("OLD STUFF\\INSIDE.TXT").size, 1u);
    ASSERT_EQ(changeDirectory("OLD STUFF"), 0);
    EXPECT_EQ(currentDirectory().substr(0, 5), "OLDS~");  // the DOS path holds the alias
    ASSERT_EQ(deleteFile("..\\My Document.TXT"), 0);
    EXPECT_FALSE(hostExists("My Document.txt"));
}

TEST_F(Resolve, ATypedNameNeverMakesACaseTwin) {
    makeFile("notes");
    makeFile("other");
    EXPECT_EQ(renamePath("OTHER", "Notes"), -1);
    EXPECT_EQ(makeDirectory("NOTES"), -1);
    EXPECT_TRUE(hostExists("other"));
    EXPECT_FALSE(hostExists("Notes"));
}

TEST_F(Resolve, NewNamesAreLowerCaseWhereTheyWereAllUpperCase) {
    makeFile("a.txt");
    ASSERT_EQ(makeDirectory("NEWDIR"), 0);
    ASSERT_EQ(makeDirectory("MixedCase"), 0);
    ASSERT_EQ(makeDirectory("NEWDIR\\INNER"), 0);
    ASSERT_EQ(renamePath("A.TXT", "CAF\x90.TXT"), 0);
    EXPECT_TRUE(hostExists("newdir/inner"));
    EXPECT_TRUE(hostExists("MixedCase"));
    EXPECT_TRUE(hostExists("caf\xc3\xa9.txt"));
    ASSERT_EQ(renamePath("CAF\x82.TXT", "Long Name.text"), 0);
    EXPECT_TRUE(hostExists("Long Name.text"));
    EXPECT_EQ(makeDirectory("BAD*NAME"), -1);
    EXPECT_EQ(makeDirectory("MISSING\\NEW"), -1);
}

TEST_F(Resolve, PathsDosCannotTakeAreRefusedAndChangeNothing) {
    makeFile("keep.txt");
    std::string tooLong = "C:\\" + std::string(64, 'A');  // 67 characters
    const char* refused[] = {tooLong.c_str(), "Q:\\KEEP.TXT", "KE?P.TXT", "KEEP.TXT\\MORE"};
    for (const char* path : refused) {
        EXPECT_EQ(setAttributes(path, AttrHidden), -1) << path;
        EXPECT_EQ(deleteFile(path), -1) << path;
        EXPECT_EQ(renamePath(path, "OTHER.TXT"), -1) << path;
        EXPECT_EQ(renamePath("KEEP.TXT", path), -1) << path;
        EXPECT_EQ(makeDirectory(path), -1) << path;
        EXPECT_EQ(removeDirectory(path), -1) << path;
    }
    EXPECT_EQ(listing("*.*"), (std::vector<std::string>{"KEEP.TXT"}));
    EXPECT_EQ(found("KEEP.TXT").attribute, AttrArchive);
}

TEST_F(Resolve, NamesInAFolderDeeperThanACurrentDirectoryAreOutOfReach) {
    std::string base = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/";
    for (const char* folder : {"ggggg.hhh", "gggggg.hhh"}) {
        makeFolder(base + folder);
        makeFile(base + folder + "/x.txt");
    }
    ASSERT_EQ(changeDirectory("AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF"), 0);
    EXPECT_EQ(listing("GGGGG.HHH\\*.*").size(), 3u);  // 63 characters: still in reach
    EXPECT_EQ(listing("GGGGGG.HHH\\*.*").size(), 0u);  // 64
    EXPECT_EQ(deleteFile("GGGGGG.HHH\\X.TXT"), -1);
    EXPECT_TRUE(hostExists(base + "gggggg.hhh/x.txt"));
    EXPECT_EQ(deleteFile("GGGGG.HHH\\X.TXT"), 0);
}
