/*
 * Creates a throwaway configuration folder and changes environment variables for an object's
 * lifetime. UserConfiguration owns the folder, EnvironmentChange restores one variable, and
 * ConfiguredRun joins them so that the process sees the folder while it lives.
 */
#include "support/user_configuration.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fixture {

std::string emptyConfiguration() {
    std::string table;
    // Each slot is 66 zero bytes and two letters, 68 in all, so 36 slots make 2448 bytes.
    for (int slot = 0; slot < 36; ++slot) table += std::string(66, '\0') + "ny";
    return table;
}

UserConfiguration::UserConfiguration() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jox-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/jox");
    std::ofstream(file(), std::ios::binary) << emptyConfiguration();
    // Only a file no one else may change is taken.
    std::filesystem::permissions(file(), std::filesystem::perms(0600));
}

UserConfiguration::~UserConfiguration() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

EnvironmentChange::EnvironmentChange(const char* name) : name_(name) {
    const char* old = std::getenv(name);
    hadOld_ = old != nullptr;
    // The value is copied because a later setenv may invalidate getenv's pointer. The name is kept
    // as a pointer and must outlive the object.
    if (hadOld_) old_ = old;
}

EnvironmentChange::EnvironmentChange(const char* name, const std::string& value) : EnvironmentChange(name) {
    setenv(name, value.c_str(), 1);
}

EnvironmentChange::~EnvironmentChange() {
    // A variable that was unset is removed again, not left empty.
    if (hadOld_)
        setenv(name_, old_.c_str(), 1);
    else
        unsetenv(name_);
}

namespace {

std::string drivesInForce() {
    const char* drives = std::getenv("JOX_DRIVES");
    return drives != nullptr ? drives : "";
}

}  // namespace

// Members are built in declaration order: the folder exists before the variables name it, and they
// are restored before it is removed.
ConfiguredRun::ConfiguredRun()
    : drives_("JOX_DRIVES", drivesInForce() + configuration_.driveEntry()),
      configHome_("XDG_CONFIG_HOME", configuration_.home()) {}

}  // namespace fixture
