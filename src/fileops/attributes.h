// H, T, E and N: the selected entry gets exactly one attribute, the new
// byte replacing the old one whole (hidden 0x02, system 0x04, read-only
// 0x01, normal: archive 0x20 only; a directory keeps its directory bit).
// The copy, delete and rename commands use them too.
#pragma once

#include <cstdint>

// Each gives 0 when the entry has the new byte (on disk and in its record,
// and its row has been painted as the selection bar in its new colour), or
// when T or E met a directory, which they leave as it is; 1 when the entry
// was refused (H and N on "..") or the change failed, after "FAILED !",
// with nothing changed on disk or in the record.
int hideSelected();
int makeSelectedSystem();
int makeSelectedReadOnly();
int makeSelectedNormal();
// The selected entry gets `attribute` as it is, several bits included, with
// the same result and painting: the copy gives its source back what it had.
int setSelectedAttributes(uint8_t attribute);
// The selected entry's record takes the attribute byte the disk has now.
void rereadAttribute();
