// jox-config: jox15.cfg, the binary table of jox's 36 command keys, to a
// text and back (table_text.h has the text's form).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "table_text.h"

namespace {

const char Usage[] =
    "Usage: jox-config text FILE.cfg          print the command table as text\n"
    "       jox-config build FILE.txt OUT.cfg  write the table the text names\n"
    "More in the manual: man jox-config\n";

// jox takes a configuration file only when no one else may write to it.
constexpr unsigned TableMode = 0644;

int fail(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "jox-config: %s:%d: %s\n", file.c_str(), line, message.c_str());
    return 1;
}

int printTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file, 0, "cannot read it");
    // One byte more than a table holds, so that a file that is too long shows in the count without
    // the rest being read.
    uint8_t table[CommandTableSize + 1];
    in.read(reinterpret_cast<char*>(table), sizeof table);
    // A file of exactly the table's size also ends this read early and sets the fail bit, so only
    // bad() tells a real error; the length is judged by gcount().
    if (in.bad()) return fail(file, 0, "cannot read it");
    std::streamsize size = in.gcount();
    // tableToText goes through every slot, and the bytes past a short read were never set.
    if (size < CommandTableSize)
        return fail(file, 0,
                    "it has " + std::to_string(size) + " bytes; a command table has " +
                        std::to_string(CommandTableSize));

    std::vector<std::string> lost;
    if (size > CommandTableSize)
        lost.push_back("the bytes after the first " + std::to_string(CommandTableSize) +
                       " are not a part of the table (jox reads no further)");
    tableToText(table, std::cout, &lost);
    // Buffered text may fail only when it is written out, so the flush has to come before the test
    // of the stream.
    std::cout.flush();
    if (!std::cout) return fail("standard output", 0, "cannot write it");
    // Losses go to standard error, so a redirected text stays free of them. The text is complete
    // by now, yet the status is 1 so that a script notices.
    for (const std::string& message : lost)
        std::fprintf(stderr, "jox-config: %s: the text does not carry this: %s\n", file.c_str(),
                     message.c_str());
    return lost.empty() ? 0 : 1;
}

int buildTable(const std::string& textFile, const std::string& out) {
    std::ifstream in(textFile);
    if (!in) return fail(textFile, 0, "cannot read it");
    uint8_t table[CommandTableSize];
    TextProblem problem;
    // The output is not touched until the whole text has been accepted, so a mistake on the last
    // line still leaves the old table in place.
    if (!tableFromText(in, table, &problem)) return fail(textFile, problem.line, problem.message);
    std::string why;
    if (!replaceFile(out, table, sizeof table, TableMode, &why)) return fail(out, 0, why);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "text") == 0) return printTable(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) return buildTable(argv[2], argv[3]);
    std::fputs(Usage, stderr);
    // Wrong usage gives 2, to tell it from the 1 of a command that was understood but failed.
    return 2;
}
