// jox15.cfg at start-up: files of every length and damage, where the file
// is looked for (current directory, PATH, the user's configuration folder)
// and which files are passed over, links and the folders that hold them
// included, the dialogue when none is found, and where a save may write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "launcher/config_file.h"
#include "launcher/config_load.h"
#include "launcher_fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::ConfigurationBytes;
using fixture::emptyConfiguration;
using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;
using headless::pushText;
using launchertest::tableBytes;

// A table with a text in every slot and both flags as given.
std::string filledTable(char ask, char pause) {
    // A record is 68 bytes: 66 for the text with zeroes after it, then the two flags. "echo slot
    // 0" has 11 characters and gets 55 zeroes. The number in each text makes a record loaded into
    // the wrong slot show.
    std::string table;
    for (int slot = 0; slot < 36; ++slot) {
        std::string text = "echo slot " + std::to_string(slot);
        table += text + std::string(66 - text.size(), '\0') + ask + pause;
    }
    return table;
}

// The tests write files with config(), call begin(), queue the answers to the dialogue and then
// load. The search is pointed at folders of the test drive, so a configuration of the user running
// the tests is not found.
class Configuration : public launchertest::LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        drive.folder("work");
        drive.folder("bin");
        drive.folder("home/jox");
        // The system folders stay behind bin, so that commands such as touch can still be run.
        setenv("PATH", (drive.host("bin") + ":/usr/bin:/bin").c_str(), 1);
        setenv("XDG_CONFIG_HOME", drive.host("home").c_str(), 1);
    }
    // As start-up leaves it for the load: the whole screen cleared, the
    // cursor visible. Keys for the dialogue are pushed after.
    void begin(const std::string& relative = "work") {
        startIn(relative);
        // The load writes into this table, so it has to exist first.
        ASSERT_EQ(createCommandTable(), 0);
        setWindow(1, 1, 80, 25);
        setBackground(0);
        // On a cleared screen an empty row proves that no message was written there.
        clearWindow();
    }
    void config(const std::string& relative, const std::string& contents, unsigned mode = 0600) {
        drive.fileWith(relative, contents);
        // Set after the file is written, since a new file's mode is cut by the umask. The default
        // 0600 lets no one else write, which a file must fulfil to be loaded.
        std::filesystem::permissions(drive.host(relative), std::filesystem::perms(mode));
    }
    static std::string row(int number) { return launchertest::trimmed(headless::rowText(number)); }

    fixture::EnvironmentChange path_{"PATH"};
    fixture::EnvironmentChange configHome_{"XDG_CONFIG_HOME"};
    fixture::EnvironmentChange home_{"HOME"};
};

struct DamageCase {
    const char* name;
    std::string contents;
    std::string table;  // afterwards
    const char* message;  // on row 3, or "" for none
};

std::string slotZeroOfAHundredBytes() {
    // 6 + 60 + 2 + 32 = 100 bytes: the text field of slot 0, the wrong flags x and z, and 32 bytes
    // that reach into the text of slot 1.
    std::string file = "dir /w" + std::string(60, '\0') + "xz" + std::string(32, 'b');
    return file;
}

// A file shorter than the table gets its flags repaired: whatever is not y or n becomes n for the
// first and y for the second, so 'Y' turns into n and '?' into y. A file of full length keeps even
// odd flags and gives no message.
std::vector<DamageCase> damageCases() {
    std::string defaults = emptyConfiguration();
    std::string hundred = slotZeroOfAHundredBytes();
    std::string afterHundred = defaults;
    afterHundred.replace(0, 68, "dir /w" + std::string(60, '\0') + "ny");  // flags repaired
    afterHundred.replace(68, 32, std::string(32, 'b'));                    // what reached slot 1
    std::string odd = filledTable('Y', '?');
    std::string unended = emptyConfiguration();
    // All 66 bytes of the text field are taken and no zero ends it. The load puts one on byte 65,
    // which leaves 65 characters.
    unended.replace(0, 66, std::string(66, 'u'));
    std::string cut = unended;
    cut[65] = '\0';
    return {
        {"Empty", "", defaults, "     Problem with configuration file !!"},
        {"HundredBytes", hundred, afterHundred, "     Problem with configuration file !!"},
        {"OneByteShort", odd.substr(0, ConfigurationBytes - 1), filledTable('n', 'y'),
         "     Problem with configuration file !!"},
        {"WholeWithOddFlagsStandsAsItIs", odd, odd, ""},
        {"LongerLoadsItsFirstRecords", odd + "trailing junk", odd, ""},
        {"TextWithoutItsEndIsCut", unended, cut, ""},
    };
}

