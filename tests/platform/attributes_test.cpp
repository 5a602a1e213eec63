// DOS attributes on real files: how they are read from the host, how a
// change is written, and that a change the host refuses leaves the file as
// it was. The host side is looked at directly (modes, extended attributes),
// and the refusals are made real: an immutable file, a user who does not own
// the file, a file system without extended attributes, a read-only mount.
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

#include "disk_fixture.h"
#include "support/host_files.h"

namespace {


std::string record(const std::string& path) {
    char value[256];
    ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
    return length < 0 ? "<none>" : std::string(value, static_cast<size_t>(length));
}

// The length is passed on its own because a record may hold zero bytes. Flags of 0 create the
// attribute or replace the one there, so a test can write the same file twice.
void writeRecord(const std::string& path, const void* value, size_t length) {
    ASSERT_EQ(lsetxattr(path.c_str(), "user.DOSATTRIB", value, length, 0), 0);
}

// Permission bits alone, the file type masked off; lstat keeps a link from being followed.
mode_t modeOf(const std::string& path) {
    struct stat facts;
    EXPECT_EQ(lstat(path.c_str(), &facts), 0);
    return facts.st_mode & 07777;
}

}  // namespace

using Attributes = DiskFolder;

TEST_F(Attributes, WithoutARecordFromTheNameTypeAndMode) {
    makeFile("plain.txt");
    makeFile(".profile");
    makeFile("locked.txt");
    makeFolder("dir");
    makeFolder(".git");
    // With no record written, read-only can come only from the mode: 0444 has no write bit.
    std::filesystem::permissions(host("locked.txt"), std::filesystem::perms(0444));
    EXPECT_EQ(found("PLAIN.TXT").attribute, AttrArchive);
    EXPECT_EQ(found("LOCKED.TXT").attribute, AttrArchive | AttrReadOnly);
    EXPECT_EQ(found("DIR").attribute, AttrDirectory);
    // The dot entries have generated aliases, so they are picked from the listing by their first
    // letters. The others are compared with themselves here, having been checked above.
    for (const std::string& alias : listing("*.*")) {
        FindRecord entry = found(alias.c_str());
        uint8_t expected = alias.substr(0, 4) == "PROF" ? AttrArchive | AttrHidden
                         : alias.substr(0, 4) == "GIT~" ? AttrDirectory | AttrHidden
                                                        : entry.attribute;
        EXPECT_EQ(entry.attribute, expected) << alias;
    }
}

