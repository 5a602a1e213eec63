// jox-config, the program: a table to its text and back to the same bytes,
// what the text cannot carry said on standard error, and the table written
// whole, beside its old self and readable for jox whatever the umask.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/command_table.h"
#include "support/host_files.h"

namespace fs = std::filesystem;

namespace {

// Each test runs the built jox-config through the shell in a temporary folder of its own and
// judges it by exit status, the two output streams and the files it leaves. Tables are made in
// memory with emptyTable and setSlot; roundTrip passes one through text and then build, so
// comparing its result with the table covers both directions at once. SlotCases holds records that
// survive this unchanged, LossCases tables that the text cannot carry whole. The last tests cover
// the refusal of a short file and the way build replaces its target.
struct Finished {
    int status;
    std::string out;
    std::string err;
};

// A table never edited: every text zero, ask 'n', pause 'y'.
std::string emptyTable() {
    std::string table(CommandTableSize, '\0');
    for (int slot = 0; slot < CommandSlots; ++slot) {
        // A slot takes 68 bytes: slot 1 starts at byte 68, slot 35 at 2380, and 36 of them make
        // the 2448 of the table.
        table[slot * CommandSlotSize + SlotAskForArguments] = 'n';
        table[slot * CommandSlotSize + SlotPauseAfterReturn] = 'y';
    }
    return table;
}

// Clearing all 66 bytes first keeps the tail of a longer, earlier text out of the record. A text
// of exactly 66 bytes fits, but then no zero follows it. A failed size check leaves only this
// function; the calling test goes on.
void setSlot(std::string* table, int slot, const std::string& text, char ask, char pause) {
    ASSERT_LE(text.size(), size_t(CommandTextSize));
    char* record = table->data() + slot * CommandSlotSize;
    std::memset(record, 0, CommandTextSize);
    std::memcpy(record, text.data(), text.size());
    record[SlotAskForArguments] = ask;
    record[SlotPauseAfterReturn] = pause;
}

class JoxConfig : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jox-config-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable string, and
        // folder is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string path(const char* name) const { return (folder / name).string(); }

    void write(const char* name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // Each argument is quoted by itself, so a space in a path does not split it. Both streams go
    // to files in the test's folder, overwritten by the next run and read once the program has
    // ended.
    Finished run(const std::vector<std::string>& arguments) const {
        std::string command = hostfiles::shellQuoted(JOX_BUILD_DIR "/jox-config");
        for (const std::string& argument : arguments) command += " " + hostfiles::shellQuoted(argument);
        command +=
            " >" + hostfiles::shellQuoted(path("stdout")) + " 2>" + hostfiles::shellQuoted(path("stderr"));
        int status = std::system(command.c_str());
        // A shell ended by a signal has no exit code; -1 cannot be mistaken for the 0 or 1 the
        // tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, hostfiles::contentsOf(path("stdout")),
                hostfiles::contentsOf(path("stderr"))};
    }

    // text, then build: the bytes of the table made of the text.
    std::string roundTrip(const std::string& table, Finished* text) const {
        // The rebuilt table gets a file of its own, so the bytes returned cannot be those of the
        // input. The outcome of the first step is left to the caller, because a table with losses
        // ends it with status 1; build must accept the text either way.
        write("table.cfg", table);
        *text = run({"text", path("table.cfg")});
        write("table.txt", text->out);
        Finished built = run({"build", path("table.txt"), path("again.cfg")});
        EXPECT_EQ(built.status, 0) << built.err << text->out;
        return hostfiles::contentsOf(path("again.cfg"));
    }
};

TEST_F(JoxConfig, TheSampleComesBackByteForByte) {
    std::string sample = hostfiles::contentsOf(JOX_BUILD_DIR "/jox15.cfg");
    ASSERT_EQ(sample.size(), size_t(CommandTableSize));
    Finished text;
    EXPECT_TRUE(hostfiles::sameBytes(roundTrip(sample, &text), sample));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_NE(text.out.find("\nSpace    n   n    less -- %B\n"), std::string::npos) << text.out;
}

