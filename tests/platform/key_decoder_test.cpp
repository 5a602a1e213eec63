// Terminal byte strings to PC keys, as the terminal device reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/posix/terminal/key_decoder.h"

namespace {

// Every key in `bytes`, taken as the device takes them: first while more
// bytes might come, then, with the input quiet, whatever is left.
std::vector<uint16_t> keysOf(const std::string& bytes) {
    KeyBytes pending{};
    std::memcpy(pending.bytes, bytes.data(), bytes.size());
    pending.length = static_cast<int>(bytes.size());
    std::vector<uint16_t> keys;
    uint16_t key;
    while (takeKey(&pending, false, &key)) keys.push_back(key);
    while (takeKey(&pending, true, &key)) keys.push_back(key);
    return keys;
}

struct Case {
    const char* bytes;
    std::vector<uint16_t> keys;
};

std::string hex(const std::vector<uint16_t>& keys) {
    std::string text;
    char one[8];
    for (uint16_t key : keys) {
        std::snprintf(one, sizeof one, "%04X ", key);
        text += one;
    }
    return text;
}

void expectKeys(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(hex(keysOf(c.bytes)), hex(c.keys)) << "bytes: " << c.bytes;
}

TEST(KeyDecoder, PlainAndControlKeys) {
    expectKeys({
        {"a", {0x0061}},
        {"Z9 ", {0x005A, 0x0039, 0x0020}},
        {"\r", {0x1C0D}},
        {"\t", {0x0F09}},
        {"\x7f", {0x0E08}},  // Backspace as most terminals send it
        {"\b", {0x0E08}},    // and as the others do
        {"\x03", {0x2E03}},  // Ctrl+C arrives as a key in raw mode
        {"\x01\x1a", {0x1E01, 0x2C1A}},
        {"\n", {0x240A}},
    });
}

TEST(KeyDecoder, FunctionKeysOfEveryFlavour) {
    expectKeys({
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},  // xterm F1-F4
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},  // rxvt
        {"\x1b[[A\x1b[[B\x1b[[E", {0x3B00, 0x3C00, 0x3F00}},  // Linux console
        {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
        {"\x1b[23~\x1b[24~", {0x8500, 0x8600}},
        {"\x1b[1;2P\x1b[15;2~\x1b[21;2~", {0x5400, 0x5800, 0x5D00}},  // Shift
        {"\x1b[1;5P\x1b[21;5~\x1b[24;5~", {0x5E00, 0x6700, 0x8A00}},  // Ctrl
        {"\x1b[1;3Q\x1b[21;3~\x1b[23;3~", {0x6900, 0x7100, 0x8B00}},  // Alt
        {"\x1b[23;2~\x1b[24;2~", {0x8700, 0x8800}},
        {"\x1bO2P", {0x5400}},                                // old xterm modifier
        {"\x1b[25~\x1b[34~", {0x5600, 0x5D00}},              // rxvt's Shift+F3, F10
        {"\x1b[11^\x1b[23$", {0x5E00, 0x8700}},              // rxvt's Ctrl and Shift marks
    });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
    expectKeys({
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {0x4700, 0x4F00, 0x4700, 0x4F00}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0x4700, 0x4F00, 0x4700, 0x4F00}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
        {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", {0x8D00, 0x9100, 0x7400, 0x7300}},
        {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {0x7700, 0x7500, 0x8400, 0x7600}},
        {"\x1b[1;3A\x1b[3;3~\x1b[1;9D", {0x9800, 0xA300, 0x9B00}},
        {"\x1b[1;2A\x1b[a", {0x4800, 0x4800}},  // Shift leaves arrows as they are
        {"\x1bOa\x1bOd", {0x8D00, 0x7300}},     // rxvt's Ctrl+arrows
        {"\x1b\x1b[A", {0x9800}},               // rxvt's Alt+Up
        {"\x1b[Z", {0x0F00}},                   // Shift+Tab
        {"\x1bOM\x1bOk\x1bOp", {0x1C0D, 0x002B, 0x0030}},  // the keypad in application mode
    });
}

