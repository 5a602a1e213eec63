/*
 * Breaks a host time into local calendar fields and packs them into the two FAT words, clamping
 * what they cannot hold.
 */
#include "platform/posix/names/fat_time.h"

#include <ctime>

FatStamp packFatStamp(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1980) return {static_cast<uint16_t>((1 << 5) | 1), 0};
    if (year > 2107) {
        year = 2107, month = 12, day = 31;
        hour = 23, minute = 59, second = 58;
    }
    if (second > 59) second = 59;  // a leap second
    FatStamp stamp;
    stamp.date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Halving drops odd seconds: 59 is stored as 29 and reads back as 58.
    stamp.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return stamp;
}

FatStamp fatStampOfHostTime(int64_t seconds) {
    time_t when = static_cast<time_t>(seconds);
    struct tm local;
    // Fails when the year overflows tm_year; the sign then picks the end to clamp to.
    if (localtime_r(&when, &local) == nullptr)
        return seconds < 0 ? packFatStamp(1979, 12, 31, 0, 0, 0) : packFatStamp(2108, 1, 1, 0, 0, 0);
    return packFatStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}