// Each slot of the table, and the line of the text it comes out as (none
// for a slot as a table never edited holds it).
struct SlotCase {
    const char* text;  // the 66 bytes of text, zeros after these
    // Given apart from the text because a zero may stand inside it: the case with ls, a zero and
    // -la has 7 bytes, where strlen would give 2.
    size_t size;
    char ask, pause;
    const char* line;
};

// Only the outermost spaces become \x20, so two spaces on each side of ls give \x20 ls \x20. A
// backslash is doubled, which keeps the four typed characters \x41 apart from an escape. An empty
// text has no line only with ask n and pause y; with other letters the line is needed to carry
// them, and \x00 stands for the text.
const SlotCase SlotCases[] = {
    {"ls", 2, 'n', 'n', "ls"},
    {"ls", 2, 'n', 'y', "ls"},
    {"ls", 2, 'y', 'n', "ls"},
    {"ls", 2, 'y', 'y', "ls"},
    {"", 0, 'n', 'y', nullptr},
    {"", 0, 'y', 'n', "\\x00"},
    {"", 0, 'n', 'n', "\\x00"},
    {"", 0, 'y', 'y', "\\x00"},
    {"  ls  ", 6, 'n', 'y', "\\x20 ls \\x20"},
    {" ", 1, 'n', 'y', "\\x20"},
    {"grep a\\|b", 9, 'n', 'y', "grep a\\\\|b"},
    {"\xB3 \x82t\xE9 \xDB", 8, 'n', 'y', "\\xB3 \\x82t\\xE9 \\xDB"},
    {"tab\there\x7f", 9, 'n', 'y', "tab\\x09here\\x7F"},
    {"\\x41", 4, 'n', 'y', "\\\\x41"},
    // What typing in the editor leaves after the end, and a text of 65.
    {"ls\0-la\x1b", 7, 'n', 'y', "ls\\x00-la\\x1B"},
    {"\0old", 4, 'y', 'y', "\\x00old"},
    {"01234567890123456789012345678901234567890123456789012345678901234", 65, 'n', 'y',
     "01234567890123456789012345678901234567890123456789012345678901234"},
};

TEST_F(JoxConfig, EveryTableTheEditorWritesComesBack) {
    std::string table = emptyTable();
    int slot = 0;
    for (const SlotCase& c : SlotCases) setSlot(&table, slot++, std::string(c.text, c.size), c.ask, c.pause);

    Finished text;
    EXPECT_TRUE(hostfiles::sameBytes(roundTrip(table, &text), table));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");

    const char* const keys[] = {"Space", "B", "F", "I", "J", "L",  "O",  "Q",  "S",
                                "U",     "V", "W", "Y", "Z", "F1", "F2", "F3", "F4"};
    slot = 0;
    for (const SlotCase& c : SlotCases) {
        const char* key = keys[slot++];
        char head[32];
        // The padding to nine columns keeps the key F from matching the line of F1, and the line
        // break keeps a key from matching inside a command.
        std::snprintf(head, sizeof head, "\n%-9s", key);
        if (c.line == nullptr) {
            EXPECT_EQ(text.out.find(head), std::string::npos) << key << text.out;
            continue;
        }
        std::snprintf(head, sizeof head, "\n%-9s%c   %c    ", key, c.ask, c.pause);
        EXPECT_NE(text.out.find(head + std::string(c.line) + "\n"), std::string::npos)
            << key << ": " << c.line << "\n"
            << text.out;
    }
}

// Tables the editor does not write: the text says what it leaves out and
// holds what jox reads of them.
struct LossCase {
    const char* name;
    void (*damage)(std::string* table);
    const char* said;
    const char* line;
};

