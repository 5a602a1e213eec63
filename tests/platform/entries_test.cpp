// Renaming, deleting, making and removing entries on real folders, links
// among them: what DOS refuses is refused, and a link is only ever acted on
// itself.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "disk_fixture.h"

using Entries = DiskFolder;

// The file on disk is b.txt, so both spellings of the target must meet the same entry. A refused
// rename leaves both files in place, which is why A.TXT can still be renamed at the end.
TEST_F(Entries, RenameNeverReplacesAnotherEntry) {
    makeFile("a.txt", "first");
    makeFile("b.txt", "second");
    EXPECT_EQ(renamePath("A.TXT", "B.TXT"), -1);
    EXPECT_EQ(renamePath("A.TXT", "b.txt"), -1);
    EXPECT_EQ(contentOf(host("b.txt")), "second");
    EXPECT_EQ(renamePath("MISSING.TXT", "C.TXT"), -1);
    EXPECT_EQ(renamePath("A.TXT", ""), -1);
    // C.TXT is free, so the rename goes through, and the new name is stored on the host in lower
    // case.
    EXPECT_EQ(renamePath("A.TXT", "C.TXT"), 0);
    EXPECT_EQ(contentOf(host("c.txt")), "first");
}

TEST_F(Entries, RenameMovesWithinADriveOnly) {
    makeFolder("sub");
    makeFolder("other");
    makeFile("a.txt", "x");
    // D: is a folder inside C:, so both lie on one file system and the refusal below comes from
    // the drive letters alone.
    mapDrives("C=" + root.string() + ",D=" + host("other"));
    EXPECT_EQ(renamePath("A.TXT", "SUB\\MOVED.TXT"), 0);
    EXPECT_TRUE(hostExists("sub/moved.txt"));
    EXPECT_EQ(renamePath("SUB\\MOVED.TXT", "D:\\MOVED.TXT"), -1);  // another drive
    EXPECT_EQ(renamePath("SUB", "SUB\\INSIDE"), -1);               // into itself
    EXPECT_EQ(renamePath("SUB", "RENAMED"), 0);
    EXPECT_TRUE(hostExists("renamed/moved.txt"));
}

// A move to another file system is a copy, which is not the rename's to make.
TEST_F(Entries, RenameNeverCrossesFileSystems) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    makeFolder("mounted");
    makeFile("a.txt", "x");
    std::string mounted = host("mounted");
    // The mount is made in a child process, since unshare changes the namespace of the process
    // that calls it. The test's own process never sees the tmpfs.
    int code = inChild([&] {
        // The order matters: first a namespace of its own, then every mount in it made private,
        // and only then the tmpfs. Where the root mount is shared, the new mount would otherwise
        // spread back to the host.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", mounted.c_str(), "tmpfs", 0, nullptr) != 0)
            return Skipped;
        startDrives();
        // Success needs both a refusal and the source still in its place; a copy followed by a
        // delete would fail the second half.
        return renamePath("A.TXT", "MOUNTED\\A.TXT") == -1 && access("a.txt", F_OK) == 0 ? 0 : 1;
    });
    ASSERT_NE(code, -1) << "the child did not end by itself";
    if (code == Skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(hostExists("a.txt"));
}

// OUTER is reachable on C: as a plain directory and is the root of D: at the same time, so changes
// made through C: have to respect what D: is using.
TEST_F(Entries, ADirectoryHoldingACurrentDirectoryStaysWhereItIs) {
    makeFolder("outer/inner");
    mapDrives("C=" + root.string() + ",D=" + host("outer"));
    ASSERT_EQ(changeDirectory("D:INNER"), 0);
    EXPECT_EQ(renamePath("OUTER", "MOVED"), -1);  // D: lives in it
    // Sending D: back to its root frees INNER for removal. OUTER is then empty, so only its being
    // D:'s root can refuse the last call.
    ASSERT_EQ(changeDirectory("D:\\"), 0);
    EXPECT_EQ(removeDirectory("OUTER\\INNER"), 0);
    EXPECT_EQ(removeDirectory("OUTER"), -1);      // D:'s own folder
    EXPECT_TRUE(hostExists("outer"));
}

