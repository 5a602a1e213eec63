// DOS names of host entries. Every host entry has one upper-case 8.3 name in
// code page 437, unique in its folder: its own name where that already is a
// valid 8.3 name, else a short alias made of a readable prefix, a '~' and a
// tail derived from a hash of the host name. Deriving the tail from the name
// itself keeps an alias the same while its entry exists, whatever comes and
// goes beside it; the rare collision is settled by alias_assign.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// An 8.3 name as a FAT directory entry holds it: 8 name and 3 extension
// characters, blank-padded, no point.
struct Alias {
    char text[11];
};

inline bool sameAlias(const Alias& a, const Alias& b) {
    return std::memcmp(a.text, b.text, sizeof a.text) == 0;
}

// Upper and lower case as DOS has them in code page 437: A-Z and the accented
// letters that have both forms there (é and É). Others stay as they are.
uint8_t dosUpper(uint8_t c);
uint8_t dosLower(uint8_t c);

// The code page 437 byte of the UTF-8 character at `text` (`length` bytes
// left), or 0 where code page 437 has no such character or the bytes are no
// UTF-8; `used` is how many bytes were taken (1 for a byte that is no UTF-8).
uint8_t cp437FromUtf8(const char* text, size_t length, size_t* used);
// The UTF-8 form of a code page 437 byte into `out` (room for 3); its length.
size_t utf8FromCp437(uint8_t c, char* out);

// How a host name claims its first alias.
enum : uint8_t {
    ClaimsOwnName = 0x40,     // the host name is a valid 8.3 name of its own
    IsExactUpperCase = 0x80,  // ... and already in upper case (README, not readme)
};

// The first alias the host name claims, and the ClaimsOwnName and
// IsExactUpperCase flags that say what kind of claim it is.
uint8_t firstAliasOf(const char* hostName, size_t length, Alias* alias);
// What the tries after a host name's first alias are drawn from: a second
// hash of the whole name, so that names sharing a first alias (by chance or
// made to) part ways at their next try instead of queueing on one chain.
uint32_t aliasChainSeed(const char* hostName, size_t length);
// The generated alias a host name with an 8.3 name of its own falls back to
// when a case twin (README beside readme) holds that name.
void twinFallbackAlias(Alias* alias);
// The alias a name with chain seed `seed` tries after `tried` others (0:
// after its first alias) were held: a few more tails of the same length,
// then a shorter prefix with a longer tail. Within one length the tails step
// by a stride the seed chooses (never repeating before all are tried), and
// each longer tail starts where the seed says.
void nextAliasCandidate(Alias* alias, uint32_t seed, int tried);
// How many tries after the first alias keep its tail's length.
constexpr int FirstTailTries = 7;
// The same tries one after another, for settling a whole folder, where a
// crowded prefix makes many of them: `alias` is the one tried last.
struct AliasTries {
    Alias alias;
    uint32_t seed;
    int tried;  // after the first
    size_t prefixLength, tailLength;
    uint64_t tail, stride, range;
    bool generated;  // `alias` has a tail to step (not a host name's own)
};
void beginAliasTries(AliasTries* tries, const Alias& first, uint32_t seed);
void nextAliasTry(AliasTries* tries);
// The length of the tail after the last '~' when the alias has the form of a
// generated one: 3 for a first try, 4 to 6 for later ones; 0 for any other.
size_t generatedTailLength(const Alias& alias);
// Whether a name whose first alias (or twin fallback) is `from` and whose
// chain seed is `seed` comes to `to` among its tries with a tail of the first
// length.
bool mayReachAlias(const Alias& from, uint32_t seed, const Alias& to);

// Whether `visit` says yes to one of the aliases the host name may hold, as
// the settling of aliases tries them: its own 8.3 name where it has one,
// then its generated ones from the first on; all tries with a tail of up to
// five characters, and the first few of six (a name that crowds push past
// those holds one of the others).
bool someAliasOf(const char* hostName, size_t length, bool (*visit)(const Alias&, void*), void* context);

// "NAME.EXT" (at most 12 characters and the zero) into `out`.
void aliasText(const Alias& alias, char* out);
// The alias form of a DOS name component in code page 437, upper-cased;
// false when the component is no valid 8.3 name.
bool aliasFromDosName(const char* name, size_t length, Alias* alias);

// A host name in code page 437, upper-cased, for comparing it with a typed
// name without regard to case; false when some character of it has no code
// page 437 form (such a name can only be reached through its alias).
bool dosUpperOfHostName(const char* hostName, size_t length, char* out, size_t size,
                        size_t* outLength);

// The host name a new entry gets for a DOS name component: the name as
// given, in lower case where it was all upper case, in UTF-8. False when it
// cannot name an entry (empty, wildcards, control characters, too long).
bool hostNameForNewEntry(const char* dosName, size_t length, char* out, size_t size);
