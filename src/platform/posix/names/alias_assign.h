// Settles which entry of a folder gets which alias. Entries must come in
// creation order (oldest first), each with the first alias it claims
// (firstAliasOf) and the claim's flags in its attribute byte.
//
// Host names that are 8.3 names of their own take them first; of case twins
// the one already in upper case wins, else the oldest, and the others fall
// back to a generated alias. Then, oldest first, every other entry takes
// the first of its candidates (nextAliasCandidate) that no one holds yet.
// So the result does not depend on the order the host lists the folder in,
// and an entry keeps its alias when younger ones arrive.
#pragma once

#include <cstdint>

#include "platform/posix/names/folder_entry.h"

// Spends the entries' birth times, which it needs no more once they are in
// order: they hold its working table. Their identities stay. 0, or -1 when there was
// no memory for the little more it needs (aliases then unsettled).
int assignAliases(FolderEntry* entries, uint32_t count);
