/*
 * Gives the tests drive entries with chosen dates, attributes and sizes, and runs the whole
 * program inside the test's process. The entry helpers change real host files and throw when a
 * call they check fails, so a test stops at a bad setup. runJox supplies a configuration, runs the
 * program and then frees globals the run may have left allocated, so that one process can make
 * several runs.
 */
#include "support/view_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "dirmodel/entry_table.h"
#include "launcher/command_table.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/run_jox.h"
#include "support/user_configuration.h"

namespace viewfixture {

void setModified(const std::string& host, int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // With -1, mktime works out whether daylight saving time holds on that date, so the hour is
    // wall-clock time all year.
    local.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&local);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) throw std::runtime_error("cannot date " + host);
}

void setDosAttributes(const std::string& host, uint8_t attribute) {
    struct stat info;
    if (stat(host.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + host);
    bool directory = S_ISDIR(info.st_mode);
    // The directory bit comes from the file type, a file's read-only bit from its permissions.
    unsigned recorded = attribute & (directory ? ~0x10u : ~0x11u);
    char record[8];
    int length = std::snprintf(record, sizeof record, "0x%x", recorded);
    // The record goes on before the chmod below, since setting a user attribute needs write
    // permission. For a file, 0x21 is recorded as "0x20" and its write bits are then cleared.
    if (setxattr(host.c_str(), "user.DOSATTRIB", record, length, 0) != 0)
        throw std::runtime_error("cannot set the attributes of " + host);
    if (!directory && (attribute & 0x01) != 0) chmod(host.c_str(), info.st_mode & ~0222);
}

void sparseFile(const fixture::TempFolder& drive, const std::string& relative, uint64_t size) {
    drive.file(relative);
    // Growing the empty file leaves a hole that reads as zeros.
    if (truncate(drive.host(relative).c_str(), static_cast<off_t>(size)) != 0)
        throw std::runtime_error("cannot size " + drive.host(relative));
}

int runJox(std::initializer_list<const char*> arguments) {
    fixture::ConfiguredRun configuration;
    std::vector<const char*> argv{"jox"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    // The count leaves out the closing null: without arguments argv holds two elements and argc is
    // 1.
    int code = headless::runJox(static_cast<int>(argv.size()) - 1, argv.data());
    // A run that ended with its script, in the middle of things, still holds
    // what the program had reserved: give it back, so that the leak check
    // sees only real leaks.
    releaseEntryTable();
    releaseCommandTable();
    release(screenAtStart.startupScreen.cells);
    screenAtStart.startupScreen.cells = nullptr;
    if (popups.active) release(popups.saveArea);
    // Cleared so that a later run does not release the same save area again.
    popups.active = false;
    return code;
}

int uniformAttribute(int left, int right, int row) {
    int attribute = headless::cellAttribute(left, row);
    for (int column = left + 1; column <= right; ++column)
        if (headless::cellAttribute(column, row) != attribute) return -1;
    return attribute;
}

}  // namespace viewfixture
