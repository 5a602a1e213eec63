// The services JOX asks of its machine: a colour text console with a keyboard
// and a clock, drives with 8.3 names and attribute bits, byte streams, a heap
// with a budget, and child processes. Everything above this header speaks
// only in these terms: DOS paths (backslashes, drive letters, upper-case 8.3
// names in code page 437), attribute bytes, FAT dates and BIOS key codes.
//
// Two implementations are linked in, one at a time: the terminal one for the
// real program and the headless one for tests (see headless/headless.h).
// The disk, stream, heap and process services are the same in both.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- console

struct ScreenInfo {
    uint8_t winLeft, winTop, winRight, winBottom;  // screen coordinates, 1-based
    uint8_t videoMode;                             // 3 colour, 7 monochrome
    uint8_t screenWidth, screenHeight;
    uint8_t cursorX, cursorY;                      // inside the window, 1-based
};

ScreenInfo getScreenInfo();
void setWindow(int left, int top, int right, int bottom);
void gotoXY(int column, int row);
int whereX();
int whereY();
void clearWindow();
void clearToEol();
void setAttribute(uint8_t attribute);
void setBackground(uint8_t colour);
void writeText(const char* text);
void writeChar(char c);
void writeFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Bytes as they lie in a record, each the glyph of its cell: no byte acts on
// the cursor. Past the window's right edge they go on at the next row; what
// does not fit in the window is not shown, and the window never scrolls.
void writeGlyphs(const uint8_t* bytes, size_t count);
// Writes to standard output at the screen cursor, ignoring the window.
void writeLine(const char* text);
// Shows what has been drawn now. The screen otherwise reaches the device
// only when the program waits for a key; a long piece of work that draws
// how far it has come shows it with this.
void showScreen();
void saveRect(int left, int top, int right, int bottom, uint8_t* buffer);
void restoreRect(int left, int top, int right, int bottom, const uint8_t* buffer);
// Setting the start-up mode hands the terminal to whoever comes next (a
// child, the shell at exit), without the keys typed for the program and not
// yet read; setting it again takes the terminal back and shows the whole
// screen again.
void setVideoMode(uint8_t mode);
void setCursorShape(uint16_t shape);  // 0x2000 hidden, 0x0607 underline

// ---------------------------------------------------------------- keyboard and clock

// Text pasted into the terminal is no keys for these: keyReady, readKey and
// readChar pass over a paste whole, so that a paste never runs a command or
// answers a question.
bool keyReady();
uint16_t readKey();  // scan code in the high byte, ASCII in the low byte
// ASCII; 0 for an extended key, whose scan code the next readChar gives (a
// poll or readKey in between drops it).
uint8_t readChar();
// readChar for a line being edited, which pasted text is typed into: its
// characters come as if typed, its line ends and other control characters
// are left out. A paste that began while another reader was waiting is
// passed over whole here too.
uint8_t readTextChar();
// Sleeps until a key is ready or clockSeconds() reaches the deadline, so an
// idle program uses no CPU. Returns at once when a key is already waiting.
void waitForKeyUntil(uint32_t deadline);
// Sleeps until a key is ready (left for the next reader; a paste is passed
// over as by waitForKeyUntil) or the terminal is resized to at least
// `width` x `height`. True in the second case: getScreenInfo then gives the
// new size (80 x 25 at most), and the window is the whole screen.
bool waitForScreenSize(int width, int height);
uint32_t clockSeconds();
void waitSeconds(unsigned seconds);
// Milliseconds from some fixed moment, never going back whatever is done to
// the calendar clock: for how long the program has been at a piece of work.
uint64_t clockMilliseconds();

// ---------------------------------------------------------------- disk and directories

enum : uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
};
// The attribute mask of a search that finds every entry, hidden, system and
// directories included.
constexpr uint8_t EveryAttribute = 0xFF;

struct FindRecord {
    uint8_t attribute;
    uint16_t time;  // FAT packing
    uint16_t date;  // FAT packing
    uint64_t size;
    char name[13];  // 8.3 with the point, zero-terminated
    int search;     // the platform's own: which search findNext continues
};

// Every service below that takes a DOS path fails (-1, false, nullptr) on
// one that resolves to nothing: a drive not mapped, a folder on the way
// missing, a wildcard or a character no name may hold, more than DOS takes.

