// A program in a real terminal, for the tests of what only a terminal
// shows: tmux, detached, with a server of its own for every session (its
// socket in the session's folder) so that tests run side by side. A wrapper
// shell around the program shows a line of the user's own first, records
// the program's process id, its exit status, the terminal modes before and
// after it, and what was typed and left unread when it ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TmuxStart {
    std::vector<std::string> command;  // program and arguments, run without a shell
    std::vector<std::pair<std::string, std::string>> environment;  // added for the program
    int width = 80;
    int height = 25;
    std::string term = "tmux-256color";  // TERM inside the pane; empty: unset
    std::string workingDirectory;        // empty: the session's own directory
};

// A program of the build for a terminal test: the path in the environment
// variable when set, else `relativePath` from the test program's folder.
std::string testProgram(const char* variable, const char* relativePath);

// What the user's screen shows above the program: the wrapper's first line.
constexpr const char* UserScreenLine = "the user's screen before the program";

struct TmuxSession {
    std::string server;     // the tmux -S socket
    std::string directory;  // the session's files; removed by stopTmux
};

// False (with the reason in *error) when tmux could not start the session.
bool startTmux(TmuxSession* session, const TmuxStart& start, std::string* error);
void stopTmux(TmuxSession* session);

// Keys by tmux's names ("F11", "Up", "NPage", "M-x", "Escape").
void sendKeys(const TmuxSession& session, const std::vector<std::string>& keys);
// Bytes exactly as given, as a terminal would send them.
void sendBytes(const TmuxSession& session, const std::string& bytes);
// Text pasted as a terminal pastes it: between the bracketed paste marks
// when the program has asked for them, line ends as carriage returns.
void pasteText(const TmuxSession& session, const std::string& text);
void resizeTmux(const TmuxSession& session, int width, int height);
// From now on, every byte the pane's program writes is kept in `path`.
void recordPane(const TmuxSession& session, const std::string& path);

// The pane's visible lines as text (UTF-8), trailing blanks removed.
std::vector<std::string> captureLines(const TmuxSession& session);
std::string captureText(const TmuxSession& session);
// Polls the pane until `text` shows somewhere on it, for at most `timeoutMs`.
bool waitForText(const TmuxSession& session, const std::string& text, int timeoutMs = 10000);
// Polls until line `row` (1-based) shows exactly `text` after its trailing blanks are removed.
bool waitForLine(const TmuxSession& session, int row, const std::string& text, int timeoutMs = 10000);

// One cell of the pane with its rendition; colours are indices of the
// 256-colour palette (0-15 also for the ANSI colours), -1 the default.
struct TerminalCell {
    std::string text;
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};
std::vector<std::vector<TerminalCell>> captureCells(const TmuxSession& session);
// `count` characters of the pane's row `row` from column `column` (1-based),
// blanks where the pane shows nothing.
std::string paneTextAt(const TmuxSession& session, int column, int row, size_t count);
// One cell of the pane (1-based); a default cell where there is none.
TerminalCell paneCellAt(const TmuxSession& session, int column, int row);

// A tmux format of the pane, e.g. "#{alternate_on}", "#{cursor_flag}".
std::string paneFormat(const TmuxSession& session, const std::string& format);

// The program's process id, once it runs; -1 when it did not start in time.
int programPid(const TmuxSession& session, int timeoutMs = 10000);
// The exit status as the shell gives it (128 + N after signal N); -1 when
// the program has not ended within `timeoutMs`.
int waitForExit(const TmuxSession& session, int timeoutMs = 10000);
// After the exit: what had been typed or pasted and was still unread, which
// the user's shell would have read as its own input.
std::string typedAfterExit(const TmuxSession& session);
// After the exit: the terminal modes are those from before the program.
bool terminalModesRestored(const TmuxSession& session);
// The terminal modes before and after the program, for failure messages.
std::string terminalModes(const TmuxSession& session);
