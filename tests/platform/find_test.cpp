// findFirst and findNext on real folders: creation order, "." and "..",
// patterns with a drive and folder, the attribute mask, several searches at
// once, and what links and big files show.
#include <sched.h>
#include <sys/xattr.h>

#include <chrono>
#include <filesystem>

#include "disk_fixture.h"

namespace {

using Names = std::vector<std::string>;

}  // namespace

using Find = DiskFolder;

TEST_F(Find, ListsInCreationOrderAndARenameKeepsItsPlace) {
    for (const char* name : {"zeta.txt", "alpha.txt", "mid.txt", "beta.txt"}) {
        makeFile(name);
        // The order expected is that of creation, so the files are set apart in time; the names
        // are chosen so that sorting by name would give another order.
        nextTick();
    }
    EXPECT_EQ(listing("*.*"), (Names{"ZETA.TXT", "ALPHA.TXT", "MID.TXT", "BETA.TXT"}));
    ASSERT_EQ(renamePath("ALPHA.TXT", "OMEGA.TXT"), 0);
    // OMEGA.TXT stands second, where ALPHA.TXT stood: a rename makes no new entry. Deleting and
    // making zeta.txt again does, so below it moves from first to last.
    EXPECT_EQ(listing("*.*"), (Names{"ZETA.TXT", "OMEGA.TXT", "MID.TXT", "BETA.TXT"}));
    ASSERT_EQ(deleteFile("ZETA.TXT"), 0);
    makeFile("zeta.txt");
    EXPECT_EQ(listing("*.*"), (Names{"OMEGA.TXT", "MID.TXT", "BETA.TXT", "ZETA.TXT"}));
}

TEST_F(Find, DotEntriesComeFirstButAtARoot) {
    makeFolder("sub/inner");
    nextTick();
    makeFile("sub/prog.exe");
    makeFile("top.txt");
    EXPECT_EQ(listing("*.*"), (Names{"SUB", "TOP.TXT"}));
    ASSERT_EQ(changeDirectory("SUB"), 0);
    EXPECT_EQ(listing("*.*"), (Names{".", "..", "INNER", "PROG.EXE"}));
    // Without a dot the pattern asks for an empty extension: PROG.EXE drops out, while "." and
    // ".." count as names without one and stay.
    EXPECT_EQ(listing("*"), (Names{".", "..", "INNER"}));
    EXPECT_EQ(listing("*.EXE"), (Names{"PROG.EXE"}));
    FindRecord parent = found("..");
    EXPECT_STREQ(parent.name, "..");
    EXPECT_EQ(parent.attribute, AttrDirectory);
    FindRecord record;
    EXPECT_EQ(findFirst("C:\\..", 0xFF, &record), -1);  // the root has no parent
}

TEST_F(Find, DotFilesComeAsHiddenAliases) {
    makeFile(".profile");
    nextTick();
    makeFolder(".cache");
    Names names = listing("*.*");
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
        // The alias drops the leading dot, and the hidden bit stands in for it though no attribute
        // was ever set on these entries.
        EXPECT_NE(name[0], '.') << name;
        FindRecord record = found(name.c_str());
        EXPECT_TRUE(record.attribute & AttrHidden) << name;
    }
    // The alias is the first four letters after the dot, a tilde and a tail; the tail is left
    // unchecked here.
    EXPECT_EQ(names[0].substr(0, 5), "PROF~");
    EXPECT_EQ(names[1].substr(0, 5), "CACH~");
    // Asking for directories does not bring in .cache either: an entry must pass the mask with
    // each of its bits, and the hidden one is not in it.
    EXPECT_EQ(listing("*.*", AttrDirectory).size(), 0u);  // hidden ones need the hidden bit
}