TEST(KeyDecoder, AltWithACharacterIsOneAltKey) {
    expectKeys({
        {"\x1bx", {0x2D00}},
        {"\x1bq\x1bm", {0x1000, 0x3200}},
        {"\x1bQ", {0x1000}},
        {"\x1b" "1\x1b" "0\x1b-", {0x7800, 0x8100, 0x8200}},
        {"\x1b\r", {0x1C00}},
        {"\x1b ", {KeyWithoutCommand}},
        {"\x1b\xc3\xa9", {KeyWithoutCommand}},
    });
}

TEST(KeyDecoder, EscapeAloneOnlyWhenNothingFollows) {
    KeyBytes pending{};
    pending.bytes[0] = 0x1B;
    pending.length = 1;
    uint16_t key = 0;
    EXPECT_FALSE(takeKey(&pending, false, &key));
    ASSERT_TRUE(takeKey(&pending, true, &key));
    EXPECT_EQ(key, 0x011B);
    EXPECT_EQ(pending.length, 0);

    expectKeys({
        {"\x1b", {0x011B}},
        {"\x1b\x1b", {0x0100}},       // Alt+Escape, never the Escape that ends the program
        {"\x1b[", {0x1A00}},          // Alt+[ when nothing follows
        {"\x1bO", {0x1800}},          // Alt+O likewise
        {"\x1b\x1b" "a", {0x0100, 0x0061}},
    });
}

TEST(KeyDecoder, UnknownSequencesAreOneKeyWithoutCommand) {
    expectKeys({
        {"\x1b[99~", {KeyWithoutCommand}},
        {"\x1b[>84;0;0c", {KeyWithoutCommand}},
        {"\x1b[1;2;3;4;5A", {KeyWithoutCommand}},
        {"\x1b[E\x1bOE\x1b[G", {KeyWithoutCommand, KeyWithoutCommand, KeyWithoutCommand}},
        {"\x1bOz", {KeyWithoutCommand}},
        {"\x1b[[Z", {KeyWithoutCommand}},
        {"\x1b[1;5", {KeyWithoutCommand}},       // cut short by silence
        {"\x1b[12\x1b[A", {KeyWithoutCommand, 0x4800}},  // cut short by the next ESC
        {"\x1b[1 q", {KeyWithoutCommand}},        // with an intermediate byte
    });
    // None of them is a key the program has a command for.
    for (int scan : {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 75, 77, 80, 133, 134})
        EXPECT_NE(KeyWithoutCommand >> 8, scan);
}

TEST(KeyDecoder, SequencesArrivingInPieces) {
    for (const char* sequence : {"\x1b[24~", "\x1b[1;5A", "\x1bOP", "\x1b[[C", "\x1b\x1b[B", "\xe2\x94\x80"}) {
        std::string bytes = sequence;
        std::vector<uint16_t> whole = keysOf(bytes);
        ASSERT_EQ(whole.size(), 1u) << sequence;
        for (size_t split = 1; split < bytes.size(); ++split) {
            KeyBytes pending{};
            std::memcpy(pending.bytes, bytes.data(), split);
            pending.length = static_cast<int>(split);
            uint16_t key = 0;
            EXPECT_FALSE(takeKey(&pending, false, &key)) << sequence << " split at " << split;
            std::memcpy(pending.bytes + pending.length, bytes.data() + split, bytes.size() - split);
            pending.length = static_cast<int>(bytes.size());
            ASSERT_TRUE(takeKey(&pending, false, &key));
            EXPECT_EQ(key, whole[0]) << sequence << " split at " << split;
            EXPECT_EQ(pending.length, 0);
        }
    }
}

TEST(KeyDecoder, Utf8CharactersAreTheirCodePageByte) {
    expectKeys({
        {"\xc3\xa9", {0x0082}},          // é
        {"\xc3\x89", {0x0090}},          // É
        {"\xc3\x9f", {0x00E1}},          // ß
        {"\xe2\x94\x80", {0x00C4}},      // ─
        {"\xc2\xa0", {0x00FF}},          // no-break space
        {"\xe2\x98\xba", {KeyWithoutCommand}},  // ☺ is the glyph of a control code
        {"\xe2\x82\xac", {KeyWithoutCommand}},  // € is not in the code page
        {"\xf0\x9f\x98\x80", {KeyWithoutCommand}},
        {"\xc3\xa9\xc3\xa8", {0x0082, 0x008A}},
    });
}

