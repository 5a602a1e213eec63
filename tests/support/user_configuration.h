// A user's configuration for runs of the whole program: jox15.cfg with
// every slot empty, in a configuration folder of its own (the place the
// lookup reaches last, $XDG_CONFIG_HOME/jox) on a drive of its own, Z, so
// that the program starts without asking where the file is and the test's
// drives stay as the test made them. The folder goes with the object.
#pragma once

#include <cstddef>
#include <string>

namespace fixture {

// jox15.cfg: 36 records of 68 bytes.
constexpr size_t ConfigurationBytes = 36 * 68;
// The file with every slot empty, asking for no arguments, pausing after return.
std::string emptyConfiguration();

class UserConfiguration {
public:
    UserConfiguration();
    ~UserConfiguration();
    UserConfiguration(const UserConfiguration&) = delete;
    UserConfiguration& operator=(const UserConfiguration&) = delete;

    // For XDG_CONFIG_HOME.
    const std::string& home() const { return folder_; }
    // The JOX_DRIVES entry that maps the folder, to add after the others.
    std::string driveEntry() const { return ",Z=" + folder_; }
    std::string file() const { return folder_ + "/jox/jox15.cfg"; }

private:
    std::string folder_;
};

// An environment variable set for the object's life, or left for the test
// to change, then put back.
class EnvironmentChange {
public:
    explicit EnvironmentChange(const char* name);
    EnvironmentChange(const char* name, const std::string& value);
    ~EnvironmentChange();
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

// The configuration given to a headless run of the program in this
// process: drive Z added to the JOX_DRIVES in force (make it after the
// platform's drives are set, e.g. after startIn) and XDG_CONFIG_HOME.
class ConfiguredRun {
public:
    ConfiguredRun();

private:
    UserConfiguration configuration_;
    EnvironmentChange drives_;
    EnvironmentChange configHome_;
};

}  // namespace fixture