class DamagedFile : public Configuration, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, LoadsWhatItCanAndRepairsTheFlags) {
    const DamageCase& c = GetParam();
    config("work/jox15.cfg", c.contents);
    begin();
    loadConfiguration();
    // A file found by the search has its name in capitals in the path; a path made by the dialogue
    // ends in small letters.
    EXPECT_STREQ(launcher.configPath, "C:\\WORK\\JOX15.CFG");
    EXPECT_EQ(tableBytes(), c.table);
    EXPECT_EQ(row(3), c.message);
    // Row 2 is where the dialogue would say that no file was found.
    EXPECT_EQ(row(2), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random files of any length, ten mebibytes among them: the table afterwards
// is the file's first records, every text ends within its field, and a short
// file leaves only y and n in the flags.
TEST_F(Configuration, AnyFileLoadsWithoutHarm) {
    startIn("work");
    // The seed is fixed, so a failing length comes up again on the next run.
    std::mt19937 random(20240601);
    // The fixed lengths lie around the end of the first record (68) and around the end of the
    // table, where being off by one byte would show.
    std::vector<size_t> lengths = {0, 1, 67, 68, 69, 100, ConfigurationBytes - 1, ConfigurationBytes,
                                   ConfigurationBytes + 1, 10u << 20};
    for (int i = 0; i < 300; ++i) lengths.push_back(random() % (ConfigurationBytes + 200));
    drive.keepCreationOrder = false;
    for (size_t length : lengths) {
        // Random where the table is read, the same byte after it.
        std::string contents(length, 'r');
        for (size_t at = 0; at < length && at < ConfigurationBytes + 100; ++at)
            contents[at] = static_cast<char>(random() % 4 == 0 ? 0 : random());
        drive.fileWith("work/fuzz.cfg", contents);
        ASSERT_EQ(createCommandTable(), 0);
        ConfigRead read = readCommandTable("C:\\WORK\\FUZZ.CFG");
        ASSERT_EQ(read, length >= ConfigurationBytes ? ConfigRead::Whole : ConfigRead::Short) << length;
        for (int slot = 0; slot < 36; ++slot) {
            const uint8_t* record = commandSlot(slot);
            ASSERT_NE(std::memchr(record, 0, 66), nullptr) << "slot " << slot << " of " << length;
            for (int at = 0; at < 68; ++at) {
                size_t offset = static_cast<size_t>(slot) * 68 + at;
                size_t text = static_cast<size_t>(slot) * 68;
                // True only for byte 65 of a text that lies wholly in the file and has no zero,
                // the one text byte the load may change. The length is tested first, so that
                // memchr does not read past the contents.
                bool cut = at == 65 && text + 66 <= length && std::memchr(contents.data() + text, 0, 66) == nullptr;
                // Flags are left out of this comparison, as a short file may have had them
                // repaired.
                if (offset < length && at < 66 && !cut) {
                    ASSERT_EQ(record[at], static_cast<uint8_t>(contents[offset]));
                }
            }
            if (read == ConfigRead::Short) {
                ASSERT_TRUE(record[66] == 'y' || record[66] == 'n') << length;
                ASSERT_TRUE(record[67] == 'y' || record[67] == 'n') << length;
            }
        }
        // Each round makes a new table, so the old one is given back first.
        releaseCommandTable();
    }
}

struct LookupCase {
    const char* name;
    bool inWork, inBin, inHome;  // where a trusted file lies
    bool untrustedWork;          // one others may change in the current directory
    const char* found;           // configPath afterwards, or nullptr for the dialogue
};

class Lookup : public Configuration, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, TakesTheFirstTrustedFile) {
    const LookupCase& c = GetParam();
    // Each place gets its own pair of flags (yy, ny, nn), so the loaded table tells where it came
    // from, apart from what the path says.
    if (c.inWork) config("work/jox15.cfg", filledTable('y', 'y'));
    if (c.untrustedWork) config("work/jox15.cfg", filledTable('y', 'y'), 0620);
    // In capitals on the host, so the search on PATH has to find the name whatever its case.
    if (c.inBin) config("bin/JOX15.CFG", filledTable('n', 'y'));
    if (c.inHome) config("home/jox/jox15.cfg", filledTable('n', 'n'));
    begin();
    // Meant for the dialogue. When a file is found the key is never read, and the count of one key
    // left proves it.
    pushKey(keys::ascii('n'));
    loadConfiguration();
    if (c.found == nullptr) {
        EXPECT_EQ(row(2), "     The configuraion file is not in the path !");
        EXPECT_EQ(tableBytes(), emptyConfiguration());
        return;
    }
    EXPECT_STREQ(launcher.configPath, c.found);
    EXPECT_EQ(headless::keysLeft(), 1u) << "no question was asked";
    EXPECT_EQ(row(2), "");
    std::string expected = std::string(c.found) == "C:\\WORK\\JOX15.CFG" ? filledTable('y', 'y')
                           : std::string(c.found) == "C:\\BIN\\JOX15.CFG" ? filledTable('n', 'y')
                                                                            : filledTable('n', 'n');
    EXPECT_EQ(tableBytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lookup,
    ::testing::Values(LookupCase{"CurrentDirectoryFirst", true, true, true, false, "C:\\WORK\\JOX15.CFG"},
                      LookupCase{"ThenPath", false, true, true, false, "C:\\BIN\\JOX15.CFG"},
                      LookupCase{"ThenTheConfigurationFolder", false, false, true, false, "C:\\HOME\\JOX\\JOX15.CFG"},
                      LookupCase{"OneOthersMayChangeIsPassedOver", false, true, false, true, "C:\\BIN\\JOX15.CFG"},
                      LookupCase{"NoneAnywhere", false, false, false, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Configuration, TheConfigurationFolderDefaultsToDotConfigAtHome) {
    // With this variable unset the folder is looked for as .config under HOME; home/jox exists too
    // but holds no file.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", drive.host("home").c_str(), 1);
    drive.folder("home/.config/jox");
    config("home/.config/jox/jox15.cfg", filledTable('y', 'n'));
    begin();
    loadConfiguration();
    EXPECT_EQ(tableBytes(), filledTable('y', 'n'));
}

// Files another user could have written, in every place the lookup goes:
// passed over, and the dialogue says so on a line of its own.
TEST_F(Configuration, FilesOthersCouldHaveWrittenAreNotLoaded) {
    config("work/jox15.cfg", filledTable('y', 'y'), 0602);
    config("bin/jox15.cfg", filledTable('y', 'y'), 0660);
    // The third file is refused for its owner when the tests run as root: its mode is 0600 but it
    // belongs to someone else. Other users cannot give files away, so for them write permission
    // for group and others takes that part.
    bool root = getuid() == 0;
    config("home/jox/jox15.cfg", filledTable('y', 'y'), 0600);
    if (root) ASSERT_EQ(chown(drive.host("home/jox/jox15.cfg").c_str(), 65534, 65534), 0);
    else config("home/jox/jox15.cfg", filledTable('y', 'y'), 0622);
    begin();
    pushKey(keys::ascii('n'));
    loadConfiguration();
    EXPECT_EQ(row(2), "     The configuraion file is not in the path !");
    EXPECT_EQ(row(3), "     A jox15.cfg that others can change was passed over !");
    // The extra line moves the question from row 4, where it stands otherwise, to row 5.
    EXPECT_EQ(row(5), "     Do you want to enter the directory its ?");
    EXPECT_EQ(tableBytes(), emptyConfiguration());
    // The answer n still names the file of the start directory, although that very file was passed
    // over.
    EXPECT_STREQ(launcher.configPath, "C:\\WORK\\jox15.cfg");
}

TEST_F(Configuration, AnswerNMeansTheStartDirectorysFile) {
    begin();
    // Neither key is an answer: the question goes on waiting and is not written a second time, so
    // row 5 stays empty. The capital N then counts like the small one.
    pushText("x?");  // not an answer
    pushKey(keys::ascii('N'));
    loadConfiguration();
    EXPECT_EQ(row(2), "     The configuraion file is not in the path !");
    EXPECT_EQ(headless::cellAttribute(6, 2), 0x03);
    EXPECT_EQ(row(4), "     Do you want to enter the directory its ?");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_STREQ(launcher.configPath, "C:\\WORK\\jox15.cfg");
    EXPECT_EQ(tableBytes(), emptyConfiguration());
}

TEST_F(Configuration, AtTheRootTheFileNameTakesNoSecondBackslash) {
    begin("");
    pushKey(keys::ascii('n'));
    loadConfiguration();
    // The root already ends in a backslash, while C:\WORK needs one before the file name.
    EXPECT_STREQ(launcher.configPath, "C:\\jox15.cfg");
}

TEST_F(Configuration, ANamedDirectoryIsAskedForUntilItHoldsTheFile) {
    drive.folder("cfg");
    drive.folder("work/other");
    drive.folder("bin/jox15.cfg");  // a folder of that name is no file
    config("cfg/jox15.cfg", filledTable('n', 'n'));
    config("work/other/jox15.cfg", filledTable('y', 'y'), 0666);
    begin();
    // Three rounds of question and directory. The first finds only a folder of the right name, the
    // second a file with mode 0666, and the third the file that is loaded.
    pushKey(keys::ascii('y'));
    pushText("C:\\BIN\r");
    pushKey(keys::ascii('y'));
    pushText("C:\\WORK\\OTHER\\\r");  // one others may change, and a backslash at the end
    pushKey(keys::ascii('y'));
    pushText("C:\\CFG\r");
    loadConfiguration();
    EXPECT_EQ(row(4), "     Do you want to enter the directory its ?");
    EXPECT_EQ(row(6), "     Enter its directory : C:\\BIN");
    EXPECT_EQ(row(8), "     Still can't find it..............sorry");
    EXPECT_EQ(row(9), "     Either find it, or next time just hit  'N' when it asks.");
    EXPECT_EQ(row(11), "     Do you want to enter the directory its ?");
    EXPECT_EQ(row(13), "     Enter its directory : C:\\WORK\\OTHER\\");
    // The second round has this line more than the first: "sorry" follows its prompt by three rows
    // (13 to 16) instead of two (6 to 8), and everything after it moves down as well.
    EXPECT_EQ(row(14), "     A jox15.cfg that others can change was passed over !");
    EXPECT_EQ(row(16), "     Still can't find it..............sorry");
    EXPECT_EQ(row(21), "     Enter its directory : C:\\CFG");
    // Nothing is said after the third directory, since its file was found.
    EXPECT_EQ(row(22), "");
    EXPECT_STREQ(launcher.configPath, "C:\\CFG\\jox15.cfg");
    EXPECT_EQ(tableBytes(), filledTable('n', 'n'));
}

TEST_F(Configuration, EscapeAtTheDirectoryLooksInTheRootOfTheDrive) {
    config("jox15.cfg", filledTable('y', 'n'));
    // Here the user's configuration folder does not even exist; the search must go on to the
    // dialogue all the same.
    std::filesystem::remove(drive.host("home/jox"));
    begin();
    pushKey(keys::ascii('y'));
    pushText("C:\\BIN");
    // Escape throws away the typed C:\BIN. The file name is then joined to an empty directory,
    // which gives \jox15.cfg without a drive letter.
    pushKey(keys::Escape);
    loadConfiguration();
    EXPECT_STREQ(launcher.configPath, "\\jox15.cfg");
    EXPECT_EQ(tableBytes(), filledTable('y', 'n'));
}

TEST_F(Configuration, AFileThatCannotBeOpenedKeepsItsPathForTheSave) {
    if (getuid() == 0) GTEST_SKIP() << "root opens any file";
    // Mode 0200 lets no one else write, so the file is accepted by the search, but its owner
    // cannot read it either.
    config("work/jox15.cfg", filledTable('y', 'y'), 0200);
    begin();
    loadConfiguration();
    EXPECT_EQ(row(3), "     Can't open configuration file !!");
    EXPECT_STREQ(launcher.configPath, "C:\\WORK\\JOX15.CFG");
    EXPECT_EQ(tableBytes(), emptyConfiguration());
}

// The whole program: the commands of the file work from the first key.
TEST_F(Configuration, StartUpLoadsTheCommandsBeforeTheListing) {
    std::string table = emptyConfiguration();
    // Nine characters replace nine zeroes, so the record keeps its length and the flags stay at
    // bytes 66 and 67.
    table.replace(0, 9, "touch ran");
    // With both flags n the command asks for no arguments and does not pause, so the space alone
    // runs it and the next key, Escape, ends the program.
    table[66] = 'n';
    table[67] = 'n';
    config("work/jox15.cfg", table);
    startIn("work");
    pushKey(keys::ascii(' '));
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_TRUE(drive.exists("work/ran"));
}

// No file anywhere: the dialogue comes before the first listing, and the
// answer n makes a later save write the start-up directory's file.
TEST_F(Configuration, WithoutAFileTheSaveGoesToTheStartDirectory) {
    setenv("XDG_CONFIG_HOME", drive.host("nowhere").c_str(), 1);
    startIn("work");
    pushKey(keys::ascii('n'));
    // Reached only after the n has been read, so the question came before the listing.
    pushCheck([] { EXPECT_EQ(textAt(3, 1, 20), "PATH   :  C:\\WORK\\*."); });
    // Tab opens the editor, Escape and y save and close it, and the last Escape ends the program.
    pushKey(keys::Tab);
    pushKey(keys::Escape);
    pushKey(keys::ascii('y'));
    pushKey(keys::Escape);
    // The temporary vector lives until the call has returned, so the argument list stays valid for
    // the whole run.
    int code = headless::runJox(1, std::vector<const char*>{"jox", nullptr}.data());
    releaseEntryTable();
    release(screenAtStart.startupScreen.cells);
    // Cleared after the release, so that no pointer to the freed cells is left for a later test.
    screenAtStart.startupScreen.cells = nullptr;
    EXPECT_EQ(code, 0);
    // No slot was changed, so the file holds the table of defaults.
    EXPECT_EQ(drive.contents("work/jox15.cfg"), emptyConfiguration());
}

// Links as another user could plant them, in the current directory (work)
// and on the way to the user's commands: mine/jox.cfg, and store/real/jox.cfg
// at the end of a chain whose second link is relative to its own folder
// (read from the current directory it would name real/jox.cfg instead).
constexpr uid_t Stranger = 12345;  // no one the tests run as

// The target is stored as it is given and is read from the link's own folder, so ../mine in work
// leads to mine beside it.
void makeLink(const fixture::TempFolder& drive, const std::string& relative, const std::string& target) {
    std::filesystem::create_symlink(target, drive.host(relative));
}

void giveToStranger(const fixture::TempFolder& drive, const std::string& relative) {
    // lchown changes the link itself; chown would follow it and change the owner of its target.
    EXPECT_EQ(lchown(drive.host(relative).c_str(), Stranger, Stranger), 0) << relative;
}

void setMode(const fixture::TempFolder& drive, const std::string& relative, unsigned mode) {
    std::filesystem::permissions(drive.host(relative), std::filesystem::perms(mode));
}

void linkToMine(const fixture::TempFolder& drive) { makeLink(drive, "work/jox15.cfg", "../mine/jox.cfg"); }

void chainToStore(const fixture::TempFolder& drive) {
    makeLink(drive, "work/jox15.cfg", "../store/deep/next");
    makeLink(drive, "store/deep/next", "../real/jox.cfg");
}

using Plant = std::function<void(const fixture::TempFolder&)>;

// Lays out three files with different flags: mine (yn), store/real (nn) and real (yy). The last is
// what the chain would reach if its second link were read from the current directory.
class PlantedLinks : public Configuration {
protected:
    void plantOn(const Plant& plant, bool byStranger) {
        // The skip leaves only this function. The calling test goes on, which is why it asks
        // IsSkipped() right after.
        if (byStranger && getuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
        drive.folder("mine");
        drive.folder("store/deep");
        drive.folder("store/real");
        drive.folder("real");
        config("mine/jox.cfg", filledTable('y', 'n'));
        config("store/real/jox.cfg", filledTable('n', 'n'));
        config("real/jox.cfg", filledTable('y', 'y'));
        // Runs last, because it links to the files and changes owners or modes of the folders made
        // above.
        plant(drive);
    }
};

struct LinkCase {
    const char* name;
    Plant plant;
    bool byStranger;      // needs another user's entry
    const char* loaded;   // the file whose commands are loaded, or nullptr
    bool passedOver;      // when none is: the dialogue says one was passed over
};

class LinkLookup : public PlantedLinks, public ::testing::WithParamInterface<LinkCase> {};

// A file is loaded only if its links, the folders that hold them and the file itself could not
// have been put there by someone else. Otherwise the dialogue follows, as if there were no file.
TEST_P(LinkLookup, TakesOnlyWhatNoOneElseCouldHavePlanted) {
    const LinkCase& c = GetParam();
    plantOn(c.plant, c.byStranger);
    if (IsSkipped()) return;
    begin();
    pushKey(keys::ascii('n'));
    loadConfiguration();
    if (c.loaded != nullptr) {
        EXPECT_EQ(row(2), "");
        // The path stays that of the link, not of the file it leads to, so a save goes the same
        // way again.
        EXPECT_STREQ(launcher.configPath, "C:\\WORK\\JOX15.CFG");
        EXPECT_EQ(tableBytes(), drive.contents(c.loaded));
        return;
    }
    EXPECT_EQ(row(2), "     The configuraion file is not in the path !");
    // A link to itself counts as passed over, while a link to nothing is treated like a file that
    // is not there and gets no extra line.
    EXPECT_EQ(row(3), c.passedOver ? "     A jox15.cfg that others can change was passed over !" : "");
    EXPECT_EQ(tableBytes(), emptyConfiguration());
}

// In a folder its group may write to, others could replace an entry, so 0775 is refused. The
// sticky bit (01775, 01777) lets only the owner of an entry, the owner of the folder or root
// remove or rename it, and the same folder is then accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkLookup,
    ::testing::Values(
        LinkCase{"ToTheUsersFile", linkToMine, false, "mine/jox.cfg", false},
        LinkCase{"AChainEachReadFromItsOwnFolder", chainToStore, false, "store/real/jox.cfg", false},
        LinkCase{"OfAnotherUser",
                 [](const fixture::TempFolder& d) { linkToMine(d), giveToStranger(d, "work/jox15.cfg"); }, true,
                 nullptr, true},
        LinkCase{"InAFolderOfAnotherUser",
                 [](const fixture::TempFolder& d) { linkToMine(d), giveToStranger(d, "work"); }, true, nullptr, true},
        LinkCase{"AChainWithALinkOfAnotherUser",
                 [](const fixture::TempFolder& d) { chainToStore(d), giveToStranger(d, "store/deep/next"); }, true,
                 nullptr, true},
        LinkCase{"AChainThroughAFolderOfAnotherUser",
                 [](const fixture::TempFolder& d) { chainToStore(d), giveToStranger(d, "store/deep"); }, true,
                 nullptr, true},
        LinkCase{"InAGroupWritableFolder", [](const fixture::TempFolder& d) { linkToMine(d), setMode(d, "work", 0775); },
                 false, nullptr, true},
        LinkCase{"InAStickyGroupWritableFolder",
                 [](const fixture::TempFolder& d) { linkToMine(d), setMode(d, "work", 01775); }, false, "mine/jox.cfg",
                 false},
        LinkCase{"ToAFileInAGroupWritableFolder",
                 [](const fixture::TempFolder& d) { linkToMine(d), setMode(d, "mine", 0775); }, false, nullptr, true},
        LinkCase{"ToAFileInAStickyFolderAllMayWrite",
                 [](const fixture::TempFolder& d) { linkToMine(d), setMode(d, "mine", 01777); }, false,
                 "mine/jox.cfg", false},
        LinkCase{"ToItself", [](const fixture::TempFolder& d) { makeLink(d, "work/jox15.cfg", "jox15.cfg"); }, false,
                 nullptr, true},
        LinkCase{"ToNothing", [](const fixture::TempFolder& d) { makeLink(d, "work/jox15.cfg", "../mine/none.cfg"); },
                 false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string digest(const std::string& bytes) {
    // The hash need not be the same from one run to the next; both states compared come from the
    // same process.
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

// Everything under the drive: a folder, a link's target or a file's bytes
// (as their length and a digest, to keep a difference short).
std::map<std::string, std::string> diskState(const fixture::TempFolder& drive) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.root())) {
        std::string relative = entry.path().lexically_relative(drive.root()).string();
        // The link is asked about first, because is_directory follows links and would take a link
        // to a folder for the folder.
        state[relative] = entry.is_symlink()     ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                          : entry.is_directory() ? "folder"
                                                 : digest(drive.contents(relative));
    }
    return state;
}

struct SaveCase {
    const char* name;
    Plant plant;
    bool byStranger;
    const char* written;  // the file that takes the commands, or nullptr: nothing changes
};

class PlantedSave : public PlantedLinks, public ::testing::WithParamInterface<SaveCase> {};

// Tab, Escape, y with jox15.cfg of the current directory to save to: the
// commands go only where they would be loaded from; anywhere else the save
// says "CAN'T DO THAT !" and every byte on the disk stays as it was.
TEST_P(PlantedSave, WritesOnlyWhereTheFileWouldBeLoadedFrom) {
    const SaveCase& c = GetParam();
    plantOn(c.plant, c.byStranger);
    if (IsSkipped()) return;
    startListing("work");
    std::strcpy(launcher.configPath, "C:\\WORK\\jox15.cfg");
    setSlot(0, "echo saved");
    // Taken before the save, with only the written file replaced. The comparison therefore also
    // shows a link that was turned into a plain file, a leftover temporary file or a change to one
    // of the other commands.
    std::map<std::string, std::string> expected = diskState(drive);
    // Where the file does not exist yet, this adds it to the expected state.
    if (c.written != nullptr) expected[c.written] = digest(tableBytes());
    pushKey(keys::Escape);
    pushKey(keys::ascii('y'));
    if (c.written == nullptr) {
        pushCheck([] { EXPECT_EQ(textAt(25, 12, 22), "       CAN'T DO THAT !"); });
        // One key closes the message and leads back to the editor; Escape and n then leave it
        // without a second attempt to save.
        pushKey(keys::ascii('k'));
        pushKey(keys::Escape);
        pushKey(keys::ascii('n'));
    }
    // Everything queued above is read inside this call.
    handleKey(keys::Tab);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(diskState(drive), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedSave,
    ::testing::Values(
        SaveCase{"ThroughTheUsersLink", linkToMine, false, "mine/jox.cfg"},
        SaveCase{"ThroughALinkOfAnotherUser",
                 [](const fixture::TempFolder& d) { linkToMine(d), giveToStranger(d, "work/jox15.cfg"); }, true,
                 nullptr},
        SaveCase{"ThroughALinkInAFolderOfAnotherUser",
                 [](const fixture::TempFolder& d) { linkToMine(d), giveToStranger(d, "work"); }, true, nullptr},
        SaveCase{"ThroughAChainWithALinkOfAnotherUser",
                 [](const fixture::TempFolder& d) { chainToStore(d), giveToStranger(d, "store/deep/next"); }, true,
                 nullptr},
        SaveCase{"OverAFileOthersMayWrite",
                 [](const fixture::TempFolder& d) {
                     d.fileWith("work/jox15.cfg", "their commands");
                     // The mode comes after the writing, as the umask could take the write
                     // permissions from a new file. The file belongs to the user, and the
                     // permissions alone refuse the save.
                     setMode(d, "work/jox15.cfg", 0666);
                 },
                 false, nullptr},
        SaveCase{"ANewFileInAGroupWritableFolder", [](const fixture::TempFolder& d) { setMode(d, "work", 0775); },
                 false, nullptr},
        SaveCase{"ANewFileInAStickyFolder", [](const fixture::TempFolder& d) { setMode(d, "work", 01777); }, false,
                 "work/jox15.cfg"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
