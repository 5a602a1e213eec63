// The file that tells the shell where the user ended: what kind of file it
// may be, that it is replaced whole, and the folder it names where the
// start-up could not show the folder the user started in.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "disk_fixture.h"

namespace fs = std::filesystem;

namespace {

class LastDirectory : public DiskFolder {
protected:
    // Nothing but `expected` in the folder: no temporary file left behind.
    void expectOnly(const std::string& folder, const std::vector<std::string>& expected) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(host(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }

    // Every letter mapped, none of them holding `elsewhere`.
    void startWithEveryLetterTaken(const std::string& elsewhere) {
        std::string map;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            map += std::string(map.empty() ? "" : ",") + letter + "=" + host("drives");
        mapDrives(map, host(elsewhere));
    }
};

TEST_F(LastDirectory, IsWrittenWholeIntoARegularFileOrANewOne) {
    makeFolder("out");
    makeFolder("where/I/ended");
    mapDrives("C=" + root.string(), host("where/I/ended"));
    const std::string ended = host("where/I/ended");

    EXPECT_EQ(recordLastDirectory(host("out/new").c_str()), 0);
    EXPECT_EQ(contentOf(host("out/new")), ended);

    makeFile("out/old", std::string(10000, 'x'));
    chmod(host("out/old").c_str(), 0640);
    EXPECT_EQ(recordLastDirectory(host("out/old").c_str()), 0);
    EXPECT_EQ(contentOf(host("out/old")), ended);
    struct stat facts;
    ASSERT_EQ(stat(host("out/old").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0640u);
    expectOnly("out", {"new", "old"});
}

TEST_F(LastDirectory, NothingButARegularFileIsWritten) {
    makeFolder("out/folder");
    makeFile("out/target", "kept");
    fs::create_symlink(host("out/target"), host("out/link"));
    ASSERT_EQ(mkfifo(host("out/fifo").c_str(), 0600), 0);
    // A reader on the FIFO, so that writing into it would not hang the test.
    int reader = open(host("out/fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    for (const char* name : {"out/fifo", "out/link", "out/folder"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(recordLastDirectory(host(name).c_str()), -1);
    }
    EXPECT_EQ(recordLastDirectory("/dev/null"), -1);
    EXPECT_EQ(recordLastDirectory(host("missing/folder/file").c_str()), -1);

    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
    struct stat facts;
    ASSERT_EQ(lstat(host("out/fifo").c_str(), &facts), 0);
    EXPECT_TRUE(S_ISFIFO(facts.st_mode));
    ASSERT_EQ(lstat(host("out/link").c_str(), &facts), 0);
    EXPECT_TRUE(S_ISLNK(facts.st_mode));
    EXPECT_EQ(contentOf(host("out/target")), "kept");
    expectOnly("out", {"fifo", "folder", "link", "target"});
}

TEST_F(LastDirectory, NamesTheStartFolderWhereTheStartUpStoodInAnother) {
    makeFolder("drives/sub");
    makeFolder("outside");
    // A folder too deep for a current directory's DOS path, on a mapped drive.
    const std::string deep = "drives/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg/hhhhhhhh";
    makeFolder(deep);
    const std::string file = host("lastdir");

    for (const std::string& startedIn : {std::string("outside"), deep}) {
        SCOPED_TRACE(startedIn);
        startWithEveryLetterTaken(startedIn);
        ASSERT_EQ(currentDirectory(), "");  // the root of a drive stands in for it
        EXPECT_EQ(recordLastDirectory(file.c_str()), 0);
        EXPECT_EQ(contentOf(host("lastdir")), host(startedIn));

        // Moved on from the stand-in, the file names where the user is.
        ASSERT_EQ(changeDirectory("SUB"), 0);
        EXPECT_EQ(recordLastDirectory(file.c_str()), 0);
        EXPECT_EQ(contentOf(host("lastdir")), host("drives/sub"));
    }
}

TEST_F(LastDirectory, NamesTheNewDriveWhereALetterWasFree) {
    makeFolder("mapped");
    makeFolder("outside");
    mapDrives("C=" + host("mapped"), host("outside"));
    EXPECT_EQ(recordLastDirectory(host("lastdir").c_str()), 0);
    EXPECT_EQ(contentOf(host("lastdir")), host("outside"));
}

}  // namespace
