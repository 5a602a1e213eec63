// A folder scan on a slow drive describes its entries on many threads at
// once; what it finds must be what the scan of a fast drive finds, entry for
// entry: the order, the aliases the case twins settle to, the attributes
// and records, sizes past 4 GiB, and the host names of a naming scan. A
// scan stops asking for the records of a file system that keeps none, and
// only of that one.
#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "platform/posix/disk/folder_scan.h"

namespace {

constexpr int64_t EveryDriveSlow = 0;
constexpr int64_t NoDriveSlow = INT64_MAX;

// Everything a scan says of each entry, in its order.
std::vector<std::string> scanned(const std::string& folder, ScanPurpose purpose, int64_t slowCall) {
    FolderScan scan;
    EXPECT_EQ(scanFolder(folder.c_str(), purpose, &scan, slowCall), 0) << folder;
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < scan.count; ++i) {
        const FolderEntry& entry = scan.entries[i];
        char alias[13];
        aliasText(entry.alias, alias);
        std::string said = std::string(alias) + " attribute " + std::to_string(entry.attribute) +
                           " date " + std::to_string(entry.date) + " time " +
                           std::to_string(entry.time) + " identity " +
                           std::to_string(entry.identity) + " locator " +
                           std::to_string(entry.locator);
        if (purpose == ScanPurpose::Listing) said += " size " + std::to_string(scannedSize(scan, i));
        else said += " host name " + std::string(scan.names + entry.sizeLow);
        seen.push_back(said);
    }
    releaseFolderScan(&scan);
    return seen;
}

}  // namespace

using SlowDriveScan = DiskFolder;

TEST_F(SlowDriveScan, ListsAndNamesExactlyAsTheScanOfAFastDrive) {
    makeFolder("mixed");
    // Case twins, which settle to aliases by their order of birth.
    for (const char* twin : {"Readme.txt", "README.TXT", "readme.txt", "ReadMe.TXT"}) {
        makeFile("mixed/" + std::string(twin));
        nextTick();
    }
    // Long names enough for several reads of the folder's names.
    for (int i = 0; i < 150; ++i)
        makeFile("mixed/" + std::string(200, 'n') + " number " + std::to_string(i) + ".document",
                 std::string(i % 5, 'x'));
    makeFile("mixed/.profile");
    makeFolder("mixed/.cache");
    makeFile("mixed/recorded.txt");
    ASSERT_EQ(lsetxattr(host("mixed/recorded.txt").c_str(), "user.DOSATTRIB", "0x6", 3, 0), 0);
    makeFile("mixed/locked.txt");
    std::filesystem::permissions(host("mixed/locked.txt"), std::filesystem::perms::owner_read);
    makeFolder("mixed/sub folder");
    std::filesystem::create_symlink("recorded.txt", host("mixed/a link"));
    makeFile("mixed/big.dat");
    std::filesystem::resize_file(host("mixed/big.dat"), 5'000'000'000ull);
    makeFolder("one");
    makeFile("one/alone.txt");
    makeFolder("empty");

    // From the working directory and from a folder above the one scanned
    // (the records are read by another path).
    struct Case {
        std::string folder;
        const char* from;
        size_t entries;
    };
    for (const Case& c : {Case{"mixed", "C:\\MIXED", 161}, Case{"mixed", "C:\\", 161},
                          Case{"one", "C:\\", 1}, Case{"empty", "C:\\", 0}}) {
        ASSERT_EQ(changeDirectory(c.from), 0);
        for (ScanPurpose purpose : {ScanPurpose::Listing, ScanPurpose::Naming}) {
            std::vector<std::string> fast = scanned(host(c.folder), purpose, NoDriveSlow);
            EXPECT_EQ(fast.size(), c.entries) << c.folder;
            EXPECT_EQ(scanned(host(c.folder), purpose, EveryDriveSlow), fast)
                << c.folder << " from " << c.from;
            if (purpose == ScanPurpose::Listing && c.entries > 1) {
                std::string recorded = "RECORDED.TXT attribute " + std::to_string(AttrHidden | AttrSystem) + " ";
                EXPECT_EQ(std::count_if(fast.begin(), fast.end(),
                                        [&](const std::string& said) { return said.starts_with(recorded); }),
                          1);
            }
        }
    }
}

TEST_F(SlowDriveScan, AFileSystemWithoutRecordsInTheFolderSpeaksForItselfAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    makeFolder("mixed/ramfs");
    constexpr int Recorded = 40;
    for (int i = 0; i < Recorded; ++i) {
        std::string name = "mixed/recorded " + std::to_string(i) + ".txt";
        makeFile(name);
        ASSERT_EQ(lsetxattr(host(name).c_str(), "user.DOSATTRIB", "0x6", 3, 0), 0);
    }
    std::string ramfs = host("mixed/ramfs"), mixed = host("mixed");
    int code = hostfiles::inChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Skipped;
        if (mount("none", ramfs.c_str(), "ramfs", 0, nullptr) != 0) return Skipped;
        std::ofstream(ramfs + "/file.txt") << "x";
        std::ofstream(ramfs + "/.hidden") << "x";
        int failures = 0;
        for (int64_t slowCall : {NoDriveSlow, EveryDriveSlow}) {
            // The mount point (a folder of ramfs, which keeps no records)
            // comes among the recorded files in the folder's own order.
            std::vector<std::string> seen = scanned(mixed, ScanPurpose::Listing, slowCall);
            std::string hiddenSystem = " attribute " + std::to_string(AttrHidden | AttrSystem) + " ";
            failures += std::count_if(seen.begin(), seen.end(), [&](const std::string& said) {
                            return said.starts_with("RECO~") && said.find(hiddenSystem) != std::string::npos;
                        }) != Recorded;
            std::vector<std::string> inside = scanned(ramfs, ScanPurpose::Listing, slowCall);
            std::string archive = " attribute " + std::to_string(AttrArchive) + " ";
            std::string hiddenArchive = " attribute " + std::to_string(AttrHidden | AttrArchive) + " ";
            failures += inside.size() != 2 ||
                        std::count_if(inside.begin(), inside.end(), [&](const std::string& said) {
                            return said.starts_with("FILE.TXT" + archive) ||
                                   (said.starts_with("HIDD~") && said.find(hiddenArchive) != std::string::npos);
                        }) != 2;
        }
        return failures;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
}