TEST_F(Find, PatternsMayCarryADriveAndAFolder) {
    makeFolder("docs/old");
    makeFile("docs/a.txt");
    makeFile("docs/b.doc");
    makeFile("docs/old/c.txt");
    EXPECT_EQ(listing("C:\\DOCS\\*.TXT"), (Names{"A.TXT"}));
    EXPECT_EQ(listing("docs\\old\\*.*"), (Names{".", "..", "C.TXT"}));
    // The ".." inside the path leads from OLD back to DOCS, where b.doc is.
    EXPECT_EQ(listing("\\DOCS\\OLD\\..\\*.DOC"), (Names{"B.DOC"}));
    ASSERT_EQ(changeDirectory("C:DOCS"), 0);
    // A drive without a backslash means that drive's current directory, now DOCS; with the
    // backslash, as in the next line, the search is at the root again.
    EXPECT_EQ(listing("C:*.TXT"), (Names{"A.TXT"}));
    EXPECT_EQ(listing("C:\\*.*"), (Names{"DOCS"}));
    EXPECT_EQ(listing("DOCS\\"), (Names{}));       // an empty pattern matches nothing
    EXPECT_EQ(listing("MISSING\\*.*"), (Names{}));
    EXPECT_EQ(listing("B.DOC\\*.*"), (Names{}));   // a file is no folder
    EXPECT_EQ(listing("Q:\\*.*"), (Names{}));
}

TEST_F(Find, TheMaskKeepsOutHiddenSystemAndDirectoriesUnlessAsked) {
    makeFolder("dir");
    for (const char* name : {"plain.txt", "hidden.txt", "system.txt", "locked.txt"}) {
        nextTick();
        makeFile(name);
    }
    // setAttributes gives back the attributes, or a negative number on failure, hence the check
    // for 0 or more.
    ASSERT_GE(setAttributes("HIDDEN.TXT", AttrHidden), 0);
    ASSERT_GE(setAttributes("SYSTEM.TXT", AttrSystem), 0);
    ASSERT_GE(setAttributes("LOCKED.TXT", AttrReadOnly), 0);
    // A mask of 0 still lists LOCKED.TXT: the read-only bit never keeps an entry out. The mask
    // adds hidden, system and directory entries to the plain ones and does not select by them.
    EXPECT_EQ(listing("*.*", 0), (Names{"PLAIN.TXT", "LOCKED.TXT"}));
    EXPECT_EQ(listing("*.*", AttrHidden), (Names{"PLAIN.TXT", "HIDDEN.TXT", "LOCKED.TXT"}));
    EXPECT_EQ(listing("*.*", AttrDirectory), (Names{"DIR", "PLAIN.TXT", "LOCKED.TXT"}));
    EXPECT_EQ(listing("*.*").size(), 5u);
    FindRecord record;
    // The mask holds for a full name as well, so a hidden file is not found just because it was
    // asked for exactly.
    EXPECT_EQ(findFirst("HIDDEN.TXT", 0, &record), -1);
    EXPECT_EQ(findFirst("HIDDEN.TXT", AttrHidden, &record), 0);
}

