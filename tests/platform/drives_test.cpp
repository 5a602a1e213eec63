// Drives on host folders: the map, the start drive and directory, current
// directories per drive, free space, and host paths in their DOS form.
#include <cstring>
#include <filesystem>

#include "disk_fixture.h"
#include "platform/posix/names/dos_names.h"

namespace {

std::string hostWorkingDirectory() { return std::filesystem::current_path().string(); }

std::string dosPathOf(const std::string& hostPath, size_t size = 128) {
    char dos[128];
    return dosPathFromHost(hostPath.c_str(), dos, size) == 0 ? std::string(dos)
                                                              : std::string("<none>");
}

// Folders one in another, as deep as a current directory goes: 63
// characters of DOS path after "C:\".
const std::string DeepestDirectory =
    "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg.h";
const std::string DeepestDosDirectory =
    "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG.H";

}  // namespace

using Drives = DiskFolder;

TEST_F(Drives, WithoutAMapCIsTheWholeTree) {
    makeFolder("sub");
    unsetenv("JOX_DRIVES");
    std::filesystem::current_path(host("sub"));
    startDrives();
    EXPECT_EQ(getCurrentDrive(), 2);
    std::string dir = currentDirectory();
    // The temporary folder has a long name, so the path shows its alias.
    EXPECT_EQ(dir.substr(0, 4), "TMP\\");
    EXPECT_EQ(dir.substr(dir.size() - 4), "\\SUB");
    char hostPath[4096];
    ASSERT_EQ(hostPathOfCurrentDirectory(hostPath, sizeof hostPath), 0);
    EXPECT_EQ(std::string(hostPath), host("sub"));
}

TEST_F(Drives, StartsOnTheDriveWithTheLongestFolder) {
    makeFolder("data/Work/deeper");
    mapDrives("C=" + root.string() + ",d=" + host("data") + "/,X=nonsense,7=/,H", host("data/Work/deeper"));
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_EQ(currentDirectory(), "WORK\\DEEPER");
    EXPECT_EQ(hostWorkingDirectory(), host("data/Work/deeper"));
    EXPECT_EQ(selectDrive(2), 0);
    EXPECT_EQ(currentDirectory(), "");
    EXPECT_EQ(selectDrive(7), -1);   // H came without a folder, X with a relative one
    EXPECT_EQ(selectDrive(23), -1);
    EXPECT_EQ(getCurrentDrive(), 2);
}

TEST_F(Drives, StartsOnTheFirstFreeLetterWhereNoDriveHoldsTheDirectory) {
    makeFolder("mapped");
    makeFolder("elsewhere");
    mapDrives("C=" + host("mapped") + ",D=" + host("mapped"), host("elsewhere"));
    EXPECT_EQ(getCurrentDrive(), 4);  // E:, since D: is taken
    EXPECT_EQ(currentDirectory(), "");
    char hostPath[4096];
    ASSERT_EQ(hostPathOfCurrentDirectory(hostPath, sizeof hostPath), 0);
    EXPECT_EQ(std::string(hostPath), host("elsewhere"));
}

TEST_F(Drives, StartsOnANewDriveWhereTheDosPathWouldPass66Characters) {
    ASSERT_EQ(DeepestDosDirectory.size(), 63u);
    std::string deeper = DeepestDirectory + "/h";  // "C:\" and 65
    makeFolder(deeper);
    mapDrives("C=" + root.string(), host(deeper));
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_EQ(currentDirectory(), "");
    mapDrives("C=" + root.string(), host(DeepestDirectory));
    EXPECT_EQ(getCurrentDrive(), 2);
    EXPECT_EQ(currentDirectory(), DeepestDosDirectory);
}

TEST_F(Drives, StartingAgainForgetsEverything) {
    makeFolder("one");
    ASSERT_EQ(changeDirectory("ONE"), 0);
    EXPECT_EQ(currentDirectory(), "ONE");
    mapDrives("C=" + root.string());
    EXPECT_EQ(currentDirectory(), "");
}

TEST_F(Drives, EachDriveKeepsItsOwnCurrentDirectory) {
    makeFolder("c/games/old");
    makeFolder("d/docs");
    mapDrives("C=" + host("c") + ",D=" + host("d"), host("c"));
    ASSERT_EQ(changeDirectory("GAMES"), 0);
    EXPECT_EQ(hostWorkingDirectory(), host("c/games"));
    // A path with a drive changes that drive's directory, not the current drive.
    ASSERT_EQ(changeDirectory("D:\\DOCS"), 0);
    EXPECT_EQ(getCurrentDrive(), 2);
    EXPECT_EQ(currentDirectory(), "GAMES");
    EXPECT_EQ(hostWorkingDirectory(), host("c/games"));
    ASSERT_EQ(selectDrive(3), 0);
    EXPECT_EQ(currentDirectory(), "DOCS");
    EXPECT_EQ(hostWorkingDirectory(), host("d/docs"));
    // Relative paths start in the named drive's current directory.
    ASSERT_EQ(changeDirectory("C:OLD"), 0);
    ASSERT_EQ(selectDrive(2), 0);
    EXPECT_EQ(currentDirectory(), "GAMES\\OLD");
    EXPECT_EQ(hostWorkingDirectory(), host("c/games/old"));
    ASSERT_EQ(changeDirectory("..\\.."), 0);
    EXPECT_EQ(currentDirectory(), "");
    ASSERT_EQ(changeDirectory("\\GAMES\\.\\OLD\\"), 0);
    EXPECT_EQ(currentDirectory(), "GAMES\\OLD");
}

