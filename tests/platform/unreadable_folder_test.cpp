// A folder that may be entered but not read (mode 711, as home folders and
// shared drop boxes often are): it lists as its "." and ".." alone, the way
// up works, and the folders inside it that the user knows the names of can
// be entered, by their 8.3 names or as the host names them. The test runs
// as another user in a child process, as the owner (and root) may read any
// folder; it is skipped where it cannot become one.
#include <sys/stat.h>

#include <filesystem>

#include "disk_fixture.h"

using UnreadableFolder = DiskFolder;

TEST_F(UnreadableFolder, ListsItsDotsAndLetsTheUserThroughToWhatIsInside) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    makeFolder("locked/sub");
    makeFolder("locked/Inner Folder");
    makeFile("locked/sub/inside.txt", "abc");
    makeFile("locked/plain.txt", "12345");
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    std::filesystem::permissions(host("locked"), std::filesystem::perms(0711));
    for (const char* folder : {"locked/sub", "locked/Inner Folder"})
        std::filesystem::permissions(host(folder), std::filesystem::perms(0755));
    std::string sub = host("locked/sub");
    int code = inChild([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        if (access(host("locked").c_str(), R_OK) == 0) return Skipped;
        startDrives();
        int failures = 0;
        auto expect = [&](bool holds) { failures += holds ? 0 : 1; };
        expect(changeDirectory("LOCKED") == 0);
        expect(listing("*.*") == std::vector<std::string>{".", ".."});
        expect(found("PLAIN.TXT").size == 5);  // a name the user knows
        expect(changeDirectory("SUB") == 0 && currentDirectory() == "LOCKED\\SUB");
        expect(listing("*.*") == std::vector<std::string>{".", "..", "INSIDE.TXT"});
        expect(changeDirectory("..") == 0 && currentDirectory() == "LOCKED");
        expect(changeDirectory("Inner Folder") == 0);
        expect(changeDirectory("..\\..") == 0 && currentDirectory().empty());
        expect(changeDirectory("LOCKED\\MISSING") == -1);
        // Starting inside it: the way there has its DOS names.
        if (chdir(sub.c_str()) != 0) return 2;
        startDrives();
        expect(currentDirectory() == "LOCKED\\SUB");
        return failures;
    });
    std::filesystem::permissions(host("locked"), std::filesystem::perms(0755));
    if (code == Skipped) GTEST_SKIP() << "cannot become a user who may not read the folder";
    EXPECT_EQ(code, 0) << "checks that failed";
}

TEST_F(UnreadableFolder, ANameInsideIsFoundInWhateverCaseItHas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    makeFolder("locked");
    // Each file's size tells which one a name reached.
    const std::pair<const char*, const char*> names[] = {
        {"ReAdMe.TxT", "README.TXT"}, {"notes.txt", nullptr}, {"NOTES.TXT", "NOTES.TXT"},
        {"Mixed.Dat", "MIXED.DAT"},   {"a", "A"},
    };
    for (size_t i = 0; i < std::size(names); ++i) makeFile(std::string("locked/") + names[i].first, std::string(i + 1, 'x'));
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    std::filesystem::permissions(host("locked"), std::filesystem::perms(0711));
    int code = inChild([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        if (access(host("locked").c_str(), R_OK) == 0) return Skipped;
        startDrives();
        int failures = 0;
        for (size_t i = 0; i < std::size(names); ++i) {
            if (names[i].second == nullptr) continue;
            FindRecord record;
            std::string path = std::string("LOCKED\\") + names[i].second;
            failures += findFirst(path.c_str(), 0xFF, &record) == 0 && record.size == i + 1 ? 0 : 1;
        }
        return failures;
    });
    std::filesystem::permissions(host("locked"), std::filesystem::perms(0755));
    if (code == Skipped) GTEST_SKIP() << "cannot become a user who may not read the folder";
    EXPECT_EQ(code, 0) << "names that did not reach their file";
}