// A record may be hex text or a binary block. For a file its hidden, system and archive bits
// count, while read-only follows the mode; for a directory the record supplies read-only too.
TEST_F(Attributes, RecordsAreReadInTheirForms) {
    makeFile("text.txt");
    makeFile("samba.txt");
    makeFile(".shown");
    makeFolder("dir");
    makeFile("junk.txt");
    // 0x6 is hidden (2) plus system (4). The length 3 leaves out the string's closing zero.
    writeRecord(host("text.txt"), "0x6", 3);
    const uint8_t samba[] = {0, 0, 5, 0, 5, 0, 0, 0, 0x11, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    writeRecord(host("samba.txt"), samba, sizeof samba);
    writeRecord(host(".shown"), "0x20", 4);  // a dot file shown on purpose
    writeRecord(host("dir"), "0x11", 4);     // read-only of a directory lives here
    writeRecord(host("junk.txt"), "garbage", 7);
    EXPECT_EQ(found("TEXT.TXT").attribute, AttrHidden | AttrSystem);
    EXPECT_EQ(found("SAMBA.TXT").attribute, AttrSystem | AttrArchive);
    EXPECT_EQ(found("DIR").attribute, AttrDirectory | AttrReadOnly);
    EXPECT_EQ(found("JUNK.TXT").attribute, AttrArchive);  // unreadable: the defaults
    for (const std::string& alias : listing("SHOW~*.*")) EXPECT_EQ(found(alias.c_str()).attribute, AttrArchive);
    // A record's read-only bit does not make a writable file read-only.
    writeRecord(host("text.txt"), "0x21", 4);
    // 0x21 is archive (0x20) plus read-only (1). It replaced 0x6, so hidden and system are gone as
    // well, and the writable mode overrules the 1.
    EXPECT_EQ(found("TEXT.TXT").attribute, AttrArchive);
}

TEST_F(Attributes, ARecordTooLongToPutBackIsLeftAlone) {
    makeFile("foreign.txt");
    std::string blob(300, 'z');
    writeRecord(host("foreign.txt"), blob.data(), blob.size());
    EXPECT_EQ(found("FOREIGN.TXT").attribute, AttrArchive);  // unreadable: the defaults
    EXPECT_EQ(setAttributes("FOREIGN.TXT", AttrHidden), -1);
    char probe[512];
    EXPECT_EQ(lgetxattr(host("foreign.txt").c_str(), "user.DOSATTRIB", probe, sizeof probe), 300);
}

// The steps build on one another: each call replaces the whole set of attributes, starting from
// the mode and record the call before it left.
TEST_F(Attributes, ChangesGoToTheModeAndTheRecord) {
    makeFile("file.txt");
    std::filesystem::permissions(host("file.txt"), std::filesystem::perms(0664));
    EXPECT_EQ(setAttributes("FILE.TXT", AttrHidden), AttrHidden);
    EXPECT_EQ(record(host("file.txt")), "0x2");
    EXPECT_EQ(modeOf(host("file.txt")), 0664u);
    EXPECT_EQ(setAttributes("FILE.TXT", AttrReadOnly), AttrReadOnly);
    EXPECT_EQ(modeOf(host("file.txt")), 0444u);  // every write bit goes
    EXPECT_EQ(record(host("file.txt")), "0x0");  // archive clear is worth a record
    // The record says 0x2 and not 0x3, because a file's read-only is kept in the mode. Linux lets
    // an ordinary user set such an attribute only with write permission, which 0444 denies, yet
    // the change must land.
    EXPECT_EQ(setAttributes("FILE.TXT", AttrHidden | AttrReadOnly), AttrHidden | AttrReadOnly);
    EXPECT_EQ(record(host("file.txt")), "0x2");  // written while read-only
    EXPECT_EQ(setAttributes("FILE.TXT", AttrSystem), AttrSystem);
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // The earlier 0664 is not remembered. From 0444 all three classes can read, so all three gain
    // write, less the umask: with 022 the result is 0644.
    EXPECT_EQ(modeOf(host("file.txt")), 0666u & ~mask);  // write back where read is
    EXPECT_EQ(setAttributes("FILE.TXT", AttrArchive), AttrArchive);
    EXPECT_EQ(record(host("file.txt")), "<none>");  // the defaults need no record
    // The volume and directory bits of a request are dropped, and the answer holds what the file
    // really has.
    EXPECT_EQ(setAttributes("FILE.TXT", AttrArchive | AttrVolume | AttrDirectory), AttrArchive);
}

TEST_F(Attributes, DirectoriesAndDotFiles) {
    makeFolder("dir");
    makeFile(".rc");
    EXPECT_EQ(setAttributes("DIR", AttrHidden), AttrDirectory | AttrHidden);
    // A directory's record carries its directory bit: 0x10 plus hidden 0x2.
    EXPECT_EQ(record(host("dir")), "0x12");
    EXPECT_EQ(setAttributes("DIR", AttrReadOnly), AttrDirectory | AttrReadOnly);
    EXPECT_EQ(modeOf(host("dir")) & 0200, 0200u);  // a directory's mode stays
    EXPECT_EQ(setAttributes("DIR", AttrArchive), AttrDirectory | AttrArchive);
    // A bare directory is the default, so clearing the rest removes the record, whereas a file
    // with archive clear keeps "0x0".
    EXPECT_EQ(setAttributes("DIR", 0), AttrDirectory);
    EXPECT_EQ(record(host("dir")), "<none>");
    std::string dotFile = listing("RC~*")[0];
    EXPECT_EQ(setAttributes(dotFile.c_str(), AttrArchive), AttrArchive);
    EXPECT_EQ(record(host(".rc")), "0x20");  // shown: not the default of a dot file
    // Archive with hidden is what a dot file has by default, so the record goes away again.
    EXPECT_EQ(setAttributes(dotFile.c_str(), AttrArchive | AttrHidden), AttrArchive | AttrHidden);
    EXPECT_EQ(record(host(".rc")), "<none>");
    EXPECT_EQ(setAttributes("C:\\", AttrHidden), -1);  // the root has none
}

TEST_F(Attributes, ALinkHasNoneOfItsOwnToChangeAndItsTargetIsNeverTouched) {
    makeFile("target.txt");
    // A read-only target would betray a followed link: asking for hidden alone would give it back
    // its write bits.
    std::filesystem::permissions(host("target.txt"), std::filesystem::perms(0444));
    std::filesystem::create_symlink(host("target.txt"), host("link"));
    EXPECT_EQ(found("LINK").attribute, AttrArchive);
    EXPECT_EQ(setAttributes("LINK", AttrArchive), AttrArchive);  // what it has: fine
    // Linux takes no user attributes on a symbolic link, and a plain chmod would change the
    // target, so neither half of a change has a place to go.
    EXPECT_EQ(setAttributes("LINK", AttrHidden), -1);
    EXPECT_EQ(setAttributes("LINK", AttrReadOnly), -1);
    EXPECT_EQ(modeOf(host("target.txt")), 0444u);
    EXPECT_EQ(record(host("target.txt")), "<none>");
}

TEST_F(Attributes, AnImmutableFileRefusesAndStaysAsItWas) {
    makeFile("fixed.txt");
    int descriptor = open(host("fixed.txt").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    int flags = 0;
    // The comma expression adds the flag to those just read, then writes them back. This takes a
    // privilege and a file system that supports it; failing either, the test is skipped.
    bool immutable = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
    if (!immutable) {
        close(descriptor);
        GTEST_SKIP() << "no immutable files here";
    }
    EXPECT_EQ(setAttributes("FIXED.TXT", AttrHidden), -1);
    EXPECT_EQ(setAttributes("FIXED.TXT", AttrReadOnly | AttrHidden), -1);
    EXPECT_EQ(deleteFile("FIXED.TXT"), -1);
    // Mode and record are read while the flag still holds. It is lifted before the checks, since
    // even root cannot delete an immutable file.
    mode_t mode = modeOf(host("fixed.txt"));
    std::string kept = record(host("fixed.txt"));
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    close(descriptor);
    EXPECT_EQ(kept, "<none>");
    EXPECT_EQ(mode & 0200, 0200u);
}

TEST_F(Attributes, AUserWhoDoesNotOwnTheFileIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    makeFile("theirs.txt");
    makeFile("shared.txt");
    std::filesystem::permissions(host("theirs.txt"), std::filesystem::perms(0644));
    std::filesystem::permissions(host("shared.txt"), std::filesystem::perms(0666));
    // The other user must be able to pass through the test's folder to reach the files in it.
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    int code = inChild([] {
        // The group changes first: once setuid has given up root, setgid would be refused. Giving
        // up root cannot be undone, hence the child.
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        startDrives();
        // 0644 denies this user both the mode and the record. 0666 lets the record be written, but
        // chmod still belongs to the owner, so a request that includes read-only must fail as a
        // whole.
        bool refused = setAttributes("THEIRS.TXT", AttrReadOnly) == -1 &&
                       setAttributes("THEIRS.TXT", AttrHidden) == -1 &&
                       setAttributes("SHARED.TXT", AttrReadOnly | AttrHidden) == -1;
        // The record alone may be written by anyone who may write the file.
        bool allowed = setAttributes("SHARED.TXT", AttrHidden) == AttrHidden;
        return refused && allowed ? 0 : 1;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(modeOf(host("theirs.txt")), 0644u);
    EXPECT_EQ(record(host("theirs.txt")), "<none>");
    EXPECT_EQ(modeOf(host("shared.txt")), 0666u);
    EXPECT_EQ(record(host("shared.txt")), "0x2");
}

TEST_F(Attributes, FileSystemsWithoutRecordsOrWritingRefuse) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    makeFolder("ramfs");
    makeFolder("readonly");
    makeFile("readonly/file.txt");
    std::string ramfs = host("ramfs"), readOnly = host("readonly");
    int code = inChild([&] {
        // The child gets its own mount namespace, made private all the way down, so that its
        // mounts neither reach the host nor outlive it.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Skipped;
        if (mount("none", ramfs.c_str(), "ramfs", 0, nullptr) != 0) return Skipped;
        // A bind mount does not become read-only in the first call; the second, a remount, sets
        // that.
        if (mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return Skipped;
        // The file is made after the mount, which hides whatever the folder held before.
        std::ofstream(ramfs + "/file.txt") << "x";
        chmod((ramfs + "/file.txt").c_str(), 0644);
        startDrives();
        // Each result that differs from the expected one adds 1, so a return of 0 means that all
        // of them held.
        int failures = 0;
        // No extended attributes: what needs a record fails, the defaults do not.
        failures += setAttributes("RAMFS\\FILE.TXT", AttrHidden) != -1;
        failures += setAttributes("RAMFS\\FILE.TXT", AttrReadOnly) != -1;  // archive clear needs one
        // Archive is the default and needs no record, so only the mode changes, which ramfs can
        // do.
        failures += setAttributes("RAMFS\\FILE.TXT", AttrArchive | AttrReadOnly) !=
                    (AttrArchive | AttrReadOnly);
        failures += setAttributes("RAMFS\\FILE.TXT", AttrArchive) != AttrArchive;
        // A read-only mount refuses everything and keeps everything.
        failures += setAttributes("READONLY\\FILE.TXT", AttrHidden) != -1;
        failures += setAttributes("READONLY\\FILE.TXT", AttrReadOnly | AttrArchive) != -1;
        failures += deleteFile("READONLY\\FILE.TXT") != -1;
        struct stat facts;
        failures += stat((readOnly + "/file.txt").c_str(), &facts) != 0 || (facts.st_mode & 0200) == 0;
        // The call with archive alone must have brought write permission back after the read-only
        // one.
        failures += stat((ramfs + "/file.txt").c_str(), &facts) != 0 || (facts.st_mode & 0222) == 0;
        return failures;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(record(host("readonly/file.txt")), "<none>");
}