TEST_F(Entries, RenamingALinkRenamesTheLink) {
    makeFile("target.txt", "data");
    std::filesystem::create_symlink(host("target.txt"), host("link"));
    ASSERT_EQ(renamePath("LINK", "NEWLINK"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(host("newlink")));
    EXPECT_TRUE(hostExists("target.txt"));
}

TEST_F(Entries, DeleteRemovesFilesAndLinksOnly) {
    makeFile("file.txt");
    makeFile("locked.txt");
    makeFolder("dir");
    makeFile("target.txt", "kept");
    makeFolder("folder");
    makeFile("folder/inside.txt");
    // The host itself would allow this removal, because unlinking asks for write permission on the
    // folder and not on the file. The refusal has to come from a check of the file's own mode.
    std::filesystem::permissions(host("locked.txt"), std::filesystem::perms(0444));
    std::filesystem::create_symlink(host("target.txt"), host("filelink"));
    std::filesystem::create_directory_symlink(host("folder"), host("dirlink"));
    // The target never exists, so deleting this link works only if the link is not followed.
    std::filesystem::create_symlink(host("nowhere"), host("dangling"));
    EXPECT_EQ(deleteFile("FILE.TXT"), 0);
    EXPECT_EQ(deleteFile("LOCKED.TXT"), -1);  // DOS keeps read-only files
    EXPECT_EQ(deleteFile("DIR"), -1);
    EXPECT_EQ(deleteFile("FILELINK"), 0);
    EXPECT_EQ(deleteFile("DIRLINK"), 0);
    EXPECT_EQ(deleteFile("DANGLING"), 0);
    EXPECT_EQ(deleteFile("FILE.TXT"), -1);
    EXPECT_FALSE(hostExists("file.txt"));
    EXPECT_TRUE(hostExists("locked.txt"));
    EXPECT_FALSE(hostExists("filelink"));
    EXPECT_FALSE(hostExists("dirlink"));
    EXPECT_FALSE(hostExists("dangling"));
    EXPECT_EQ(contentOf(host("target.txt")), "kept");
    EXPECT_TRUE(hostExists("folder/inside.txt"));
}

TEST_F(Entries, MakeDirectoryMakesNewOnesInReach) {
    makeFile("taken");
    EXPECT_EQ(makeDirectory("NEW"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(host("new")));
    EXPECT_EQ(makeDirectory("NEW"), -1);
    EXPECT_EQ(makeDirectory("TAKEN"), -1);
    EXPECT_EQ(makeDirectory("C:\\NEW\\DEEPER"), 0);
    EXPECT_EQ(makeDirectory(""), -1);
    EXPECT_EQ(makeDirectory("C:\\"), -1);
    // One that could not be entered, "C:\" and its DOS path passing 66 characters.
    std::string deep = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg";
    // This path has 61 characters. A separator and H make 63, which with "C:\" is exactly 66; HH
    // makes 67 and is refused.
    makeFolder(deep);
    ASSERT_EQ(changeDirectory("AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG"),
              0);
    EXPECT_EQ(makeDirectory("H"), 0);   // 63
    EXPECT_EQ(makeDirectory("HH"), -1); // 64
    EXPECT_FALSE(hostExists(deep + "/hh"));
}

TEST_F(Entries, RemoveDirectoryTakesEmptyRealDirectoriesOnly) {
    makeFolder("empty");
    makeFolder("full");
    makeFile("full/file");
    makeFolder("target");
    std::filesystem::create_directory_symlink(host("target"), host("link"));
    EXPECT_EQ(removeDirectory("FULL"), -1);
    // The link's target is an empty directory, so following the link would have let this succeed.
    EXPECT_EQ(removeDirectory("LINK"), -1);
    EXPECT_EQ(removeDirectory("FULL\\FILE"), -1);
    EXPECT_EQ(removeDirectory("C:\\"), -1);
    EXPECT_EQ(removeDirectory("EMPTY"), 0);
    EXPECT_FALSE(hostExists("empty"));
    EXPECT_TRUE(hostExists("link"));
    EXPECT_TRUE(hostExists("target"));
    // TARGET is empty, so being the current directory is all that protects it; after stepping out,
    // the same directory can be removed.
    ASSERT_EQ(changeDirectory("TARGET"), 0);
    EXPECT_EQ(removeDirectory("..\\TARGET"), -1);  // the current directory
    ASSERT_EQ(changeDirectory(".."), 0);
    EXPECT_EQ(removeDirectory("TARGET"), 0);
}

