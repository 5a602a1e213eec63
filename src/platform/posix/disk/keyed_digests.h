// Short digests of what the listing record keeps (listed_names.h): of an
// entry, what it is; of an alias, which one it is. They are keyed afresh
// each run, so that no one can make names or entries whose digests meet
// those of others.
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "platform/posix/names/names.h"

// An entry by its inode (the low half, as a folder scan keeps it) and its
// birth time (0 where the file system keeps none): a new entry in the place
// of an old one has a birth time of its own even where it gets the old
// inode number.
uint32_t entryIdentity(uint32_t inode, uint32_t bornSeconds, uint32_t bornNanoseconds);
// The same of what statx says of an entry (asked for STATX_INO and
// STATX_BTIME, without following links), as a folder scan takes it.
uint32_t identityOfFacts(const struct statx& facts);
uint64_t aliasDigest(const Alias& alias);
