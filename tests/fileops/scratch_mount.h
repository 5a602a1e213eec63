// A file system of its own for one test (a small tmpfs as a drive that
// fills up), mounted in a mount namespace of the test process, so that
// nothing of it outlives the process.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace filecommands {

class ScratchMount {
public:
    ScratchMount() = default;
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount() {
        if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }
    // False where this process may not mount.
    bool mount(const std::string& folder, const char* type, const char* options) {
        static bool ownNamespace =
            unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!ownNamespace || ::mount(type, folder.c_str(), type, 0, options) != 0) return false;
        folder_ = folder;
        return true;
    }

private:
    std::string folder_;
};

}  // namespace filecommands
