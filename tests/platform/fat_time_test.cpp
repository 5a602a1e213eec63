// FAT packing of dates and times, clamped to what a FAT entry can hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/posix/names/fat_time.h"

// The year counts from 1980 above bit 9, the month starts at bit 5 and the day fills the low bits.
// Seconds are kept in steps of two, so 59 becomes 29.
TEST(FatTime, PacksTheFields) {
    FatStamp stamp = packFatStamp(1994, 7, 15, 13, 45, 59);
    EXPECT_EQ(stamp.date, ((1994 - 1980) << 9) | (7 << 5) | 15);
    EXPECT_EQ(stamp.time, (13 << 11) | (45 << 5) | 29);  // seconds halved
}

// The stamp is clamped as a whole, not field by field: noon in 1970 becomes midnight, and a June
// date in 2200 becomes the last moment of 2107.
TEST(FatTime, ClampsToTheRangeOfFat) {
    FatStamp early = packFatStamp(1970, 1, 1, 12, 0, 0);
    EXPECT_EQ(early.date, (1 << 5) | 1);  // 1980-01-01
    EXPECT_EQ(early.time, 0);
    FatStamp late = packFatStamp(2200, 6, 1, 1, 2, 3);
    EXPECT_EQ(late.date, (127 << 9) | (12 << 5) | 31);  // 2107-12-31
    EXPECT_EQ(late.time, (23 << 11) | (59 << 5) | 29);   // 23:59:58
    FatStamp first = packFatStamp(1980, 1, 1, 0, 0, 0);
    EXPECT_EQ(first.date, (1 << 5) | 1);
}

TEST(FatTime, HostTimesAreTakenInLocalTime) {
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string savedValue = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    FatStamp utc = fatStampOfHostTime(784820700);  // 1994-11-14 13:45:00 UTC
    // Five hours behind UTC without daylight saving, so 13:45 becomes 8:45.
    setenv("TZ", "EST5", 1);
    tzset();
    FatStamp eastern = fatStampOfHostTime(784820700);
    if (saved) setenv("TZ", savedValue.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(utc.date, ((1994 - 1980) << 9) | (11 << 5) | 14);
    EXPECT_EQ(utc.time, (13 << 11) | (45 << 5));
    EXPECT_EQ(eastern.time, (8 << 11) | (45 << 5));
    EXPECT_EQ(fatStampOfHostTime(-86400).date, (1 << 5) | 1);
    EXPECT_EQ(fatStampOfHostTime(int64_t{1} << 40).date, (127 << 9) | (12 << 5) | 31);
}
