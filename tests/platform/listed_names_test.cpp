// The names of a listing mean the entries the listing showed: whatever is
// made, renamed or removed beside an entry after the listing, a name it
// showed reaches that entry or nothing, by every service that takes a name.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "disk_fixture.h"

namespace {

namespace fs = std::filesystem;

class ListedNames : public DiskFolder {
protected:
    // readme.txt (README.TXT) and a long name with a generated alias, each
    // with a size of its own, listed from the current directory.
    void SetUp() override {
        DiskFolder::SetUp();
        makeFile("readme.txt", "original");
        makeFile("a long file name.txt", "long one");
        for (const std::string& name : listing("*.*"))
            if (name != "README.TXT") longAlias = name;
        ASSERT_NE(longAlias.find('~'), std::string::npos);
        nextTick();
    }

    // The size of what the name reaches now, or -1.
    static long sizeReached(const std::string& name) {
        FindRecord record;
        return findFirst(name.c_str(), 0xFF, &record) == 0 ? static_cast<long>(record.size) : -1;
    }

    std::string longAlias;
};

void make(const fs::path& path, const std::string& content) { std::ofstream(path) << content; }

struct ChangeCase {
    const char* name;
    // Made in the drive's folder after the listing; `alias` is the long name's.
    std::function<void(const fs::path& root, const std::string& alias)> change;
    bool probeLongName;  // else README.TXT
    long reached;        // the size of what the name reaches, -1 for nothing
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

std::string smallLetters(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const ChangeCase ChangeCases[] = {
    {"NothingChanged", [](const fs::path&, const std::string&) {}, false, 8},
    {"UpperCaseTwinMadeBeside",
     [](const fs::path& root, const std::string&) { make(root / "README.TXT", "newcomer!"); }, false, 8},
    {"OwnNameMadeOfTheAlias",
     [](const fs::path& root, const std::string& alias) { make(root / alias, "newcomer!"); }, true, 8},
    {"SmallOwnNameMadeOfTheAlias",
     [](const fs::path& root, const std::string& alias) { make(root / smallLetters(alias), "newcomer!"); },
     true, 8},
    {"RenamedByAnother",
     [](const fs::path& root, const std::string&) { fs::rename(root / "readme.txt", root / "moved.txt"); },
     false, 8},
    {"RemovedAndATwinMade",
     [](const fs::path& root, const std::string&) {
         fs::remove(root / "readme.txt");
         make(root / "README.TXT", "newcomer!");
     },
     false, -1},
    {"ReplacedUnderItsHostName",
     [](const fs::path& root, const std::string&) {
         fs::remove(root / "readme.txt");
         make(root / "readme.txt", "newcomer!");
     },
     false, -1},
    {"FolderPutInItsPlace",
     [](const fs::path& root, const std::string&) {
         fs::remove(root / "readme.txt");
         fs::create_directory(root / "readme.txt");
     },
     false, -1},
};

class ListedNameChanges : public ListedNames, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ListedNameChanges, ReachTheEntryShownOrNothing) {
    const ChangeCase& c = GetParam();
    c.change(root, longAlias);
    EXPECT_EQ(sizeReached(c.probeLongName ? longAlias : "README.TXT"), c.reached);
}

INSTANTIATE_TEST_SUITE_P(, ListedNameChanges, ::testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every service that takes a name acts on the entry the listing showed
// under it, never on the newcomer that took its alias.
TEST_F(ListedNames, EveryServiceActsOnTheEntryShown) {
    makeFolder("src");
    makeFile("src/mark", "mine");
    makeFolder("data");
    makeFile("data/inside");
    listing("*.*");
    nextTick();
    makeFile("README.TXT", "newcomer!");
    makeFile(longAlias, "newcomer!");
    makeFolder("SRC");
    makeFolder("DATA");

    Stream* stream = openStream("README.TXT", "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(getByte(stream), 'o');
    closeStream(stream);
    EXPECT_EQ(setAttributes("README.TXT", AttrHidden), AttrHidden);
    ASSERT_EQ(changeDirectory("SRC"), 0);
    EXPECT_EQ(fs::current_path(), host("src"));
    ASSERT_EQ(changeDirectory(".."), 0);
    EXPECT_EQ(renamePath(longAlias.c_str(), "renamed.txt"), 0);
    EXPECT_EQ(contentOf(host("renamed.txt")), "long one");
    EXPECT_EQ(removeDirectoryTree("DATA"), 0);
    EXPECT_FALSE(hostExists("data"));
    EXPECT_TRUE(hostExists("DATA"));
    EXPECT_EQ(deleteFile("README.TXT"), 0);
    EXPECT_FALSE(hostExists("readme.txt"));
    EXPECT_EQ(contentOf(host("README.TXT")), "newcomer!");
    EXPECT_EQ(contentOf(host(longAlias)), "newcomer!");
}

TEST_F(ListedNames, NamesTheListingDidNotShowAreLookedUpAsEver) {
    makeFile("later.txt", "made after");
    EXPECT_EQ(sizeReached("LATER.TXT"), 10);
    EXPECT_EQ(renamePath("README.TXT", "later.txt"), -1);  // shown or not, nothing is replaced
    EXPECT_EQ(makeDirectory("NEW"), 0);
    EXPECT_TRUE(fs::is_directory(host("new")));
}

// The listing is of one folder: in another, and after another folder was
// listed, names are looked up as ever.
TEST_F(ListedNames, AListingIsOfItsFolderOnly) {
    makeFolder("sub");
    makeFile("sub/readme.txt", "in sub");
    nextTick();
    makeFile("sub/README.TXT", "sub newcomer");
    EXPECT_EQ(sizeReached("SUB\\README.TXT"), 12);
    ASSERT_EQ(changeDirectory("SUB"), 0);
    listing("*.*");
    makeFile("README.TXT", "newcomer!");
    EXPECT_EQ(sizeReached("C:\\README.TXT"), 9);
}

// Names found one by one beside a listing of part of the folder join it:
// each goes on naming its entry when an upper-case twin takes its alias.
TEST_F(ListedNames, NamesFoundBesideAPartListingKeepTheirEntries) {
    const struct {
        const char* name;
        const char* twin;
        const char* content;
    } files[] = {{"b.doc", "B.DOC", "b"}, {"a.doc", "A.DOC", "aa"}, {"d.doc", "D.DOC", "ddd"},
                 {"c.doc", "C.DOC", "cccc"}};
    for (const auto& file : files) makeFile(file.name, file.content);
    EXPECT_EQ(listing("*.TXT").size(), 2u);
    for (const auto& file : files) EXPECT_EQ(sizeReached(file.twin), std::strlen(file.content));
    nextTick();
    for (const auto& file : files) make(root / file.twin, "newcomer!");
    for (const auto& file : files) EXPECT_EQ(sizeReached(file.twin), std::strlen(file.content)) << file.twin;
    EXPECT_EQ(sizeReached("README.TXT"), 8);
}

// The names of a listing mean entries of the folder listed: where another
// folder has taken its path, they reach nothing in it.
TEST_F(ListedNames, AFolderPutInThePlaceOfTheOneListedIsNotIt) {
    makeFolder("sub");
    makeFile("sub/notes.txt", "mine");
    ASSERT_EQ(changeDirectory("SUB"), 0);
    EXPECT_EQ(listing("*.*"), (std::vector<std::string>{".", "..", "NOTES.TXT"}));
    ASSERT_EQ(changeDirectory(".."), 0);
    fs::rename(host("sub"), host("old"));
    makeFolder("sub");
    makeFile("sub/notes.txt", "a stranger");
    EXPECT_EQ(sizeReached("SUB\\NOTES.TXT"), -1);
    EXPECT_EQ(sizeReached("OLD\\NOTES.TXT"), 4);
}

// A listing of one name, by a mask without wildcards, keeps that name; a
// search that finds it gone lets the name go, so it can be made anew.
TEST_F(ListedNames, ASingleNameListingKeepsItsName) {
    makeFolder("sub");
    ASSERT_EQ(changeDirectory("SUB"), 0);
    makeFile("sub/notes", "mine");
    ASSERT_EQ(sizeReached("NOTES"), 4);
    nextTick();
    makeFile("sub/NOTES", "newcomer!");
    EXPECT_EQ(sizeReached("NOTES"), 4);
    fs::remove(host("sub/notes"));
    EXPECT_EQ(sizeReached("NOTES"), -1);
    EXPECT_EQ(sizeReached("NOTES"), 9);
}


// Names found again through the record of the folder listed last, where
// the listing read them: the same entries a reading of the folder finds,
// and never a stale one after the folder changed. The record is trusted
// that way only for a folder left alone for a moment, so the test lets its
// folder settle first.
using ListingRecord = DiskFolder;

TEST_F(ListingRecord, FindsWhatTheListingShowedAndNothingStale) {
    // Names of one prefix crowd the first tails, so that many aliases are
    // settled ones that only the whole folder could tell.
    constexpr int Files = 400;
    for (int i = 0; i < Files; ++i) makeFile("report " + std::to_string(i) + ".txt", std::string(i + 1, 'x'));
    makeFile("notes.txt", std::string(Files + 1, 'x'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> aliases = listing("*.*");
    ASSERT_EQ(aliases.size(), Files + 1u);
    std::map<std::string, uint64_t> sizeOf;
    for (const std::string& alias : aliases) {
        FindRecord record = found(alias.c_str());
        EXPECT_EQ(record.name, alias);
        sizeOf[alias] = record.size;
    }
    EXPECT_EQ(sizeOf.size(), aliases.size());
    FindRecord record;
    EXPECT_EQ(findFirst("REPO~ZZZ.TXT", 0xFF, &record) == 0, sizeOf.count("REPO~ZZZ.TXT") == 1);

    // A rename behind its back: the folder's times change, and where the
    // record says the names were read is no longer trusted. The old alias was shown, so it goes on naming
    // the entry it showed, under its new name, never another one.
    std::string moved = aliases[Files / 2];
    uint64_t movedSize = sizeOf[moved];
    std::filesystem::path host;
    for (const auto& file : std::filesystem::directory_iterator(root))
        if (std::filesystem::file_size(file.path()) == movedSize) host = file.path();
    std::filesystem::rename(host, root / "moved.dat");
    FindRecord renamed = found(moved.c_str());
    EXPECT_STREQ(renamed.name, "MOVED.DAT") << moved;
    EXPECT_EQ(renamed.size, movedSize) << moved;
    EXPECT_EQ(found("MOVED.DAT").size, movedSize);
    for (const std::string& alias : aliases) {
        if (alias != moved) {
            EXPECT_EQ(found(alias.c_str()).size, sizeOf[alias]) << alias;
        }
    }
}

}  // namespace
