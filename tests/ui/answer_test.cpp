// The y/n answers of the questions: letters in either case, every other key
// ignored, and the scan-code half of an extended key never taken for a letter.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "support/fixture.h"
#include "ui/answer.h"

namespace {

struct AnswerCase {
    const char* name;
    std::vector<uint16_t> keys;
    uint8_t answer;
    size_t keysLeft;
};

// Shift+F6 has the scan code 89, 'Y'; Alt+N 49, '1'; F8 66, 'B'.
const AnswerCase AnswerCases[] = {
    {"SmallY", {keys::ascii('y')}, 'y', 0},
    {"CapitalN", {keys::ascii('N')}, 'n', 0},
    {"EscapeDeclines", {keys::Escape}, 27, 0},
    {"OthersIgnored", {keys::ascii('x'), keys::Enter, keys::ascii(' '), keys::ascii('n'), keys::ascii('y')}, 'n', 1},
    {"ShiftF6IsNoY", {0x5900, keys::ascii('n')}, 'n', 0},
    {"ArrowsIgnored", {keys::Down, keys::Left, keys::ascii('Y')}, 'y', 0},
};

class Answers : public fixture::DriveTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, TakeTheFirstAcceptedLetter) {
    const AnswerCase& c = GetParam();
    startIn();
    for (uint16_t key : c.keys) headless::pushKey(key);
    EXPECT_EQ(readAnswer("yn\x1b"), c.answer);
    EXPECT_EQ(headless::keysLeft(), c.keysLeft);
}

INSTANTIATE_TEST_SUITE_P(All, Answers, ::testing::ValuesIn(AnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
