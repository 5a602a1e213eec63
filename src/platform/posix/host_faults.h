// Failures of the host that a test arranges at chosen bytes, as a bad sector
// or a full disk fails: the bytes before the failure move, the read or write
// that reaches it fails there. The streams ask before every host read and
// write. The real program arranges none (host_faults.cpp); the headless build
// brings the arranging for its tests (headless/host_faults.h).
#pragma once

#include <cstdint>

enum class HostMove { Read, Write };

// How many of `bytes` from `offset` of a file may move before an arranged
// failure: all of them when none lies among them.
uint64_t bytesBeforeFailure(HostMove move, uint64_t offset, uint64_t bytes);
// Whether the move that begins at `offset` fails now; failing uses up one of
// the failures arranged there.
bool failsHere(HostMove move, uint64_t offset);
