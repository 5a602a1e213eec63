// Dates and times as a FAT directory entry packs them: date bits 15-9 year
// minus 1980, 8-5 month, 4-0 day; time bits 15-11 hours, 10-5 minutes, 4-0
// seconds halved. Times outside 1980-01-01 .. 2107-12-31 are clamped.
#pragma once

#include <cstdint>

struct FatStamp {
    uint16_t date;
    uint16_t time;
};

FatStamp packFatStamp(int year, int month, int day, int hour, int minute, int second);
// A host time (seconds since 1970) in local time.
FatStamp fatStampOfHostTime(int64_t seconds);
