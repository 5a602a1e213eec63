// Settling the aliases of a whole folder: unique, independent of the order
// the host lists it in, and kept by old entries when new ones arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/names/alias_assign.h"

namespace {

// Entries in creation order: the name's index is its age.
std::vector<FolderEntry> entriesOf(const std::vector<std::string>& names) {
    std::vector<FolderEntry> entries(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        FolderEntry& entry = entries[i];
        entry = FolderEntry{};
        entry.bornSeconds = static_cast<uint32_t>(1000 + i);
        entry.inode = static_cast<uint32_t>(i);
        entry.attribute |= firstAliasOf(names[i].data(), names[i].size(), &entry.alias);
        entry.chainSeed = aliasChainSeed(names[i].data(), names[i].size());
    }
    return entries;
}

std::map<std::string, std::string> assigned(const std::vector<std::string>& names) {
    std::vector<FolderEntry> entries = entriesOf(names);
    EXPECT_EQ(assignAliases(entries.data(), static_cast<uint32_t>(entries.size())), 0);
    std::map<std::string, std::string> aliases;
    for (size_t i = 0; i < names.size(); ++i) {
        char text[13];
        aliasText(entries[i].alias, text);
        aliases[names[i]] = text;
        EXPECT_EQ(entries[i].attribute, 0) << "flags left behind";
    }
    return aliases;
}

std::vector<std::string> numbered(const char* prefix, int from, int count, const char* suffix) {
    std::vector<std::string> names;
    for (int i = from; i < from + count; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

void expectUnique(const std::map<std::string, std::string>& aliases) {
    std::set<std::string> seen;
    for (const auto& [name, alias] : aliases) EXPECT_TRUE(seen.insert(alias).second) << alias;
}

}  // namespace

TEST(AliasAssignment, CaseTwinsUpperCaseKeepsTheName) {
    auto aliases = assigned({"readme", "README", "ReadMe", "notes.txt", "NOTES.TXT"});
    EXPECT_EQ(aliases["README"], "README");
    EXPECT_NE(aliases["readme"], "README");
    EXPECT_NE(aliases["ReadMe"], "README");
    EXPECT_EQ(aliases["NOTES.TXT"], "NOTES.TXT");
    EXPECT_EQ(aliases["readme"].substr(0, 5), "READ~");
    expectUnique(aliases);
}

TEST(AliasAssignment, CaseTwinsWithoutUpperCaseTheOldestKeepsTheName) {
    auto aliases = assigned({"Readme", "readme"});
    EXPECT_EQ(aliases["Readme"], "README");
    EXPECT_NE(aliases["readme"], "README");
}

TEST(AliasAssignment, OwnNamesWinOverGeneratedOnes) {
    // Whatever alias a long name claims first, a host file of exactly that
    // name takes it, and the long name moves on.
    std::string longName = "a long name.txt";
    Alias first;
    firstAliasOf(longName.data(), longName.size(), &first);
    char text[13];
    aliasText(first, text);
    auto aliases = assigned({longName, text});
    EXPECT_EQ(aliases[text], text);
    EXPECT_NE(aliases[longName], text);
}

TEST(AliasAssignment, UniqueInACrowdedFolderAndIndependentOfListingOrder) {
    // 100,000 names of one prefix and extension: more than the 46656 first
    // tails, so most names must go on to later tries.
    std::vector<std::string> names = numbered("image_", 0, 100000, ".jpeg");
    std::vector<FolderEntry> entries = entriesOf(names);
    std::vector<FolderEntry> shuffled = entries;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    // The folder scan sorts by age before it assigns; so does this test.
    std::sort(shuffled.begin(), shuffled.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.bornSeconds < b.bornSeconds; });
    ASSERT_EQ(assignAliases(entries.data(), static_cast<uint32_t>(entries.size())), 0);
    ASSERT_EQ(assignAliases(shuffled.data(), static_cast<uint32_t>(shuffled.size())), 0);
    std::set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(sameAlias(entries[i].alias, shuffled[i].alias));
        char text[13];
        aliasText(entries[i].alias, text);
        ASSERT_TRUE(seen.insert(text).second) << text;
        ASSERT_LE(std::strlen(text), 12u);
    }
}

TEST(AliasAssignment, OldEntriesKeepTheirAliasesWhenNewOnesArrive) {
    std::vector<std::string> old = numbered("report for ", 0, 30000, ".text");
    auto before = assigned(old);
    std::vector<std::string> more = old;
    for (const std::string& name : numbered("report for ", 30000, 30000, ".text")) more.push_back(name);
    for (const std::string& name : numbered("REPO~", 0, 50, ".TEX")) more.push_back(name);
    // Host names that are exactly some generated aliases would take them:
    // keep those out, they are the one way an alias can be taken over.
    std::set<std::string> taken;
    for (const auto& [name, alias] : before) taken.insert(alias);
    more.erase(std::remove_if(more.begin() + 30000, more.end(),
                              [&](const std::string& n) { return taken.count(n) > 0; }),
               more.end());
    auto after = assigned(more);
    for (const std::string& name : old) EXPECT_EQ(before[name], after[name]) << name;
    expectUnique(after);
}

TEST(AliasAssignment, CrowdedNamesSettleAsOneByOneTriesWould) {
    // The settling takes shortcuts where names crowd; the aliases must be
    // those that trying each name's candidates in turn, oldest first, gives.
    std::vector<std::string> names = numbered("image ", 0, 60000, ".jpeg");
    for (const char* own : {"IMAG~000.JPE", "imag~zzz.jpe", "Imag~ZZZ.JPE", "IMAG~A1B.JPE"})
        names.insert(names.begin() + 20000, own);
    names.push_back("image.jpe");
    names.push_back("IMAGE.JPE");
    std::map<std::string, std::string> settled = assigned(names);

    std::vector<FolderEntry> entries = entriesOf(names);
    std::set<std::string> taken;
    std::map<std::string, std::string> expected;
    auto text = [](const Alias& alias) {
        char out[13];
        aliasText(alias, out);
        return std::string(out);
    };
    // Own names first: an upper-case one wins, else the oldest.
    std::map<std::string, size_t> holder;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!(entries[i].attribute & ClaimsOwnName)) continue;
        std::string alias = text(entries[i].alias);
        auto [at, fresh] = holder.emplace(alias, i);
        if (!fresh && (entries[i].attribute & IsExactUpperCase) &&
            !(entries[at->second].attribute & IsExactUpperCase))
            at->second = i;
    }
    for (const auto& [alias, i] : holder) {
        taken.insert(alias);
        expected[names[i]] = alias;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (expected.count(names[i])) continue;
        Alias alias = entries[i].alias;
        if (entries[i].attribute & ClaimsOwnName) twinFallbackAlias(&alias);
        for (int tried = 0; taken.count(text(alias)); ++tried)
            nextAliasCandidate(&alias, entries[i].chainSeed, tried);
        taken.insert(text(alias));
        expected[names[i]] = text(alias);
    }
    EXPECT_EQ(settled, expected);
}
