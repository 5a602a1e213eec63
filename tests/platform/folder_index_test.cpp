// Names found again through the index of the folder listed last: the same
// entries a reading of the folder finds, and never a stale one after the
// folder changed. An index is made only of a folder left alone for a
// moment, so the test lets its folder settle first.
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "disk_fixture.h"

using FolderIndexed = DiskFolder;

TEST_F(FolderIndexed, FindsWhatTheListingShowedAndNothingStale) {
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

    // A rename behind its back: the folder's times change, and the index
    // is no longer trusted. The old alias was shown, so it goes on naming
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
