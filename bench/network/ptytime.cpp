// ptytime: runs a full-screen program on a terminal of its own (a pty of
// 80 x 25) and times the bytes it writes there, finer than a look at the
// screen now and then could.
//
//   ptytime [--quiet MS] [--mark TEXT] [--keys KEYS] [--quit KEYS] [--echo]
//           [--notify PID] [--timeout S] [--dump FILE] [--cd FOLDER]
//           [--result FILE] -- COMMAND [ARG...]
//
// The first screen is whole at the last byte the program writes before it
// goes quiet for --quiet milliseconds (200), once its output holds --mark
// (a program that paints a blank screen and then waits on the disk is not
// done at the blank screen). Then it types --keys, waits until the program
// is quiet again, types --quit and waits for the program to end. KEYS take
// \e, \r, \n and \xHH. --echo copies the program's output to our own
// output (to watch it in tmux); --notify sends PID a SIGUSR1 before the
// start, before the keys and before the quit, so that a daemon can note its
// counts there; --cd moves there before that first note, so that the
// program starts in FOLDER without a lookup of its own; --dump writes all
// the program's output to FILE.
//
// Prints (or writes to --result FILE, whole or not at all) one line of
// name=value: first_ms (from the fork), first_bytes and
// first_chunks (the reads of the program's output up to then), key_bytes,
// key_at and quit_at (CLOCK_REALTIME seconds, to cut an strace log),
// maxrss_kib of the program (it runs as our child, so its own peak) and
// status (its exit status, or "killed" after --timeout, 30 s).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double realtimeSeconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string unescaped(const char* text) {
    std::string bytes;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at != '\\' || at[1] == '\0') {
            bytes += *at;
            continue;
        }
        ++at;
        switch (*at) {
            case 'e': bytes += '\x1b'; break;
            case 'r': bytes += '\r'; break;
            case 'n': bytes += '\n'; break;
            case 'x':
                bytes += static_cast<char>(std::strtol(std::string(at + 1, 2).c_str(), nullptr, 16));
                at += 2;
                break;
            default: bytes += *at;
        }
    }
    return bytes;
}

struct Terminal {
    int master = -1;
    bool echo = false;
    bool ended = false;  // the program closed its side
    std::string output;  // everything it wrote so far
    Clock::time_point lastByte;
    size_t chunks = 0;

    // Reads what comes within `milliseconds`; false when nothing came.
    bool readFor(int milliseconds) {
        pollfd ready{master, POLLIN, 0};
        int result = poll(&ready, 1, milliseconds);
        if (result <= 0) return false;
        char buffer[65536];
        ssize_t length = read(master, buffer, sizeof buffer);
        if (length <= 0) {
            ended = true;
            return false;
        }
        lastByte = Clock::now();
        ++chunks;
        output.append(buffer, static_cast<size_t>(length));
        if (echo) {
            ssize_t ignored = write(STDOUT_FILENO, buffer, static_cast<size_t>(length));
            (void)ignored;
        }
        return true;
    }

    // Waits until `quietMs` pass without output, once the output holds
    // `mark`, or until `deadline`.
    void settle(int quietMs, const std::string& mark, Clock::time_point deadline) {
        for (;;) {
            if (ended || Clock::now() > deadline) return;
            bool marked = mark.empty() || output.find(mark) != std::string::npos;
            if (!readFor(marked ? quietMs : 50) && marked) return;
        }
    }

    void type(const std::string& keys) {
        ssize_t ignored = write(master, keys.data(), keys.size());
        (void)ignored;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    int quietMs = 200;
    int timeoutSeconds = 30;
    pid_t notify = 0;
    std::string mark, keys, quit = "q", dump, folder, result;
    bool echo = false;
    int first = 1;
    for (; first < argc; ++first) {
        std::string option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        if (option == "--echo") {
            echo = true;
            continue;
        }
        if (first + 1 >= argc) break;
        const char* value = argv[++first];
        if (option == "--quiet") quietMs = std::atoi(value);
        else if (option == "--mark") mark = value;
        else if (option == "--keys") keys = unescaped(value);
        else if (option == "--quit") quit = unescaped(value);
        else if (option == "--notify") notify = std::atoi(value);
        else if (option == "--timeout") timeoutSeconds = std::atoi(value);
        else if (option == "--dump") dump = value;
        else if (option == "--cd") folder = value;
        else if (option == "--result") result = value;
        else {
            std::fprintf(stderr, "ptytime: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: ptytime [options] -- COMMAND [ARG...]\n");
        return 2;
    }

    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::perror(folder.c_str());
        return 1;
    }
    // A shell that changed there would say so, and some programs start where it says.
    if (!folder.empty()) setenv("PWD", folder.c_str(), 1);
    if (notify > 0) {
        kill(notify, SIGUSR1);
        usleep(50000);
    }

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Terminal terminal;
    terminal.echo = echo;
    Clock::time_point start = Clock::now();
    pid_t child = forkpty(&terminal.master, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }
    Clock::time_point deadline = start + std::chrono::seconds(timeoutSeconds);

    terminal.settle(quietMs, mark, deadline);
    double firstMs = terminal.chunks > 0 ? millisecondsBetween(start, terminal.lastByte) : -1;
    size_t firstBytes = terminal.output.size();
    size_t firstChunks = terminal.chunks;

    double keyAt = 0;
    size_t keyBytes = 0;
    if (!keys.empty() && !terminal.ended) {
        if (notify > 0) {
            kill(notify, SIGUSR1);
            usleep(50000);
        }
        keyAt = realtimeSeconds();
        terminal.type(keys);
        terminal.settle(quietMs, "", deadline);
        keyBytes = terminal.output.size() - firstBytes;
    }

    if (notify > 0) {
        kill(notify, SIGUSR1);
        usleep(50000);
    }
    double quitAt = realtimeSeconds();
    if (!terminal.ended) terminal.type(quit);
    int status = 0;
    rusage usage{};
    bool killed = false;
    for (;;) {
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (Clock::now() > deadline && !killed) {
            kill(child, SIGKILL);
            killed = true;
        }
        if (!terminal.readFor(10) && terminal.ended) {
            wait4(child, &status, 0, &usage);
            break;
        }
    }

    if (!dump.empty()) {
        FILE* file = std::fopen(dump.c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(terminal.output.data(), 1, terminal.output.size(), file);
            std::fclose(file);
        }
    }
    std::string ending = killed ? "killed"
                                : std::to_string(WIFEXITED(status) ? WEXITSTATUS(status)
                                                                   : 128 + WTERMSIG(status));
    std::string partial = result + ".part";
    FILE* out = result.empty() ? stdout : std::fopen(partial.c_str(), "w");
    if (out == nullptr) {
        std::perror(partial.c_str());
        return 1;
    }
    std::fprintf(out,
                 "first_ms=%.2f first_bytes=%zu first_chunks=%zu key_bytes=%zu key_at=%.6f "
                 "quit_at=%.6f maxrss_kib=%ld status=%s\n",
                 firstMs, firstBytes, firstChunks, keyBytes, keyAt, quitAt, usage.ru_maxrss,
                 ending.c_str());
    if (out != stdout) {
        std::fclose(out);
        if (std::rename(partial.c_str(), result.c_str()) != 0) std::perror(result.c_str());
    }
    return 0;
}
