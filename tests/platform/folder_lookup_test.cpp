// A name is looked up in a few questions, and the folder's names are read
// where those cannot settle it: every spelling of a name still finds the
// entry a listing shows under it, case twins hold their names as ever, and
// names kept from one read never outlive a change another program makes.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <tuple>

#include "disk_fixture.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a folder's last change to lie a tick of the file
// system's clock behind, so that a lookup keeps the names it reads.
void letSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

class FolderLookup : public DiskFolder {
protected:
    // The host names in BOX, each older than the next and of a size of its
    // own: its place in the list, from 1.
    void makeBox(const std::vector<std::string>& names) {
        fs::remove_all(host("box"));
        makeFolder("box");
        for (size_t i = 0; i < names.size(); ++i) {
            makeFile("box/" + names[i], std::string(i + 1, 'x'));
            nextTick();
        }
    }

    // The size of what a DOS name in BOX reaches, or -1. BOX is not the
    // current directory, so no listing answers for it.
    static long reached(const std::string& name) {
        FindRecord record;
        std::string path = "BOX\\" + name;
        return findFirst(path.c_str(), 0xFF, &record) == 0 ? static_cast<long>(record.size) : -1;
    }

    // The size of the oldest entry of the box as the file system has it
    // (birth time, then inode): in one tick of its clock, or when another
    // thread asked for a time, an entry made later may be born no later.
    long oldestInBox(const std::vector<std::string>& names) const {
        long oldest = -1;
        struct statx best {};
        for (size_t i = 0; i < names.size(); ++i) {
            struct statx facts;
            if (statx(AT_FDCWD, host("box/" + names[i]).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_INO, &facts) != 0)
                continue;
            auto key = [](const struct statx& f) {
                return std::tuple(f.stx_btime.tv_sec, f.stx_btime.tv_nsec, f.stx_ino);
            };
            if (oldest < 0 || key(facts) < key(best)) {
                best = facts;
                oldest = static_cast<long>(i + 1);
            }
        }
        return oldest;
    }

    // Each name a listing of BOX shows, with the size of its entry.
    static std::map<std::string, long> listedInBox() {
        std::map<std::string, long> names;
        FindRecord record;
        for (int found = findFirst("BOX\\*.*", 0xFF & ~AttrDirectory, &record); found == 0;
             found = findNext(&record))
            names[record.name] = static_cast<long>(record.size);
        return names;
    }
};

TEST_F(FolderLookup, EverySpellingReachesTheEntryTheListingShowsUnderIt) {
    constexpr long Oldest = 0;
    struct Case {
        std::vector<std::string> names;
        std::string typed;
        long reaches;  // the size of the entry, -1 for none, or the oldest's
    };
    const Case cases[] = {
        {{"readme.txt", "README.TXT", "ReadMe.txt"}, "README.TXT", 2},  // upper case holds it
        {{"readme.txt", "README.TXT", "ReadMe.txt"}, "readme.txt", 2},
        {{"ReadMe.txt", "readme.txt"}, "README.TXT", Oldest},  // else the oldest
        {{"readme.txt", "ReadMe.txt"}, "README.TXT", Oldest},
        {{"other.txt", "ReAdMe.TxT"}, "README.TXT", 2},  // its only spelling
        {{"ReAdMe.TxT"}, "readme.txt", 1},
        {{"Makefile"}, "MAKEFILE", 1},
        {{"a", "A"}, "A", 2},
        {{"a"}, "A", 1},
        {{"b", "a"}, "a", 2},
        {{"2024.12"}, "2024.12", 1},
        {{"readme.txt", "Readme.txt"}, "READMEX.TXT", -1},
    };
    for (const Case& c : cases) {
        makeBox(c.names);
        long reaches = c.reaches == Oldest ? oldestInBox(c.names) : c.reaches;
        std::string label = c.typed + " among " + c.names.front() + " and " +
                            std::to_string(c.names.size() - 1) + " more";
        // Right after the changes the names are read each time; once the
        // folder has settled, the second lookup takes the names the first kept.
        for (bool settled : {false, true, true}) {
            if (settled) letSettle();
            EXPECT_EQ(reached(c.typed), reaches) << label << (settled ? ", settled" : "");
            for (const auto& [name, size] : listedInBox())
                EXPECT_EQ(reached(name), size) << name << " in the box of " << label;
        }
    }
}

