// Removing a directory tree on real folders: everything below it goes,
// whatever its attributes; links go as links and nothing outside the tree
// is touched; what cannot go stays with the folders that hold it, and the
// rest goes all the same.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "disk_fixture.h"

namespace {

using hostfiles::setImmutable;

namespace fs = std::filesystem;

std::string recordOf(const std::string& path) {
    char value[64];
    ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
    return length < 0 ? "<none>" : std::string(value, static_cast<size_t>(length));
}

// Stored without the terminating zero and replacing any earlier value. A failed assertion here
// leaves only this helper, and the calling test goes on.
void setRecord(const std::string& path, const char* value) {
    ASSERT_EQ(lsetxattr(path.c_str(), "user.DOSATTRIB", value, std::strlen(value), 0), 0);
}

// The permission bits with set-id and sticky, of a link itself if the path is one. A path that
// cannot be examined gives 0, the same as a mode of 0.
mode_t modeOf(const std::string& path) {
    struct stat facts;
    return lstat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

// What a file outside the tree is: contents, mode and record.
std::string stateOf(const std::string& path) {
    return contentOf(path) + "|" + std::to_string(modeOf(path)) + "|" + recordOf(path);
}



class RemoveTree : public DiskFolder {
protected:
    // A file, with the folders on its way.
    void put(const std::string& relative, const std::string& content = "x") {
        makeFolder(fs::path(relative).parent_path().string());
        makeFile(relative, content);
    }
    // A folder and a file outside the tree, with modes and records of
    // their own, that links in the tree point to.
    void makeOutside() {
        makeFolder("outside/dir");
        put("outside/dir/keep.txt", "keep");
        put("outside/file.txt", "outside");
        fs::permissions(host("outside/dir/keep.txt"), fs::perms(0444));
        fs::permissions(host("outside/file.txt"), fs::perms(0600));
        setRecord(host("outside/dir/keep.txt"), "0x3");
        setRecord(host("outside/file.txt"), "0x6");
        setRecord(host("outside/dir"), "0x13");
    }
    // Taken before and after a removal and compared. Modes and records are included because a
    // removal that followed a link might loosen or clear them on its way, even if it deleted
    // nothing.
    std::string outsideState() {
        return stateOf(host("outside/dir/keep.txt")) + stateOf(host("outside/file.txt")) +
               recordOf(host("outside/dir")) + std::to_string(modeOf(host("outside/dir")));
    }
    // The target is stored as a full host path and need not exist, which is how the dangling link
    // is made.
    void link(const std::string& target, const std::string& at) {
        fs::create_symlink(host(target), host(at));
    }
};

TEST_F(RemoveTree, EverythingBelowGoesAndNothingOutside) {
    makeOutside();
    std::string outside = outsideState();
    put("tree/plain.txt", "x");
    put("tree/.hidden", "x");
    put("tree/locked.txt", "x");
    put("tree/system.sys", "x");
    setRecord(host("tree/system.sys"), "0x4");
    fs::permissions(host("tree/locked.txt"), fs::perms(0444));
    link("outside/dir", "tree/to-dir");
    link("outside/file.txt", "tree/to-file");
    link("nowhere", "tree/dangling");
    put("tree/a/b/c/deep.txt", "x");
    link("outside/dir", "tree/a/b/to-dir");
    link("outside/file.txt", "tree/a/b/c/to-file");
    link("outside", "tree/a/b/c/to-outside");
    put("tree/hidden dir/inner/locked", "x");
    setRecord(host("tree/hidden dir"), "0x13");
    fs::permissions(host("tree/hidden dir/inner/locked"), fs::perms(0400));
    put("tree/read-only/inner/file", "x");
    // On the host, removing an entry needs write permission on its folder, not on the entry, so
    // these folders must be opened up before they can be emptied. They become read-only after
    // their files are in place, since an ordinary user could add nothing later.
    fs::permissions(host("tree/read-only/inner"), fs::perms(0555));
    fs::permissions(host("tree/read-only"), fs::perms(0555));
    makeFolder("tree/empty");
    // Opening a fifo to read waits for a writer, so a removal that opened every entry could hang
    // here.
    ASSERT_EQ(mkfifo(host("tree/a/fifo").c_str(), 0644), 0);
    // Set last, because everything above had to be created inside the tree first.
    fs::permissions(host("tree"), fs::perms(0555));

    EXPECT_EQ(removeDirectoryTree("TREE"), 0);
    EXPECT_FALSE(hostExists("tree"));
    EXPECT_EQ(outsideState(), outside);
    // The walk through the tree must not leave the process in another directory, least of all one
    // just removed.
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(RemoveTree, ANamedLinkGoesAsTheLink) {
    makeOutside();
    std::string outside = outsideState();
    link("outside/dir", "dirlink");
    // Only the link goes, although it leads to a folder that is not empty; the outside state shows
    // that its contents stayed.
    EXPECT_EQ(removeDirectoryTree("DIRLINK"), 0);
    EXPECT_FALSE(hostExists("dirlink"));
    EXPECT_EQ(outsideState(), outside);
    EXPECT_EQ(removeDirectoryTree("OUTSIDE\\FILE.TXT"), -1);  // a file is no tree
    EXPECT_EQ(removeDirectoryTree("MISSING"), -1);
    EXPECT_EQ(removeDirectoryTree("C:\\"), -1);
    EXPECT_EQ(outsideState(), outside);
}

TEST_F(RemoveTree, WhatCannotGoStaysWithTheFoldersHoldingIt) {
    put("tree/a/stuck/fixed.txt", "fixed");
    put("tree/a/other.txt");
    put("tree/a/stuck/beside.txt");
    put("tree/b/gone.txt");
    put("tree/z.txt");
    // Not even root can delete an immutable file, which makes this failure certain. Setting the
    // flag needs privilege and a file system that supports it, so the test is skipped elsewhere.
    if (!setImmutable(host("tree/a/stuck/fixed.txt"), true)) GTEST_SKIP() << "no immutable files here";
    int result = removeDirectoryTree("TREE");
    // Cleared before any check, so that the fixture's folder can be cleaned up whatever the checks
    // find. The result was saved first.
    setImmutable(host("tree/a/stuck/fixed.txt"), false);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(contentOf(host("tree/a/stuck/fixed.txt")), "fixed");
    // beside.txt shared a folder with the file that stayed, so one failure does not end the work
    // in that folder or in those after it.
    for (const char* gone : {"tree/a/other.txt", "tree/a/stuck/beside.txt", "tree/b", "tree/z.txt"})
        EXPECT_FALSE(hostExists(gone)) << gone;
}

// As a user who owns the tree but not everything in it: a folder of
// another user that may be entered but not written, and one that may not
// be entered, stay; the user's own read-only folder is opened and goes.
TEST_F(RemoveTree, FoldersOfAnotherUserStayAndTheRestGoes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    put("tree/theirs/file", "theirs");
    put("tree/closed/file", "closed");
    put("tree/mine/read-only/file");
    put("tree/mine/file");
    // The other user must be able to enter the drive's root and change it.
    fs::permissions(root, fs::perms(0777));
    // theirs and closed are left out and so keep root as owner. Mode 0755 lets the other user
    // enter and read but not delete, and 0700 shuts that user out.
    for (const char* path :
         {"tree", "tree/mine", "tree/mine/read-only", "tree/mine/read-only/file", "tree/mine/file"})
        ASSERT_EQ(lchown(host(path).c_str(), 65534, 65534), 0);
    fs::permissions(host("tree/mine/read-only"), fs::perms(0555));
    fs::permissions(host("tree/theirs"), fs::perms(0755));
    fs::permissions(host("tree/closed"), fs::perms(0700));
    int code = inChild([] {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. All this happens in a child, since the change cannot be undone.
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        startDrives();
        return removeDirectoryTree("TREE") == -1 ? 0 : 1;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(code, 0);
    // The test process is still root, so it can read inside the closed folder.
    EXPECT_EQ(contentOf(host("tree/theirs/file")), "theirs");
    EXPECT_EQ(contentOf(host("tree/closed/file")), "closed");
    EXPECT_FALSE(hostExists("tree/mine"));
}

TEST_F(RemoveTree, AnotherFileSystemInsideIsNotEntered) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    makeFolder("tree/mounted");
    put("tree/other.txt");
    std::string mounted = host("tree/mounted");
    int code = inChild([&] {
        // The child gets its own view of the mounts, and marking them private keeps the new one
        // from spreading to the rest of the system. The view ends with the child, so nothing has
        // to be unmounted.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Skipped;
        if (mount("none", mounted.c_str(), "tmpfs", 0, nullptr) != 0) return Skipped;
        std::ofstream(mounted + "/data") << "data";
        startDrives();
        // Each condition adds 1 when it is broken, so 0 means all three hold. They are checked in
        // the child because the mount cannot be seen from outside it. The last path climbs from
        // the mounted folder to tree/other.txt, which must be gone.
        int failures = removeDirectoryTree("TREE") != -1;
        failures += contentOf(mounted + "/data") != "data";
        failures += access((mounted + "/../other.txt").c_str(), F_OK) == 0;
        return failures;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
}

TEST_F(RemoveTree, ATreeHoldingACurrentDirectoryStaysWhole) {
    makeFolder("tree/sub/deeper");
    put("tree/file.txt");
    // Drive D is a folder inside the tree on C, so D's current directory, tree/sub/deeper, lies in
    // the tree under another drive's name.
    mapDrives("C=" + root.string() + ",D=" + host("tree/sub"));
    ASSERT_EQ(changeDirectory("D:\\DEEPER"), 0);
    EXPECT_EQ(removeDirectoryTree("C:\\TREE"), -1);
    // Even a file that could have gone is still there: the refusal comes before any removal,
    // unlike a failure met halfway, where the rest goes.
    EXPECT_TRUE(hostExists("tree/file.txt"));
    EXPECT_TRUE(hostExists("tree/sub/deeper"));
}

}  // namespace