// A listing reads each entry's record by the shortest path from the working
// directory; it must be the entry listed, wherever the folder is.
TEST_F(Find, RecordsAreReadWhereverTheFolderIsFromTheWorkingDirectory) {
    makeFolder("work/sub");
    makeFolder("beside");
    for (const char* folder : {"work", "work/sub", "beside"})
        makeFile(std::string(folder) + "/h.txt");
    // Both drives show the same root, but only C: gets WORK as its current directory, so D: can
    // reach the same paths without going through the working directory.
    mapDrives("C=" + root.string() + ",D=" + root.string());
    ASSERT_EQ(changeDirectory("C:\\WORK"), 0);
    for (const char* file : {"C:\\WORK\\H.TXT", "C:\\WORK\\SUB\\H.TXT", "C:\\BESIDE\\H.TXT"})
        ASSERT_EQ(setAttributes(file, AttrHidden | AttrArchive), AttrHidden | AttrArchive);
    // The folder searched is in turn the working directory, one below it, one beside it, and the
    // working directory again by its full path.
    for (const char* pattern : {"*.TXT", "SUB\\*.TXT", "C:\\BESIDE\\*.TXT", "C:\\WORK\\*.TXT"})
        EXPECT_EQ(found(pattern).attribute, AttrHidden | AttrArchive) << pattern;

    // The working directory moved away and another folder took its path:
    // C:\WORK still means the working directory, which is gone from there;
    // the new folder, reached through another drive, is listed as itself.
    std::filesystem::rename(host("work"), host("old"));
    // The same names once more, but these files carry only the archive bit. A record read from the
    // wrong one of the two folders therefore shows in its attribute.
    makeFolder("work/sub");
    makeFile("work/h.txt");
    makeFile("work/sub/h.txt");
    FindRecord record;
    EXPECT_EQ(findFirst("C:\\WORK\\*.TXT", 0xFF, &record), -1);
    EXPECT_EQ(found("D:\\WORK\\*.TXT").attribute, AttrArchive);
    EXPECT_EQ(found("D:\\WORK\\SUB\\*.TXT").attribute, AttrArchive);
    EXPECT_EQ(found("C:\\OLD\\*.TXT").attribute, AttrHidden | AttrArchive);
}

TEST_F(Find, ANameWithoutWildcardsFindsOneEntryByAliasOrHostName) {
    makeFile("Long File Name.txt", "12345");
    Names names = listing("*.*");
    ASSERT_EQ(names.size(), 1u);
    FindRecord byAlias = found(names[0].c_str());
    EXPECT_EQ(byAlias.size, 5u);
    // The host name is matched without regard to case, yet the record carries the alias, which is
    // the name the listing gave. There is one such entry, so the next findNext fails.
    FindRecord byHostName = found("LONG FILE NAME.TXT");
    EXPECT_STREQ(byHostName.name, names[0].c_str());
    EXPECT_EQ(findNext(&byHostName), -1);
    FindRecord record;
    EXPECT_EQ(findFirst("NOTHERE.TXT", 0xFF, &record), -1);
}

// A name without wildcards that names no entry, and is no plain 8.3 name,
// lists what it names cut to 8 + 3, as DOS lists it; one that names an
// entry by its host name lists that entry alone.
TEST_F(Find, ANameThatNamesNoEntryIsCutToItsFields) {
    for (const char* name : {"abcdefgh.txt", "a.b", "abc"}) {
        makeFile(name);
        nextTick();
    }
    const struct {
        const char* pattern;
        Names listed;
    } cases[] = {
        {"ABCDEFGHI.TXT", {"ABCDEFGH.TXT"}}, {"abcdefghij.txt", {"ABCDEFGH.TXT"}},
        {"ABCDEFGH.TXTX", {"ABCDEFGH.TXT"}}, {"A.B.C", {"A.B"}},
        {"ABC.", {"ABC"}},                   {"ABCDEFGHI.DOC", {}},
        {"NOTHERE.TXT", {}},
    };
    // ABCDEFGHI.TXT loses its ninth letter and finds abcdefgh.txt, and A.B.C loses its second
    // extension. ABCDEFGHI.DOC is cut as well, but no ABCDEFGH.DOC exists; NOTHERE.TXT is a plain
    // 8.3 name and finds nothing.
    for (const auto& c : cases) EXPECT_EQ(listing(c.pattern), c.listed) << c.pattern;

    makeFile("abcdefghi.txt");
    // Now a file really has the nine-letter name. Only it goes by an alias with a tilde,
    // abcdefgh.txt fitting 8.3 as it is, so this pattern picks out its alias alone.
    Names own = listing("ABCD~*.TXT");
    ASSERT_EQ(own.size(), 1u);
    // The pattern that listed ABCDEFGH.TXT above now lists the new file instead: an entry's own
    // name goes before the cut.
    EXPECT_EQ(listing("ABCDEFGHI.TXT"), own);
}