TEST(KeyDecoder, InvalidUtf8IsOneKeyPerBrokenPiece) {
    expectKeys({
        {"\x80", {KeyWithoutCommand}},
        {"\xff" "a", {KeyWithoutCommand, 0x0061}},
        {"\xc0\xaf", {KeyWithoutCommand, KeyWithoutCommand}},  // overlong
        {"\xe2\x94" "a", {KeyWithoutCommand, 0x0061}},
        {"\xed\xa0\x80", {KeyWithoutCommand, KeyWithoutCommand, KeyWithoutCommand}},  // surrogate
        {"\xc3", {KeyWithoutCommand}},  // truncated, then silence
        {"\xc3\x1b[A", {KeyWithoutCommand, 0x4800}},
    });
}

// Every key in `bytes` as the device takes them from a terminal that sends
// `piece` bytes at a time: the buffer filled as far as it goes, the keys
// taken, then the next piece; at the end the input goes quiet.
std::vector<uint16_t> keysArrivingInPieces(const std::string& bytes, size_t piece) {
    KeyBytes pending{};
    std::vector<uint16_t> keys;
    uint16_t key;
    for (size_t sent = 0; sent < bytes.size();) {
        size_t room = sizeof pending.bytes - static_cast<size_t>(pending.length);
        size_t count = std::min({piece, room, bytes.size() - sent});
        std::memcpy(pending.bytes + pending.length, bytes.data() + sent, count);
        pending.length += static_cast<int>(count);
        sent += count;
        while (takeKey(&pending, false, &key)) keys.push_back(key);
    }
    while (takeKey(&pending, true, &key)) keys.push_back(key);
    return keys;
}

// Bytes longer than the decoder's buffer, and the keys they are.
struct LongCase {
    std::string bytes;
    std::vector<uint16_t> keys;
};

// Every case arriving in pieces of each size; a failure names the case by
// `shown` bytes after its ESC.
void expectKeysInPieces(const std::vector<LongCase>& cases, std::initializer_list<size_t> pieces, size_t shown) {
    for (const LongCase& c : cases)
        for (size_t piece : pieces)
            EXPECT_EQ(hex(keysArrivingInPieces(c.bytes, piece)), hex(c.keys))
                << c.bytes.substr(1, shown) << "... in pieces of " << piece;
}

TEST(KeyDecoder, SequenceLongerThanTheBufferIsOneKeyWhole) {
    const std::string digits(70, '1');
    expectKeysInPieces({
        {"\x1b[" + digits + "A" + "x", {KeyWithoutCommand, 0x0078}},
        {"\x1b[" + std::string(1000, ';') + "~?", {KeyWithoutCommand, 0x003F}},
        {"\x1bO" + digits + "P" + "h", {KeyWithoutCommand, 0x0068}},
        {"\x1b\x1b[" + digits + "B", {KeyWithoutCommand}},          // with Alt in front
        {"\x1b[" + digits + " q" + "d", {KeyWithoutCommand, 0x0064}},  // an intermediate byte
        {"\x1b[" + digits + "\x1b[A", {KeyWithoutCommand, 0x4800}},   // cut short by the next key
        {"\x1b[" + digits + "\r", {KeyWithoutCommand, 0x1C0D}},
        {"\x1b[" + digits, {KeyWithoutCommand}},                       // cut short by silence
    }, {1, 7, 64, 4096}, 12);
}

TEST(KeyDecoder, SilenceEndsTheTailOfALongSequence) {
    // The rest of a long sequence never came: the next key, after a pause,
    // is a key of its own and no final byte of that sequence.
    KeyBytes pending{};
    pending.bytes[0] = 0x1B;
    pending.bytes[1] = '[';
    for (int i = 2; i < static_cast<int>(sizeof pending.bytes); ++i) pending.bytes[i] = '1';
    pending.length = sizeof pending.bytes;
    uint16_t key = 0;
    ASSERT_TRUE(takeKey(&pending, false, &key));
    EXPECT_EQ(key, KeyWithoutCommand);
    EXPECT_EQ(pending.length, 0);
    EXPECT_FALSE(takeKey(&pending, true, &key));
    pending.bytes[0] = 'x';
    pending.length = 1;
    ASSERT_TRUE(takeKey(&pending, false, &key));
    EXPECT_EQ(key, 0x0078);
}

