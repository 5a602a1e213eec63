// Settling the aliases of 100,000 entries whose names all claim one first
// alias, beside 100,000 ordinary names of one prefix and extension (which
// crowd the same tails the way a folder of numbered files does), in
// interleaved rounds; prints the median of each and their ratio. The crafted
// entries carry the chain seeds of 100,000 distinct names: what a folder of
// names found to share a first alias would hand the assignment, without
// searching for such names on every run.
//     alias_bench [COUNT]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/names/alias_assign.h"
#include "timing.h"

namespace {

std::vector<FolderEntry> ordinaryEntries(uint32_t count) {
    std::vector<FolderEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name = "holiday photo " + std::to_string(i) + ".jpeg";
        FolderEntry& entry = entries[i];
        entry = FolderEntry{};
        entry.bornSeconds = 1000 + i;
        entry.inode = i;
        entry.attribute |= firstAliasOf(name.data(), name.size(), &entry.alias);
        entry.chainSeed = aliasChainSeed(name.data(), name.size());
    }
    return entries;
}

std::vector<FolderEntry> craftedEntries(uint32_t count) {
    std::vector<FolderEntry> entries = ordinaryEntries(count);
    for (FolderEntry& entry : entries) entry.alias = entries[0].alias;
    return entries;
}

double secondsToSettle(const std::vector<FolderEntry>& fresh) {
    std::vector<FolderEntry> entries = fresh;
    auto start = timing::Clock::now();
    if (assignAliases(entries.data(), static_cast<uint32_t>(entries.size())) != 0) std::exit(1);
    return timing::secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    std::vector<FolderEntry> ordinary = ordinaryEntries(count), crafted = craftedEntries(count);
    std::vector<double> ordinaryTimes, craftedTimes;
    constexpr int Rounds = 9;
    for (int round = 0; round < Rounds; ++round) {
        ordinaryTimes.push_back(secondsToSettle(ordinary));
        craftedTimes.push_back(secondsToSettle(crafted));
    }
    double plain = timing::median(ordinaryTimes), hostile = timing::median(craftedTimes);
    std::printf("aliases of %u entries, median of %d interleaved rounds:\n", count, Rounds);
    std::printf("  ordinary names            %8.1f ms\n", plain * 1e3);
    std::printf("  names sharing one alias   %8.1f ms\n", hostile * 1e3);
    std::printf("  shared / ordinary: %.2f\n", hostile / plain);
    return 0;
}