TEST_F(Find, SeveralSearchesRunAtOnce) {
    makeFolder("a");
    makeFolder("b");
    for (int i = 0; i < 3; ++i) {
        makeFile("a/a" + std::to_string(i));
        makeFile("b/b" + std::to_string(i));
        nextTick();
    }
    FindRecord first, second;
    ASSERT_EQ(findFirst("A\\A*", 0xFF, &first), 0);
    ASSERT_EQ(findFirst("B\\B*", 0xFF, &second), 0);
    EXPECT_STREQ(first.name, "A0");
    EXPECT_STREQ(second.name, "B0");
    // Each record keeps its own place, so steps of one search must not move the other.
    ASSERT_EQ(findNext(&first), 0);
    EXPECT_STREQ(first.name, "A1");
    ASSERT_EQ(findNext(&second), 0);
    EXPECT_STREQ(second.name, "B1");
    // findFirst again with the same record starts that search afresh.
    ASSERT_EQ(findFirst("A\\A*", 0xFF, &first), 0);
    EXPECT_STREQ(first.name, "A0");
    ASSERT_EQ(findNext(&second), 0);
    EXPECT_STREQ(second.name, "B2");
    // A search that has ended stays ended: asking again fails again and does not start over.
    EXPECT_EQ(findNext(&second), -1);
    EXPECT_EQ(findNext(&second), -1);
    // The restart put this search back at A0, so the next is A1 and not the A2 that the old search
    // would have reached.
    ASSERT_EQ(findNext(&first), 0);
    EXPECT_STREQ(first.name, "A1");
}

TEST_F(Find, ACopyOfTheRecordGoesOnWithItsSearch) {
    for (int i = 0; i < 3; ++i) {
        makeFile("f" + std::to_string(i));
        nextTick();
    }
    FindRecord record;
    ASSERT_EQ(findFirst("*", 0xFF, &record), 0);
    // Nothing ties the search to the address of the record: what findNext needs travels with a
    // plain copy.
    FindRecord copy = record;
    ASSERT_EQ(findNext(&copy), 0);
    EXPECT_STREQ(copy.name, "F1");
}

TEST_F(Find, WhenEverySlotIsBusyTheSearchUsedLongestAgoEnds) {
    for (int i = 0; i < 3; ++i) makeFile("f" + std::to_string(i));
    // One more than the 32 searches that can be open at once. Each findFirst is the latest use of
    // its slot, so the 33rd takes the slot of records[0], the one used longest ago.
    FindRecord records[33];
    for (FindRecord& record : records) ASSERT_EQ(findFirst("*", 0xFF, &record), 0);
    EXPECT_EQ(findNext(&records[0]), -1);  // it made room for the last one
    // Three files leave each surviving search at least one more to find, so a failure here means
    // that its slot was lost.
    for (int i = 1; i < 33; ++i) EXPECT_EQ(findNext(&records[i]), 0) << i;
    FindRecord garbage{};
    // A number that no findFirst gave must be refused, not taken for a slot.
    garbage.search = 12345;
    EXPECT_EQ(findNext(&garbage), -1);
}

TEST_F(Find, LinksShowWhatTheyPointTo) {
    makeFile("target.txt", "0123456789");
    makeFolder("folder");
    std::filesystem::create_symlink(host("target.txt"), host("tolink"));
    std::filesystem::create_directory_symlink(host("folder"), host("dirlink"));
    std::filesystem::create_symlink(host("nowhere"), host("dangling"));
    // Ten bytes is the size of the target's content; a record of the link itself would give the
    // length of the path stored in it.
    EXPECT_EQ(found("TOLINK").size, 10u);
    EXPECT_EQ(found("TOLINK").attribute, AttrArchive);
    EXPECT_EQ(found("TOLINK").date, found("TARGET.TXT").date);
    EXPECT_EQ(found("DIRLINK").attribute, AttrDirectory);
    // With nothing at the other end to read, the link is still listed, as an ordinary file.
    EXPECT_EQ(found("DANGLING").attribute, AttrArchive);
}