TEST_F(FolderLookup, KeptNamesNeverOutliveAChangeToTheFolder) {
    makeBox({"readme.txt"});
    struct Step {
        const char* what;
        std::function<void()> change;
        long reaches;  // what README.TXT reaches after it
    };
    const Step steps[] = {
        {"an upper-case twin made", [&] { makeFile("box/README.TXT", "xx"); }, 2},
        {"the twin removed", [&] { fs::remove(host("box/README.TXT")); }, 1},
        {"renamed into mixed case", [&] { fs::rename(host("box/readme.txt"), host("box/ReadMe.txt")); }, 1},
        {"a younger lower-case twin", [&] { makeFile("box/readme.txt", "xxxx"); }, 1},
        {"the older one removed", [&] { fs::remove(host("box/ReadMe.txt")); }, 4},
        {"the last one removed", [&] { fs::remove(host("box/readme.txt")); }, -1},
        {"made in another case", [&] { makeFile("box/Readme.Txt", "xxx"); }, 3},
    };
    for (const Step& step : steps) {
        letSettle();
        reached("README.TXT");  // keeps the folder's names
        step.change();
        EXPECT_EQ(reached("README.TXT"), step.reaches) << step.what;
    }
    // A name made by another program after the names were kept is there
    // for what makes an entry: no case twin of it comes to be.
    letSettle();
    reached("NOTES.TXT");
    makeFile("box/notes.txt", "n");
    EXPECT_EQ(makeDirectory("BOX\\NOTES.TXT"), -1);
    EXPECT_EQ(renamePath("BOX\\README.TXT", "BOX\\NOTES.TXT"), -1);
    EXPECT_TRUE(hostExists("box/Readme.Txt"));
    EXPECT_FALSE(hostExists("box/NOTES.TXT"));
    EXPECT_EQ(reached("NOTES.TXT"), 1);
}

// Right after a change the folder's names are not kept, and the entry a
// lookup found is asked about again by itself: another program's change to
// it sends the next lookup back to the folder, and what makes or replaces
// an entry reads the folder again, so a twin made since is the one written.
TEST_F(FolderLookup, TheEntryFoundLastIsConfirmedAndNeverWrittenInPlaceOfATwin) {
    makeFolder("box");
    makeFile("box/readme.txt", "x");
    makeFile("box/notes.txt", "xx");
    EXPECT_EQ(reached("README.TXT"), 1);
    EXPECT_EQ(reached("README.TXT"), 1);
    // The entry found renamed into upper case, and a new one under its old name.
    fs::rename(host("box/readme.txt"), host("box/README.TXT"));
    makeFile("box/readme.txt", "xxx");
    EXPECT_EQ(reached("README.TXT"), 1);
    fs::remove(host("box/README.TXT"));
    EXPECT_EQ(reached("README.TXT"), 3);

    EXPECT_EQ(reached("NOTES.TXT"), 2);
    makeFile("box/NOTES.TXT", "n");
    Stream* out = openReplacement("BOX\\NOTES.TXT");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(writeRecords("new", 1, 3, out), 3u);
    EXPECT_EQ(commitStream(out), 0);
    EXPECT_EQ(fs::file_size(host("box/NOTES.TXT")), 3u);
    EXPECT_EQ(fs::file_size(host("box/notes.txt")), 2u);
    EXPECT_EQ(makeDirectory("BOX\\NOTES.TXT"), -1);
    EXPECT_EQ(renamePath("BOX\\README.TXT", "BOX\\NOTES.TXT"), -1);

    EXPECT_EQ(reached("README.TXT"), 3);
    makeFile("box/README.TXT", "r");
    Stream* written = openStream("BOX\\README.TXT", "wb");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(writeRecords("four", 1, 4, written), 4u);
    EXPECT_EQ(closeStream(written), 0);
    EXPECT_EQ(fs::file_size(host("box/README.TXT")), 4u);
    EXPECT_EQ(fs::file_size(host("box/readme.txt")), 3u);
}

}  // namespace