// The first entry the pattern matches, and the next one each findNext:
// the pattern may carry a drive and directory in front of its last part.
// 0 while one is found; -1 when no more match, the folder cannot be read or
// resolved, or the record's search was ended by a new findFirst with it.
int findFirst(const char* pattern, uint8_t attributeMask, FindRecord* record);
int findNext(FindRecord* record);
// The attributes set, or -1 (nothing there, a drive's root, a change the
// host refuses: the entry is left as it was).
int setAttributes(const char* path, uint8_t attribute);
// 0, or -1 with nothing changed: nothing at `oldPath`, something already at
// `newPath`, the two on different drives, or a directory that holds a
// current directory or would go inside itself.
int renamePath(const char* oldPath, const char* newPath);
// 0, or -1: nothing there, a directory, a read-only file, or the host
// refuses.
int deleteFile(const char* path);
// 0, or -1: something there already, the folder above missing, a path too
// long for a current directory, or the host refuses.
int makeDirectory(const char* path);
// Empty directories only. 0, or -1: nothing there, no directory, one that
// is not empty or holds a drive's current directory, or the host refuses.
int removeDirectory(const char* path);
// The directory and everything below it: files and folders at any depth,
// whatever their attributes (a folder without its owner's write permission
// gets it first). A symbolic link, inside or named, is removed as the link
// itself, never what it points to; nothing on another file system is
// entered. What cannot be removed stays, with the folders that hold it, and
// everything else goes; no current directory moves. 0 when the directory is
// gone, -1 when anything stays (or it holds some drive's current directory,
// and nothing is removed).
int removeDirectoryTree(const char* path);
// The drive named (or the current one) gets the directory as its current
// one. Two ways change the current drive instead: a directory whose DOS
// path would be too long becomes the root of a drive letter of its own
// (Z: downwards, over letters no mapping holds), which becomes the current
// drive; and ".." at the root of such a drive shows the folder above it on
// the drive that holds it. -1 for no directory there, and for a deep one
// when every free letter is held (see keepDrivesNamedIn).
int changeDirectory(const char* path);
// The program's own DOS paths that keep a drive letter in use, read
// whenever a letter is wanted for a deep folder: a letter given to one is
// not taken back while it is the current drive or one of these names it.
// The buffers must last; a later call replaces the earlier ones.
void keepDrivesNamedIn(const char* const* paths, int count);
// The current drive's current directory, without drive and leading
// backslash ("" at the root), into 65 bytes. Always 0.
int getCurrentDirectory(char* buffer);
int getCurrentDrive();       // 0 is A
int selectDrive(int drive);  // 0 is A; 0, or -1 for a drive that is not mapped

constexpr uint32_t UnreadableDrive = 0xFFFF;  // sectors per cluster of a drive that cannot be read
struct FreeSpace {
    uint64_t availableClusters;
    uint64_t totalClusters;
    uint32_t bytesPerSector;
    uint32_t sectorsPerCluster;  // UnreadableDrive when the drive cannot be read
};
// 1 is A, 0 the current drive; a drive that is not mapped, or whose root
// cannot be read, has UnreadableDrive.
FreeSpace getFreeSpace(int drive);
// The bytes free of a readable drive, the product of its figures (the
// largest number where that product does not fit).
inline uint64_t freeBytesOf(const FreeSpace& space) {
    uint64_t clusterBytes, bytes;
    if (__builtin_mul_overflow(uint64_t{space.bytesPerSector}, uint64_t{space.sectorsPerCluster}, &clusterBytes) ||
        __builtin_mul_overflow(space.availableClusters, clusterBytes, &bytes))
        return UINT64_MAX;
    return bytes;
}

// The folders of the host's PATH, in its order: how many it names, and the
// DOS path of the `index`th (0 first) into `buffer` (67 bytes) where it
// holds an entry of the DOS name `name` (in whatever case): a folder that
// does not costs one look into it, not the lookup of its whole path. -1 for
// a folder that holds no such entry or does not exist, one no drive holds,
// one named by a relative path, an empty entry, one whose DOS path does not
// fit, and an index past the last.
int pathFolderCount();
int pathFolderHolding(int index, const char* name, char* buffer);
// The folder where the user keeps the files of `program`
// ($XDG_CONFIG_HOME/program, else ~/.config/program), as a DOS path in
// `buffer` (67 bytes); it need not exist. -1 when no drive holds it, the
// environment names no absolute folder for it, or its path does not fit.
int userConfigurationFolder(const char* program, char* buffer);