TEST_F(Drives, ChangeDirectoryRefusesWhatCannotBeEntered) {
    makeFolder("sub");
    makeFile("file.txt");
    makeFolder(DeepestDirectory + "/h");
    const char* refused[] = {
        "MISSING", "FILE.TXT", "..", "SUB\\..\\..", "Q:\\", "SUB\\*", "",
    };
    for (const char* path : refused) {
        EXPECT_EQ(changeDirectory(path), -1) << path;
        EXPECT_EQ(currentDirectory(), "") << path;
    }
    EXPECT_EQ(hostWorkingDirectory(), root.string());
}

// "C:\" and the deepest directory and H would pass 66 characters: H becomes
// the root of a drive of its own, Z, and ".." there goes back to C.
TEST_F(Drives, ADirectoryTooDeepForItsDriveIsTheRootOfADriveOfItsOwn) {
    makeFolder(DeepestDirectory + "/h");
    ASSERT_EQ(changeDirectory(DeepestDosDirectory.c_str()), 0);
    ASSERT_EQ(changeDirectory("H"), 0);
    EXPECT_EQ(getCurrentDrive(), 25);
    EXPECT_EQ(currentDirectory(), "");
    EXPECT_EQ(hostWorkingDirectory(), host(DeepestDirectory + "/h"));
    ASSERT_EQ(changeDirectory(".."), 0);
    EXPECT_EQ(getCurrentDrive(), 2);
    EXPECT_EQ(currentDirectory(), DeepestDosDirectory);
    EXPECT_EQ(hostWorkingDirectory(), host(DeepestDirectory));
}

TEST_F(Drives, SelectDriveRecoversFromAVanishedDirectory) {
    makeFolder("gone");
    makeFolder("other");
    mapDrives("C=" + root.string() + ",D=" + host("other"));
    ASSERT_EQ(changeDirectory("GONE"), 0);
    ASSERT_EQ(selectDrive(3), 0);
    std::filesystem::remove(host("gone"));
    ASSERT_EQ(selectDrive(2), 0);
    EXPECT_EQ(currentDirectory(), "");
    EXPECT_EQ(hostWorkingDirectory(), root.string());
}

TEST_F(Drives, FreeSpaceIsTheFileSystemsIn64Bits) {
    FreeSpace space = getFreeSpace(3);
    ASSERT_NE(space.sectorsPerCluster, 0xFFFFu);
    std::filesystem::space_info info = std::filesystem::space(root);
    uint64_t cluster = uint64_t{space.bytesPerSector} * space.sectorsPerCluster;
    EXPECT_EQ(space.totalClusters * cluster, info.capacity);
    EXPECT_NEAR(static_cast<double>(space.availableClusters * cluster),
                static_cast<double>(info.available), 64.0 * 1024 * 1024);
    EXPECT_EQ(getFreeSpace(0).totalClusters, space.totalClusters);  // 0: the current drive
    EXPECT_EQ(getFreeSpace(4).sectorsPerCluster, 0xFFFFu);          // D: is not mapped
    mapDrives("C=" + root.string() + ",D=" + host("missing"));
    EXPECT_EQ(getFreeSpace(4).sectorsPerCluster, 0xFFFFu);          // a folder that is not there
}

TEST_F(Drives, HostPathsInTheirDosForm) {
    makeFolder("Program Files/tools");
    makeFile("Program Files/tools/run.exe");
    Alias alias;
    firstAliasOf("Program Files", 13, &alias);
    char folder[13];
    aliasText(alias, folder);
    std::string dosFolder = std::string("C:\\") + folder + "\\TOOLS";
    EXPECT_EQ(dosPathOf(host("Program Files/tools")), dosFolder);
    EXPECT_EQ(dosPathOf(host("Program Files/tools/run.exe")), dosFolder + "\\RUN.EXE");
    EXPECT_EQ(dosPathOf(host("Program Files/tools/*.exe")), dosFolder + "\\*.EXE");
    EXPECT_EQ(dosPathOf(host("Program Files/tools/new.txt")), dosFolder + "\\NEW.TXT");
    EXPECT_EQ(dosPathOf(host("Program Files/./tools/../tools")), dosFolder);
    EXPECT_EQ(dosPathOf(root.string()), "C:\\");
    std::filesystem::current_path(host("Program Files"));
    ASSERT_EQ(changeDirectory(folder), 0);
    EXPECT_EQ(dosPathOf("tools/run.exe"), dosFolder + "\\RUN.EXE");
    EXPECT_EQ(dosPathOf("/"), "<none>");                  // no drive holds it
    EXPECT_EQ(dosPathOf(host("missing/deeper")), "<none>");
    std::filesystem::create_directory_symlink(host("Program Files"), host("link"));
    EXPECT_EQ(dosPathOf(host("link")), "C:\\LINK");
}

