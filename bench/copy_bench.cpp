// The data path of a copy: FOLDER/source.bin to FOLDER/copy.bin through the
// program's streams, one byte at a time as the copy engine moves its bytes,
// or (with "records") in blocks of a copy buffer that takes the free memory.
// copy_vs_cp.sh times both beside cp.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

bool copyBytes(Stream* in, Stream* out) {
    for (int byte; (byte = getByte(in)) != -1;)
        if (putByte(byte, out) == -1) return false;
    return !streamError(in);
}

bool copyRecords(Stream* in, Stream* out) {
    size_t size = freeMemory() - 1;
    void* buffer = allocate(size);
    if (buffer == nullptr) return false;
    bool copied = true;
    for (size_t got; copied && (got = readRecords(buffer, 1, size, in)) > 0;)
        copied = writeRecords(buffer, 1, got, out) == got;
    release(buffer);
    return copied && !streamError(in);
}

}  // namespace

int main(int argc, char** argv) {
    bool records = argc == 3 && std::strcmp(argv[2], "records") == 0;
    if (argc != 2 && !records) {
        std::fprintf(stderr, "usage: copy_bench FOLDER [records]\n");
        return 2;
    }
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    platformStart();

    Stream* in = openStream("C:\\SOURCE.BIN", "rb");
    Stream* out = openStream("C:\\COPY.BIN", "wb");
    if (in == nullptr || out == nullptr) {
        std::fprintf(stderr, "copy_bench: cannot open %s/source.bin or create copy.bin\n", argv[1]);
        return 1;
    }
    bool copied = records ? copyRecords(in, out) : copyBytes(in, out);
    copied = closeStream(out) == 0 && copied;
    closeStream(in);
    if (!copied) {
        std::fprintf(stderr, "copy_bench: the copy failed\n");
        return 1;
    }
    return 0;
}