// Whether the contents of a file may be obeyed (its commands run with the
// user's rights at one key). Trusted: a regular file of the user's own or
// root's that no one else may write, reached through links of the user's or
// root's only (at most 8, a relative one read from its own folder), where
// every folder that holds the name, a link or the file is the user's or
// root's and not writable by group or others unless it is sticky. Folders
// further up are not looked at. Untrusted: something there that fails this
// (a file or a link of someone else's, a device, a loop of links). NoFile:
// nothing, a folder, a link to nothing, or a path that resolves to nothing.
// For a trusted file and a `fullPath`, its full DOS path as the listing
// names it ("C:\BIN\JOX15.CFG") goes there (67 bytes); one whose full path
// would not fit is NoFile.
enum class FileTrust : uint8_t { NoFile, Untrusted, Trusted };
FileTrust trustOfFile(const char* path, char* fullPath = nullptr);

// The host name of the entry a name of the current directory stands for,
// where it is not that name itself (an alias, another case, characters the
// code page lacks): written at the cursor in the current attribute, in at
// most `columns` cells, a longer name cut with » (0xAF) in the last of them.
// Control bytes show as their glyphs, bytes that are no UTF-8 as '?', other
// characters as themselves in the columns the terminal gives them (two for a
// wide one, marks on the letter before them) where the locale can show them
// (as '?' in the cells, one for each column). 1 when written; 0 when the
// host name is the name itself (nothing written); -1 when no entry has that
// name. For ".." at the root of a drive given to a deep folder: the host
// path of that folder.
// The name is the one the listing of the current directory read, without
// a question to the host, where the listing kept its names (64 KiB of
// them: some 3,000 names of 20 characters); an entry renamed since shows
// its old name, one gone since the name it had, until the next listing. In
// a bigger folder, and for a name the listing did not show, the entry is
// looked up.
int writeHostName(const char* dosName, int columns);

// A host path as the user typed it on the command line (absolute, or
// relative to the working directory) in its DOS form, into `dosPath` of
// `size` bytes. Its last part may be a mask and need not exist; the folder
// before it fits a current directory. 0, or -1 when no drive covers it or it
// is too long.
int dosPathFromHost(const char* hostPath, char* dosPath, size_t size);
// A command-line argument in the form of a DOS path (a drive letter and a
// colon in front, or a backslash in it) that names no host entry as it
// stands: the DOS path it is, in the console's code page, into `dosPath` of
// `size` bytes. 0; or -1 when it is to be taken as a host path (it has no
// such form, a host entry of that name exists) or does not fit.
int dosPathFromArgument(const char* argument, char* dosPath, size_t size);
// Writes the host path of the current directory into the host file
// `hostFile`, as a new file renamed into place, so that a reader never sees
// half a path. Only a regular file is replaced, and one is made where there
// is none; a FIFO, a device, a link or a folder there is left alone. Where
// the start-up stood in another directory for a folder it could not show,
// the folder the user started in is written while the current directory is
// still that stand-in. 0, or -1 when nothing was written (such an entry
// there, the current directory gone from its place, the host refuses).
int recordLastDirectory(const char* hostFile);

// ---------------------------------------------------------------- byte streams

struct Stream;
// "rb" reads a regular file; "wb" creates the file or empties it. nullptr
// when it cannot be opened: nothing to read there, a folder, a device or
// pipe to read, no permission, another mode, no memory.
Stream* openStream(const char* path, const char* mode);
// Writes out what is buffered and ends the stream; -1 when that fails (a
// full disk) or the stream was never open, 0 otherwise.
int closeStream(Stream* stream);
// Writes out what is buffered: 0, or -1 with the bytes kept for the next
// attempt. 0 for a reading stream.
int flushStream(Stream* stream);

// A stream begins with its window on its buffer, so that a byte loop takes
// and gives bytes without a call each; the platform refills or drains the
// window when it runs out and keeps the rest of the stream to itself.
struct StreamWindow {
    const uint8_t* readNext;
    const uint8_t* readEnd;
    uint8_t* writeNext;
    uint8_t* writeEnd;
};
int refillStream(Stream* stream);            // getByte on an empty window
int drainStream(int byte, Stream* stream);   // putByte on a full window

