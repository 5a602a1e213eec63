// Gives every entry of FOLDER a user.DOSATTRIB record of VALUE (as text),
// for the start-up benchmark's folders whose entries all carry one.
//     mark_dos_attrib FOLDER VALUE
#include <dirent.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mark_dos_attrib FOLDER VALUE\n");
        return 2;
    }
    DIR* folder = opendir(argv[1]);
    if (folder == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    size_t length = std::strlen(argv[2]);
    unsigned long marked = 0;
    while (const dirent* found = readdir(folder)) {
        if (found->d_name[0] == '.') continue;
        std::string path = std::string(argv[1]) + "/" + found->d_name;
        if (lsetxattr(path.c_str(), "user.DOSATTRIB", argv[2], length, 0) != 0) {
            std::perror(path.c_str());
            return 1;
        }
        ++marked;
    }
    closedir(folder);
    std::printf("%lu entries marked\n", marked);
    return 0;
}