// A start argument may name a directory as deep as a current directory goes
// and a mask after it: more than a DOS path holds, as long as it fits.
TEST_F(Drives, HostPathsOfADeepFolderAndAMaskFitTheBufferGiven) {
    makeFolder(DeepestDirectory + "/hh/ii");
    std::string deepest = "C:\\" + DeepestDosDirectory;
    EXPECT_EQ(dosPathOf(host(DeepestDirectory)), deepest);
    EXPECT_EQ(dosPathOf(host(DeepestDirectory), 66), "<none>");  // no room for the zero
    EXPECT_EQ(dosPathOf(host(DeepestDirectory), 67), deepest);
    std::string masked = deepest + "\\LETTER*.TEXT";
    EXPECT_EQ(dosPathOf(host(DeepestDirectory + "/letter*.text")), masked);
    EXPECT_EQ(dosPathOf(host(DeepestDirectory + "/letter*.text"), masked.size()), "<none>");
    EXPECT_EQ(dosPathOf(host(DeepestDirectory + "/letter*.text"), masked.size() + 1), masked);
    // A folder too deep to be entered on C is the root of a drive of its own.
    EXPECT_EQ(dosPathOf(host(DeepestDirectory + "/hh/*.txt")), "Z:\\*.TXT");
    EXPECT_EQ(dosPathOf(host(DeepestDirectory + "/hh/ii")), "Z:\\II");
}

TEST_F(Drives, HostPathsOfAFolderLinkedIntoADriveAreFoundThroughTheLink) {
    makeFolder("real/inner");
    makeFolder("drive");
    std::filesystem::create_directory_symlink(host("real"), host("drive/linked"));
    mapDrives("C=" + host("drive/linked"), host("real/inner"));
    EXPECT_EQ(getCurrentDrive(), 2);  // found by the folder's resolved path
    EXPECT_EQ(currentDirectory(), "INNER");
}

TEST_F(Drives, PathFoldersThatHoldANameInTheirDosForm) {
    makeFolder("bin1");
    makeFolder("bin2/sub");
    makeFolder("bin3");
    for (const char* file : {"bin1/Tool.Cfg", "bin2/sub/tool.cfg", "bin3/other.cfg", "TOOL.CFG"}) makeFile(file);
    std::filesystem::path outside = std::filesystem::temp_directory_path();
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string path = outside.string() + "::" + host("bin1") + ":relative:" + host("bin2") + "/./sub/:" +
                       root.string() + ":" + host("bin3") + ":" + host("missing");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(pathFolderCount(), 8);
    const char* expected[] = {nullptr, nullptr, "C:\\BIN1", nullptr, "C:\\BIN2\\SUB", "C:\\", nullptr, nullptr, nullptr};
    for (int index = 0; index < 9; ++index) {
        char folder[67];
        SCOPED_TRACE(index);
        if (expected[index] == nullptr) {
            EXPECT_EQ(pathFolderHolding(index, "TOOL.CFG", folder), -1);
        } else {
            ASSERT_EQ(pathFolderHolding(index, "TOOL.CFG", folder), 0);
            EXPECT_STREQ(folder, expected[index]);
        }
    }
    unsetenv("PATH");
    EXPECT_EQ(pathFolderCount(), 0);
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(Drives, ArgumentsInDosFormAreDosPathsWhereNoHostEntryHasTheirName) {
    makeFolder("D:");
    makeFolder("sub");
    struct ArgumentCase {
        const char* argument;
        const char* dosPath;  // null: to be taken as a host path
    } cases[] = {
        {"E:", "E:"},
        {"C:\\DOS", "C:\\DOS"},
        {"e:*.txt", "e:*.txt"},
        {"\\GAMES\\*.EXE", "\\GAMES\\*.EXE"},
        {"SUB\\*.TXT", "SUB\\*.TXT"},
        {"C:\\CAF\xc3\x89", "C:\\CAF\x90"},  // the command line's UTF-8 in the code page
        {"D:", nullptr},                     // a folder of that name is here
        {"sub", nullptr},
        {"/sub/x", nullptr},
        {"C:\\\xe2\x82\xac", nullptr},       // no code page form
    };
    for (const ArgumentCase& c : cases) {
        char dos[128] = "unchanged";
        int result = dosPathFromArgument(c.argument, dos, sizeof dos);
        if (c.dosPath) {
            EXPECT_EQ(result, 0) << c.argument;
            EXPECT_EQ(std::string(dos), c.dosPath) << c.argument;
        } else {
            EXPECT_EQ(result, -1) << c.argument;
        }
    }
    char small[4];
    EXPECT_EQ(dosPathFromArgument("C:\\DOS", small, sizeof small), -1);
}