// The byte, or -1 at end of file (streamEnd) or on error, a stream opened
// for writing included. A failed read still moves the position past its
// byte, so stepping back one byte and reading again retries that byte.
inline int getByte(Stream* stream) {
    StreamWindow* window = reinterpret_cast<StreamWindow*>(stream);
    if (window->readNext < window->readEnd) return *window->readNext++;
    return refillStream(stream);
}
// The byte, or -1 on error (a full disk, a stream opened for reading). A
// failed write still counts its byte in the position, so stepping back one
// byte and writing it again puts it in place.
inline int putByte(int byte, Stream* stream) {
    StreamWindow* window = reinterpret_cast<StreamWindow*>(stream);
    if (window->writeNext < window->writeEnd) {
        *window->writeNext++ = static_cast<uint8_t>(byte);
        return static_cast<uint8_t>(byte);
    }
    return drainStream(byte, stream);
}
// Moves the position by `offset` from the current one or from the end, and
// takes the end-of-file indicator back. 0, or -1 with the position as it
// was: another `whence`, a position before the start or past the largest,
// buffered bytes that cannot be written out.
int seekStream(Stream* stream, int64_t offset, int whence);
enum { SeekCurrent = 1, SeekEnd = 2 };
// The number of whole records moved. Fewer than asked only at the end of
// the file (streamEnd) or on a failure, a stream the wrong way included. A
// failed read leaves the position past its failed byte, as getByte does. In
// records of one byte, a failed write has taken exactly the bytes it
// reports (written, or held for the next attempt), so the caller gives the
// rest again.
size_t readRecords(void* buffer, size_t recordSize, size_t count, Stream* stream);
size_t writeRecords(const void* buffer, size_t recordSize, size_t count, Stream* stream);
// Whether a read has met the end of the file: a read that gave fewer bytes
// than asked without it failed.
bool streamEnd(Stream* stream);
// Takes the end-of-file indicator back, as seekStream does.
void clearStreamError(Stream* stream);

// Moves up to `bytes` from the reading stream's position to the writing
// stream's position without bringing them into the program (the kernel
// copies them where the two files allow it) and advances both positions.
// Returns the bytes moved. Fewer than asked says only that this way went no
// further: the source may have ended, the two file systems may not allow
// it, or a byte may have failed; the caller moves the rest with
// readRecords and writeRecords, which tell which. Leaves the end-of-file
// indicator as it was; 0 for streams the wrong way or a reading stream at
// its end, and when what the writing stream held cannot be written out.
uint64_t transferStream(Stream* from, Stream* to, uint64_t bytes);

// Whether the two paths name one file: the same file on the same device,
// symbolic links followed, so that a file reached through another drive, a
// ".." detour, an alias, a hard link or a link to it counts as itself.
// False when either names nothing.
bool sameFile(const char* pathA, const char* pathB);

// How far commitStream takes a replacement before it reports it in place.
enum class Durability : uint8_t {
    // Flushed, with its folder, to stable storage: it outlives a crash, so
    // that whatever it was made from may go. The disk is asked to write the
    // bytes as they come, so that the commit waits for little.
    Flushed,
    // Written out to the system and renamed: from then on every reader sees
    // the whole new file; the disk writes it in its own time.
    Placed,
};

// A stream that takes the place of the file `path` names only once the
// whole of it is written. It writes a new hidden file beside that file
// (in the same folder, so that it can be put in place by a rename), which
// the listing never shows; until the commit, `path` is as it was.
// `path` may name a file that does not exist yet. An existing file must be
// a regular file that the user may write (not read-only); its replacement
// keeps its permission bits and, where the user may give them, its owner
// and group, but nothing else of it: a new file otherwise, with the
// permissions new files get. A symbolic link is written through: the link
// stays and the file it names is replaced. Never a directory, a device, a
// pipe or a dangling link. nullptr when it cannot be made.
// A copy keeps its file's name: with `copyOf`, the path of the file being
// copied, a `path` that names nothing and whose last part is that file's
// DOS name makes the new file under that file's host name ("My Holiday
// Photos list.txt", not "myho~9et.txt"), unless the folder holds an entry
// of that host name in some case; then, as without `copyOf`, the name as
// `path` gives it. An existing entry `path` names is replaced as ever.
Stream* openReplacement(const char* path, Durability durability = Durability::Flushed,
                        const char* copyOf = nullptr);
