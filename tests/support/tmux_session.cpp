/*
 * Starts a program inside a detached tmux, sends it input and reads back what its screen shows.
 * startTmux makes a temporary folder, writes a configuration and a wrapper script into it and
 * opens a session there; the calls after it reach that session through runTmux or read the files
 * the script leaves. The script renames the pid and status files into place, so a file that exists
 * is complete and the polling calls need no lock. stopTmux comes last and removes the folder.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/host_files.h"

extern char** environ;

namespace {

// One fixed name is enough, because each session has a server of its own, told apart by its
// socket.
constexpr const char* SessionName = "main";
// The wait loops add up these pauses, not the time tmux takes: a timeout of 10000 means 500
// pauses, and really lasts somewhat longer.
constexpr int PollMs = 20;

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void pollPause() { std::this_thread::sleep_for(std::chrono::milliseconds(PollMs)); }

// Runs tmux on the session's server without a shell; its exit status, and
// what it printed in *output.
int runTmux(const TmuxSession& session, const std::vector<std::string>& arguments, std::string* output = nullptr) {
    // The -f file takes the place of the user's own tmux configuration, which could otherwise
    // change what tests see.
    std::vector<std::string> all = {"tmux", "-S", session.server, "-f", session.directory + "/tmux.conf"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of all, so they are gathered only once that vector has
    // stopped growing.
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // A test run from inside tmux must not talk to that tmux.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "TMUX=", 5) != 0 && std::strncmp(*variable, "TMUX_PANE=", 10) != 0)
            environment.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on its standard output
    // stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the loop below, or read would never see the end of the
    // output.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    close(pipeEnds[0]);
    // Without a child there is no pid to wait for. Otherwise the output was drained before
    // waitpid, so a long capture cannot fill the pipe and leave both sides waiting.
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string withoutTrailingBlanks(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Applies one "ESC [ ... m" to the rendition.
void applySgr(const std::string& parameters, TerminalCell* rendition) {
    // An empty field counts as 0, and so does an empty list: ESC [ m resets everything, just as
    // ESC [ 0 m does.
    std::vector<int> values;
    std::string field;
    std::istringstream in(parameters);
    while (std::getline(in, field, ';')) values.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
    if (values.empty()) values.push_back(0);
    for (size_t i = 0; i < values.size(); ++i) {
        int value = values[i];
        if (value == 0) {
            *rendition = TerminalCell{};
        } else if (value == 1) {
            rendition->bold = true;
        } else if (value == 22) {
            rendition->bold = false;
        } else if (value == 5) {
            rendition->blink = true;
        } else if (value == 25) {
            rendition->blink = false;
        } else if (value == 7) {
            rendition->reverse = true;
        } else if (value == 27) {
            rendition->reverse = false;
        } else if (value >= 30 && value <= 37) {
            rendition->foreground = value - 30;
        } else if (value >= 90 && value <= 97) {
            // The bright colours follow the first eight: 94 gives 12.
            rendition->foreground = value - 90 + 8;
        } else if (value == 39) {
            rendition->foreground = -1;
        } else if (value >= 40 && value <= 47) {
            rendition->background = value - 40;
        } else if (value >= 100 && value <= 107) {
            rendition->background = value - 100 + 8;
        } else if (value == 49) {
            rendition->background = -1;
        } else if ((value == 38 || value == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            (value == 38 ? rendition->foreground : rendition->background) = values[i + 2];
            // Steps over the 5 and the index, which would otherwise be taken as codes: in 38;5;4
            // the 5 would switch blinking on.
            i += 2;
        } else if ((value == 38 || value == 48) && i + 4 < values.size() && values[i + 1] == 2) {
            i += 4;  // direct colour: not one this program sends
        }
    }
}

}  // namespace

std::string testProgram(const char* variable, const char* relativePath) {
    if (const char* path = std::getenv(variable)) return path;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The path is tidied as text, without looking at the disk: a test in /b/tests with ../jox
    // gives /b/jox.
    return (self.parent_path() / relativePath).lexically_normal().string();
}

bool startTmux(TmuxSession* session, const TmuxStart& start, std::string* error) {
    // mkdtemp writes the unique name over the X's, so this must be a writable array.
    char directory[] = "/tmp/jox-tmux-XXXXXX";
    if (!mkdtemp(directory)) {
        *error = "no temporary directory";
        return false;
    }
    // Both fields are set before tmux is started, so stopTmux can clean up after a failed start
    // too.
    session->directory = directory;
    session->server = session->directory + "/tmux.socket";
    const std::string& d = session->directory;

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before tmux reads it. The status line is off because it would take a row from the program's
    // screen.
    std::ofstream(d + "/tmux.conf") << "set -g default-terminal " << hostfiles::shellQuoted(start.term) << "\n"
                                    << "set -g status off\n"
                                    << "set -g history-limit 0\n";

    std::ofstream script(d + "/run.sh");
    script << "d=" << hostfiles::shellQuoted(d) << "\n";
    if (start.term.empty()) script << "unset TERM\n";
    script << "printf '%s\\n' " << hostfiles::shellQuoted(UserScreenLine) << "\n";
    script << "stty -g > \"$d/modes.before\"\n";
    // Ctrl+C in the pane is for the program, as the user's own shell keeps
    // it for the job in front; the program gets the default back at exec.
    script << "trap : INT QUIT\n";
    // A sanitized program must meet its fatal signals itself, as the real
    // one does, to give the terminal back.
    script << "export ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:detect_leaks=0\n";
    // These come after the wrapper's own export, so a test can replace ASAN_OPTIONS, and of two
    // entries with one name the later wins.
    for (const auto& [name, value] : start.environment) script << "export " << name << "=" << hostfiles::shellQuoted(value) << "\n";
    // When the folder cannot be entered, the wrapper ends before it writes pid or status, and
    // programPid and waitForExit give -1 after their timeouts.
    script << "cd " << hostfiles::shellQuoted(start.workingDirectory.empty() ? d : start.workingDirectory) << " || exit 99\n";
    // The inner shell writes its own process id and then becomes the program through exec, so the
    // id in the file is the program's. Its $0 is the path of the pid file, and "$@" is the
    // command.
    script << "sh -c 'echo $$ > \"$0.new\" && mv \"$0.new\" \"$0\" && exec \"$@\"' \"$d/pid\"";
    for (const std::string& argument : start.command) script << " " << hostfiles::shellQuoted(argument);
    script << "\n";
    // $? has to be saved before another command changes it. The rename to status waits until the
    // end, so once waitForExit returns, modes.after and typed.after are written as well.
    script << "echo $? > \"$d/status.new\"\n";
    // Recorded before the stty below changes the modes for reading; the same file then serves to
    // put them back.
    script << "stty -g > \"$d/modes.after\"\n";
    // Whatever is still waiting to be read, as the shell would read it next.
    script << "stty -icanon -echo min 0 time 0\n";
    // With min 0 and time 0 dd returns at once when nothing is waiting, and with icanon off it
    // also gets a line that has no end yet.
    script << "dd bs=65536 count=1 of=\"$d/typed.after\" 2>/dev/null\n";
    script << "stty \"$(cat \"$d/modes.after\")\"\n";
    script << "mv \"$d/status.new\" \"$d/status\"\n";
    // The pane stays, so that its screen and modes can be looked at after
    // the program; a dead pane's screen is not kept as it was.
    script << "exec sleep 600\n";
    // Closing flushes the script, which the shell in the new session reads right away.
    script.close();

    int status = runTmux(*session, {"new-session", "-d", "-s", SessionName, "-x", std::to_string(start.width), "-y",
                                    std::to_string(start.height), "sh", d + "/run.sh"});
    if (status != 0) {
        *error = "tmux new-session failed with status " + std::to_string(status);
        return false;
    }
    return true;
}

// The server is stopped first, while its socket still exists in the folder. Clearing the name
// makes a second call do nothing, as does a call for a session that never got a folder.
void stopTmux(TmuxSession* session) {
    if (session->server.empty()) return;
    runTmux(*session, {"kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(session->directory, ignored);
    session->server.clear();
}

void sendKeys(const TmuxSession& session, const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", SessionName};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    runTmux(session, arguments);
}

void sendBytes(const TmuxSession& session, const std::string& bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", SessionName, "-H"};
    char hex[3];
    // The byte must be unsigned: a signed 0xE2 would widen to ffffffe2 and lose its last digits in
    // the three-character buffer.
    for (unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        arguments.push_back(hex);
    }
    runTmux(session, arguments);
}

void pasteText(const TmuxSession& session, const std::string& text) {
    // The -- lets the text begin with a dash without being read as an option. The buffer has a
    // fixed name, so each paste replaces the one before.
    runTmux(session, {"set-buffer", "-b", "test", "--", text});
    runTmux(session, {"paste-buffer", "-p", "-b", "test", "-t", SessionName});
}

void resizeTmux(const TmuxSession& session, int width, int height) {
    runTmux(session, {"resize-window", "-t", SessionName, "-x", std::to_string(width), "-y", std::to_string(height)});
}

void recordPane(const TmuxSession& session, const std::string& path) {
    // With -o the pipe is a toggle: a call while one is open closes it and starts no new one. The
    // path is quoted because tmux hands this command to a shell.
    runTmux(session, {"pipe-pane", "-o", "-t", SessionName, "cat > " + hostfiles::shellQuoted(path)});
}

// When tmux fails there is no output and the result is empty, which the wait functions take as
// "not yet" and try again.
std::vector<std::string> captureLines(const TmuxSession& session) {
    std::string text;
    runTmux(session, {"capture-pane", "-p", "-t", SessionName}, &text);
    std::vector<std::string> lines = splitLines(text);
    for (std::string& line : lines) line = withoutTrailingBlanks(line);
    return lines;
}

std::string captureText(const TmuxSession& session) {
    std::string text;
    // Each line gets its line end back, so waitForText can look for text that runs over two rows.
    for (const std::string& line : captureLines(session)) text += line + "\n";
    return text;
}

bool waitForText(const TmuxSession& session, const std::string& text, int timeoutMs) {
    // The screen is looked at before the time is checked, so a timeout of 0 still gives one look.
    for (int waited = 0;; waited += PollMs) {
        if (captureText(session).find(text) != std::string::npos) return true;
        if (waited >= timeoutMs) return false;
        pollPause();
    }
}

bool waitForLine(const TmuxSession& session, int row, const std::string& text, int timeoutMs) {
    for (int waited = 0;; waited += PollMs) {
        std::vector<std::string> lines = captureLines(session);
        // A row outside the capture counts as no match, and polling goes on.
        if (row >= 1 && row <= static_cast<int>(lines.size()) && lines[row - 1] == text) return true;
        if (waited >= timeoutMs) return false;
        pollPause();
    }
}

// Walks the capture once: an escape sequence changes the current rendition, a line end opens a new
// row, and each character becomes a cell with the rendition in force. In the capture, -e keeps the
// colours and -N the trailing blanks, so coloured empty space has cells too.
std::vector<std::vector<TerminalCell>> captureCells(const TmuxSession& session) {
    std::string text;
    runTmux(session, {"capture-pane", "-p", "-e", "-N", "-t", SessionName}, &text);
    std::vector<std::vector<TerminalCell>> rows(1);
    // Kept from row to row, since a colour holds until another sequence changes it.
    TerminalCell rendition;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
            // A sequence ends at its first letter. Those that do not end in m are stepped over,
            // and one that is cut off ends the walk.
            size_t end = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') applySgr(text.substr(i + 2, end - i - 2), &rendition);
            i = end + 1;
        } else if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            // The lead byte tells the length of the UTF-8 character: 0xE2, which begins the
            // line-drawing characters, gives 3.
            size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            TerminalCell cell = rendition;
            cell.text = text.substr(i, length);
            rows.back().push_back(cell);
            i += length;
        }
    }
    // The line end after the last row has opened one row too many.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

std::string paneFormat(const TmuxSession& session, const std::string& format) {
    std::string text;
    runTmux(session, {"display-message", "-p", "-t", SessionName, format}, &text);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

int programPid(const TmuxSession& session, int timeoutMs) {
    std::string path = session.directory + "/pid";
    for (int waited = 0;; waited += PollMs) {
        // atoi stops at the line end that echo wrote after the number.
        if (fileExists(path)) return std::atoi(hostfiles::contentsOf(path).c_str());
        if (waited >= timeoutMs) return -1;
        pollPause();
    }
}

int waitForExit(const TmuxSession& session, int timeoutMs) {
    std::string path = session.directory + "/status";
    for (int waited = 0;; waited += PollMs) {
        if (fileExists(path)) return std::atoi(hostfiles::contentsOf(path).c_str());
        if (waited >= timeoutMs) return -1;
        pollPause();
    }
}

std::string typedAfterExit(const TmuxSession& session) { return hostfiles::contentsOf(session.directory + "/typed.after"); }

bool terminalModesRestored(const TmuxSession& session) {
    std::string before = hostfiles::contentsOf(session.directory + "/modes.before");
    // Missing files read as empty and would compare equal, so an empty record of the modes before
    // counts as not restored.
    return !before.empty() && before == hostfiles::contentsOf(session.directory + "/modes.after");
}

std::string terminalModes(const TmuxSession& session) {
    return "before: " + hostfiles::contentsOf(session.directory + "/modes.before") +
           "after:  " + hostfiles::contentsOf(session.directory + "/modes.after");
}

std::string paneTextAt(const TmuxSession& session, int column, int row, size_t count) {
    std::vector<std::string> lines = captureLines(session);
    if (lines.size() < static_cast<size_t>(row)) return std::string(count, ' ');
    std::string line = lines[row - 1];
    // Padding makes the cut valid past the end of the line: 5 characters from column 78 of a short
    // line extend it to 82, and substr then starts at 77.
    line.resize(std::max(line.size(), column - 1 + count), ' ');
    return line.substr(column - 1, count);
}

TerminalCell paneCellAt(const TmuxSession& session, int column, int row) {
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    // Rows and columns count from 1, so both must be at least 1; only the upper ends are checked
    // here.
    if (cells.size() < static_cast<size_t>(row) || cells[row - 1].size() < static_cast<size_t>(column)) return {};
    return cells[row - 1][column - 1];
}
