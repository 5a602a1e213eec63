// A temporary host folder mapped as drive C: and made the working
// directory, for tests of the disk services on real files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "support/fixture.h"
#include "support/host_files.h"

// A child process to become another user, or mount, without touching the
// test process.
using hostfiles::inChild;
using hostfiles::Skipped;

// What a host file holds.
inline std::string contentOf(const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Entries made in one tick of the file system's clock share their birth
// time: after this pause, what is made is told apart from what was there.
using fixture::nextTick;

class DiskFolder : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path startedIn;

    void SetUp() override {
        startedIn = std::filesystem::current_path();
        std::random_device random;
        root = std::filesystem::temp_directory_path() /
               ("jox_disk_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directory(root);
        root = std::filesystem::canonical(root);
        mapDrives("C=" + root.string());
    }

    void TearDown() override {
        std::filesystem::current_path(startedIn);
        unsetenv("JOX_DRIVES");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        startDrives();
    }

    // Maps the drives and starts in `start` (the root when empty).
    void mapDrives(const std::string& map, const std::filesystem::path& start = {}) {
        setenv("JOX_DRIVES", map.c_str(), 1);
        std::filesystem::current_path(start.empty() ? root : start);
        startDrives();
    }

    std::string host(const std::string& relative) const { return (root / relative).string(); }

    void makeFile(const std::string& relative, const std::string& content = "") {
        std::ofstream(host(relative), std::ios::binary) << content;
    }

    void makeFolder(const std::string& relative) {
        std::filesystem::create_directories(host(relative));
    }

    bool hostExists(const std::string& relative) const {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(host(relative), ignored));
    }

    // The names findFirst and findNext give, in their order.
    static std::vector<std::string> listing(const char* pattern, uint8_t mask = 0xFF) {
        std::vector<std::string> names;
        FindRecord record;
        for (int found = findFirst(pattern, mask, &record); found == 0; found = findNext(&record))
            names.push_back(record.name);
        return names;
    }

    static FindRecord found(const char* pattern) {
        FindRecord record{};
        EXPECT_EQ(findFirst(pattern, 0xFF, &record), 0) << pattern;
        return record;
    }

    static std::string currentDirectory() {
        char buffer[65];
        getCurrentDirectory(buffer);
        return buffer;
    }
};