// A Flushed replacement (as above) of a file to be obeyed later, made only
// where such a file would be taken: `path` names a trusted file
// (trustOfFile), which is replaced at the end of its links, or names
// nothing yet in a folder that passes the same folder test. nullptr, with
// nothing changed, for anything else (an untrusted file or link, a link to
// nothing, a folder others may change) and where openReplacement gives it.
Stream* openTrustedReplacement(const char* path);
// Writes out what is held, puts the new file in place of `path` and, for a
// Flushed replacement, flushes the new file to stable storage before and
// its folder after. 0, or -1 with the new file removed and `path` as it was
// (also when `path` has become a directory meanwhile). Only a folder that
// cannot be flushed after the rename gives -1 with the new file already in
// place. The stream is gone afterwards.
int commitStream(Stream* stream);
// Removes the new file; `path` stays as it was. The stream is gone
// afterwards. closeStream on a replacement does the same and gives -1.
void abandonStream(Stream* stream);

// ---------------------------------------------------------------- heap

// The bytes the budget has left (JOX_HEAP, else 64 MiB).
size_t freeMemory();
// nullptr when there is no room: more than freeMemory, 0 bytes, or the host
// has none.
void* allocate(size_t bytes);
void release(void* block);  // a block allocate gave; nullptr does nothing

// ---------------------------------------------------------------- processes

enum RunError {
    RunNotFound = 2,
    RunNoMemory = 8,
    RunInvalidArgument = 19,
    RunTooLong = 20,
    RunBadFormat = 21,
};

// The exit status, or the negated RunError when the program did not start
// (NotFound: nothing there; BadFormat: a file, but no program the host can
// run; TooLong: an argument of more than 100 characters; NoMemory). The
// program file is run by its own path, never looked up along PATH; the
// argument is split at blanks into the program's arguments.
int runProgram(const char* path, const char* argument);
// Whether runProgram can start the file as a program although its
// extension does not say so: a regular file the user may execute. False
// for anything else, nothing there included.
bool isUserProgram(const char* path);
// The longest command line the interpreter takes, as the user wrote it.
constexpr size_t CommandLineMost = 123;
// Runs the command line through the command interpreter (COMSPEC, else
// /bin/sh) and waits. 0, or -1 with lastRunError() telling why; a line
// longer than the host can hand over is TooLong. When the interpreter ends
// in another directory of a mapped drive, that directory and its drive
// become current, as a child's change of directory always did.
int runCommandLine(const char* command);
// Runs a batch file through the interpreter, with the parameters as typed
// for it, and follows the directory it ends in as runCommandLine does. 0,
// or -1 with lastRunError(); TooLong when the name, a blank and the
// parameters pass 123 characters.
int runBatchFile(const char* path, const char* parameters);
// One word for a command line, in the console's code page like the rest of
// it, quoted so that the interpreter takes every character as it is (a host
// name may hold blanks, quotes, $, ; or a newline) and runs nothing of it.
// 0, or -1 when it names nothing or does not fit in `size` bytes.
//   shellWordOfPath: the host path of the file or folder a DOS path names.
//   shellWordOfName: the host name of an entry of the current directory
//     (".." and "." as they are); *leadingDash tells whether that name
//     begins with '-', where a command would take it for an option.
//   shellWordOfText: the text itself.
int shellWordOfPath(const char* path, char* buffer, size_t size);
int shellWordOfName(const char* name, char* buffer, size_t size, bool* leadingDash);
int shellWordOfText(const char* text, char* buffer, size_t size);
// Why the last child that failed did not start (or, for runCommandLine
// and runBatchFile, did not run).
RunError lastRunError();
// Ends the program with `code` as its exit code, the terminal given back.
[[noreturn]] void exitProgram(int code);

// ---------------------------------------------------------------- life of the process

// What shows the screen and gives the keys: the real terminal
// (platform/terminal.h) for the program, the headless console for tests.
struct Device;

// Reads the environment (JOX_DRIVES, JOX_HEAP, ESCDELAY), works out the
// start drive and directory and gets the console ready on `device`, which
// serves the console and the keyboard from then on. Called once, before
// anything else; exitProgram undoes it (the terminal is given back on every
// way out). A terminal that cannot place its cursor, or a JOX_HEAP that is no
// number, ends the program here with a one-line message and exit code 1.
void platformStart(const Device& device);