TEST_F(Find, SizesPastFourGigabytesAreWhole) {
    // Cut to 32 bits, the first would read as 1 GiB + 7 and the last as 1. The small one between
    // them shows that no high part is carried over from the record before.
    const uint64_t sizes[] = {(uint64_t{5} << 30) + 7, 12, (uint64_t{9} << 32) + 1};
    for (int i = 0; i < 3; ++i) {
        std::string name = "disk" + std::to_string(i) + ".img";
        // The temporary stream creates an empty file and closes it at once; the resize then
        // extends it without writing data.
        std::ofstream(host(name));
        std::filesystem::resize_file(host(name), sizes[i]);  // sparse
        nextTick();
    }
    EXPECT_EQ(found("DISK0.IMG").size, sizes[0]);
    FindRecord record;
    int i = 0;
    for (int more = findFirst("*.IMG", 0xFF, &record); more == 0; more = findNext(&record), ++i)
        EXPECT_EQ(record.size, sizes[i]) << record.name;
    // Catches a search that ended early, which the loop above would pass without complaint.
    EXPECT_EQ(i, 3);
}

TEST_F(Find, DatesAreTheModificationTimeInFatPacking) {
    makeFile("old.txt");
    // Midnight on 1 March 1975 in UTC, far enough before 1980 that the local time zone cannot
    // matter.
    std::chrono::sys_seconds day{std::chrono::sys_days{std::chrono::year{1975} / 3 / 1}};
    std::filesystem::file_time_type when = std::chrono::file_clock::from_sys(day);
    std::filesystem::last_write_time(host("old.txt"), when);
    FindRecord record = found("OLD.TXT");
    EXPECT_EQ(record.date, (1 << 5) | 1);  // before 1980: 1980-01-01
    EXPECT_EQ(record.time, 0);
}

TEST_F(Find, ABigFolderListsTheSameOnOneProcessorAsOnMany) {
    // A big folder is read by several threads: what they find, in what
    // order and under what aliases, must be what one thread finds. Records,
    // big sizes, links and folders among crowding names.
    for (int i = 0; i < 3000; ++i) makeFile("entry number " + std::to_string(i) + ".dat", std::string(i % 7, 'x'));
    // Every tenth file gets the hidden bit through its extended attribute, so 300 records differ
    // from their neighbours and a mix-up between threads would show.
    for (int i = 0; i < 3000; i += 10)
        ASSERT_EQ(lsetxattr(host("entry number " + std::to_string(i) + ".dat").c_str(),
                            "user.DOSATTRIB", "0x2", 3, 0), 0);
    makeFolder("a folder");
    std::filesystem::create_symlink("entry number 5.dat", host("a link"));
    makeFile("BIG.DAT");
    std::filesystem::resize_file(host("BIG.DAT"), 5'000'000'000ull);
    // Each record becomes one line of text with all its fields, so comparing two lists checks
    // names, values and order together.
    auto everything = [] {
        std::vector<std::string> seen;
        FindRecord record;
        for (int found = findFirst("*.*", 0xFF, &record); found == 0; found = findNext(&record))
            seen.push_back(std::string(record.name) + " " + std::to_string(record.attribute) + " " +
                           std::to_string(record.size) + " " + std::to_string(record.date) + " " +
                           std::to_string(record.time));
        return seen;
    };
    std::vector<std::string> many = everything();
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    // Picks the first processor this thread may run on, as processor 0 need not be among them.
    // Threads started later inherit the restriction.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::vector<std::string> single = everything();
    // Restored before the checks, because a failed ASSERT leaves the function and would keep later
    // tests on one processor.
    sched_setaffinity(0, sizeof all, &all);
    // The 3000 numbered files, the folder, the link and BIG.DAT; at the root there are no dot
    // entries.
    ASSERT_EQ(many.size(), 3003u);
    EXPECT_EQ(many, single);
}