TEST(KeyDecoder, PasteMarksAreTheirOwnKeys) {
    expectKeys({
        {"\x1b[200~ab\r\x1b[201~", {KeyPasteStart, 0x0061, 0x0062, 0x1C0D, KeyPasteEnd}},
        {"\x1b[200;2~\x1b[202~", {KeyWithoutCommand, KeyWithoutCommand}},
    });
}

TEST(KeyDecoder, TerminalStringsAreNoKeys) {
    expectKeys({
        {"\x1b]11;rgb:1010/2020/3030\x07", {}},        // OSC ended by BEL
        {"\x1b]10;rgb:c0c0/c0c0/c0c0\x1b\\", {}},     // and by ST
        {"\x1bP>|tmux 3.3a\x1b\\", {}},              // DCS
        {"\x1b_Gi=31;OK\x1b\\", {}},                 // APC
        {"\x1b^private\x1b\\", {}},                  // PM
        {"\x1bXstring\x07", {}},                     // SOS
        {"\x1b]Dy\x07", {}},                         // no Alt+], D and y: nothing is deleted
        {"\x1b]", {}},                               // cut short by silence
        {"\x1b]0;title", {}},
        {"\x1b]0;title\x1b", {}},                    // its ST cut in half by silence
        {"\x1b]0;a\x07x\x1bP1$r0m\x1b\\\r", {0x0078, 0x1C0D}},  // keys between strings come through
        {"\x1b]0;a\x1b\\\x1b[A", {0x4800}},
        {"\x1b]0;a\x1b[B", {0x5000}},                // an ESC cuts the string short and starts a key
        {"\x1b]0;a\x1b\x1b", {0x0100}},
        {"\x1b[?1;2c\x1b[?6c", {KeyTerminalAnswer, KeyTerminalAnswer}},
    });
}

TEST(KeyDecoder, StringsOfAnyLengthInAnyPieces) {
    const std::string body(5000, 'x');
    expectKeysInPieces({
        {"\x1b]52;c;" + body + "\x07" + "q", {0x0071}},
        {"\x1b_G" + body + "\x1b\\" + "\x1b[A", {0x4800}},
        {"\x1bP" + body + "\x1b\\\x1bP" + body + "\x1b\\" + "d", {0x0064}},
        {"\x1b]" + body, {}},
        {"\x1b]" + body + "\x1bOP", {0x3B00}},
    }, {1, 2, 63, 64, 4096}, 6);
}

TEST(KeyDecoder, SilenceEndsAnUnterminatedString) {
    // The string's end never came: once the input has been quiet, what
    // comes next is a key again, and no byte of the string.
    KeyBytes pending{};
    std::string bytes = "\x1b]11;rgb:10";
    std::memcpy(pending.bytes, bytes.data(), bytes.size());
    pending.length = static_cast<int>(bytes.size());
    uint16_t key = 0;
    EXPECT_FALSE(takeKey(&pending, false, &key));
    EXPECT_TRUE(keyUnderway(pending)) << "the reader waits no longer than the escape delay";
    EXPECT_FALSE(takeKey(&pending, true, &key));
    EXPECT_FALSE(keyUnderway(pending));
    pending.bytes[0] = 'y';
    pending.length = 1;
    ASSERT_TRUE(takeKey(&pending, false, &key));
    EXPECT_EQ(key, 0x0079);
}

TEST(KeyDecoder, EscapeDelayFromTheEnvironment) {
    struct DelayCase {
        const char* setting;
        int delay;
    } cases[] = {
        {nullptr, DefaultEscapeDelayMs}, {"", DefaultEscapeDelayMs},     {"0", 0},
        {"25", 25},                      {"1000", 1000},                 {"abc", DefaultEscapeDelayMs},
        {"10ms", DefaultEscapeDelayMs},  {"-5", DefaultEscapeDelayMs},   {"99999999999999", 60000},
    };
    for (const DelayCase& c : cases) EXPECT_EQ(escapeDelayMs(c.setting), c.delay) << (c.setting ? c.setting : "unset");
}

}  // namespace