// A letter byte that is neither y nor n comes out as n, even a capital Y. No case damages slot 0,
// whose line the last case looks for.
const LossCase LossCases[] = {
    {"AskByteOtherThanYOrN", [](std::string* t) { setSlot(t, 1, "ls", 'Y', 'y'); },
     "B: the ask byte is 0x59, not y or n", "\nB        n   y    ls\n"},
    {"PauseByteZero", [](std::string* t) { setSlot(t, 35, "", 'n', '\0'); },
     "0: the pause byte is 0x00, not y or n", "\n0        n   n    \\x00\n"},
    {"TextWithoutItsEnd",
     [](std::string* t) { std::memset(t->data() + CommandSlotSize, 'x', CommandTextSize); },
     "B: the text has no end within its 66 bytes",
     "\nB        n   y    xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"},
    {"BytesAfterTheTable", [](std::string* t) { *t += "tail"; },
     "the bytes after the first 2448 are not a part of the table", "\nSpace    n   n    ls\n"},
};

class JoxConfigLoss : public JoxConfig, public ::testing::WithParamInterface<LossCase> {};

TEST_P(JoxConfigLoss, SaysWhatTheTextLeavesOut) {
    std::string table = emptyTable();
    setSlot(&table, 0, "ls", 'n', 'n');
    GetParam().damage(&table);
    Finished text;
    std::string again = roundTrip(table, &text);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.err.find(GetParam().said), std::string::npos) << text.err;
    EXPECT_NE(text.out.find(GetParam().line), std::string::npos) << text.out;
    // Only the size is compared, since what was left out does not come back: the table with a tail
    // goes in with 2452 bytes and returns with 2448.
    EXPECT_EQ(again.size(), size_t(CommandTableSize));
}

// The case names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, JoxConfigLoss, ::testing::ValuesIn(LossCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoxConfig, AFileShorterThanATableIsRefused) {
    write("short.cfg", emptyTable().substr(0, 100));
    Finished text = run({"text", path("short.cfg")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_NE(text.err.find("short.cfg:0: it has 100 bytes; a command table has 2448"), std::string::npos)
        << text.err;
}

TEST_F(JoxConfig, BuildReplacesTheFileWithOneJoxTrustsWhateverTheUmask) {
    write("commands.txt", "Space n n ls\n");
    write("jox15.cfg", "old");
    ASSERT_EQ(chmod(path("jox15.cfg").c_str(), 0600), 0);
    {
        // The program inherits this mask through the shell. Under 077 a file created with 0666
        // would get 0600, which is also the old file's mode, so the 0644 expected below can come
        // from neither.
        hostfiles::Umask strict(077);
        Finished built = run({"build", path("commands.txt"), path("jox15.cfg")});
        EXPECT_EQ(built.status, 0) << built.err;
    }
    struct stat facts;
    ASSERT_EQ(stat(path("jox15.cfg").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0644u);
    std::string expected = emptyTable();
    setSlot(&expected, 0, "ls", 'n', 'n');
    EXPECT_TRUE(hostfiles::sameBytes(hostfiles::contentsOf(path("jox15.cfg")), expected));
    EXPECT_EQ(hostfiles::namesIn(folder.string()),
              (std::vector<std::string>{"commands.txt", "jox15.cfg", "stderr", "stdout"}))
        << "no temporary file left beside it";
}

// The rename is the last step: when it fails, the file beside is gone too.
TEST_F(JoxConfig, ABuildThatCannotReplaceLeavesNothingBehind) {
    write("commands.txt", "Space n n ls\n");
    // A folder in the target's place makes renaming a plain file over it fail for root too, which
    // permissions would not ensure.
    fs::create_directories(folder / "jox15.cfg/kept");
    Finished built = run({"build", path("commands.txt"), path("jox15.cfg")});
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("jox15.cfg:0: cannot write it: "), std::string::npos) << built.err;
    EXPECT_TRUE(fs::is_directory(folder / "jox15.cfg/kept"));
    EXPECT_EQ(hostfiles::namesIn(folder.string()),
              (std::vector<std::string>{"commands.txt", "jox15.cfg", "stderr", "stdout"}));
}

}  // namespace
