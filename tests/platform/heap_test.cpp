// The heap's budget: what is left of it, blocks that do not fit, blocks
// given back, a budget larger than the machine, and a budget started afresh
// while blocks are still out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/memory/memory.h"

namespace {

// Each test sets or clears JOX_HEAP, calls startHeap() to begin a budget from it, then follows
// freeMemory() as blocks are taken and released. The variable and the heap belong to the whole
// process, so every test starts its own budget first and TearDown puts the default back.
class Heap : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("JOX_HEAP");
        startHeap();
    }
    static int startWith(const char* budget) {
        // The 1 lets setenv overwrite; without it a second startWith in the same test would start
        // the first budget again.
        setenv("JOX_HEAP", budget, 1);
        return startHeap();
    }
};

TEST_F(Heap, BlocksComeFromTheBudgetAndGoBackToIt) {
    startWith("1000");
    EXPECT_EQ(freeMemory(), 1000u);
    EXPECT_EQ(allocate(0), nullptr);
    // A refused request must cost nothing: after it, taking 600 of the 1000 still leaves exactly
    // 400.
    EXPECT_EQ(allocate(1001), nullptr);
    void* first = allocate(600);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(freeMemory(), 400u);
    EXPECT_EQ(allocate(401), nullptr);
    void* second = allocate(400);  // exactly what is left
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(freeMemory(), 0u);
    EXPECT_EQ(allocate(1), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(std::max_align_t), 0u);
    std::memset(first, 1, 600);  // the whole block is the caller's
    std::memset(second, 2, 400);
    release(first);
    EXPECT_EQ(freeMemory(), 600u);
    release(second);
    release(nullptr);
    EXPECT_EQ(freeMemory(), 1000u);
}

TEST_F(Heap, TheBudgetIsSixtyFourMebibytesUnlessSetToANumber) {
    unsetenv("JOX_HEAP");
    EXPECT_EQ(startHeap(), 0);
    EXPECT_EQ(freeMemory(), size_t{64} << 20);
    // An empty setting counts as unset and succeeds, while the malformed ones below return -1,
    // though both end with the default budget.
    EXPECT_EQ(startWith(""), 0);
    EXPECT_EQ(freeMemory(), size_t{64} << 20);
    for (const char* notANumber : {"12kb", "64M", "-1", " 100", "100 ", "0x100", "1e9"}) {
        // Starting from 1000 shows that the refused setting itself brings the default, rather than
        // leaving the earlier budget standing.
        startWith("1000");
        EXPECT_EQ(startWith(notANumber), -1) << notANumber;
        EXPECT_EQ(freeMemory(), size_t{64} << 20) << notANumber;
    }
    EXPECT_EQ(startWith("0"), 0);
    EXPECT_EQ(freeMemory(), 0u);
    EXPECT_EQ(allocate(1), nullptr);
}

TEST_F(Heap, ABudgetBeyondTheMachineIsWhatTheMachineHas) {
    // These are 2^37, 2^40 and a number too large for 64 bits.
    for (const char* huge : {"137438953472", "1099511627776", "99999999999999999999999999"}) {
        SCOPED_TRACE(huge);
        ASSERT_EQ(startWith(huge), 0);
        size_t budget = freeMemory();
        EXPECT_GT(budget, size_t{64} << 20);
        EXPECT_LE(budget, size_t{1} << 40);
        // The entry table's share, taken at once; only what is touched costs.
        char* table = static_cast<char*>(allocate(budget - 10000));
        ASSERT_NE(table, nullptr);
        table[0] = 1;
        // The last byte of the block, which is budget - 10000 bytes long.
        table[budget - 10001] = 2;
        EXPECT_EQ(freeMemory(), 10000u);
        release(table);
        EXPECT_EQ(freeMemory(), budget);
    }
}

TEST_F(Heap, NearlyTheWholeBudgetCanBeTakenAtOnce) {
    unsetenv("JOX_HEAP");
    startHeap();
    void* table = allocate(freeMemory() - 10000);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(freeMemory(), 10000u);
    // Takes 9999 of the 10000 left, so the single byte remaining shows that blocks are charged
    // without any overhead.
    void* buffer = allocate(freeMemory() - 1);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(freeMemory(), 1u);
    release(table);
    release(buffer);
    EXPECT_EQ(freeMemory(), size_t{64} << 20);
}

TEST_F(Heap, ABlockFromBeforeARestartGivesNothingToTheNewBudget) {
    startWith("1000");
    void* old = allocate(700);
    ASSERT_NE(old, nullptr);
    startWith("500");
    EXPECT_EQ(freeMemory(), 500u);
    // Crediting the old block here would raise the count to 1200.
    release(old);
    EXPECT_EQ(freeMemory(), 500u);
}

}  // namespace
