#include "launcher/config_load.h"

#include <cstring>

#include "core/colours.h"
#include "core/field_sizes.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "launcher/config_file.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"
#include "ui/answer.h"
#include "ui/line_editor.h"

namespace {

constexpr char ConfigName[] = "jox15.cfg";
constexpr char ProgramFolder[] = "jox";  // in the user's configuration folder
constexpr int TypedDirectoryLength = 66;

// A file that others could have changed would run their commands with the
// user's rights: it is not loaded, and the user is told why.
constexpr char PassedOver[] = "\r\n     A jox15.cfg that others can change was passed over !";

// The file name after the directory; a directory that already ends in a
// backslash (a root) does not get a second one.
void appendConfigName(char* path) {
    size_t length = std::strlen(path);
    if (length == 0 || path[length - 1] != '\\') appendText(path, ConfigPathSize, "\\");
    appendText(path, ConfigPathSize, ConfigName);
}

// The question of the dialogue. True when the user named a directory, whose
// file is then to be looked up; false when they answered no, and the
// configuration file is to be the start-up directory's.
bool askForDirectory() {
    writeText("\n\r\n     Do you want to enter the directory its ?");
    bool naming = readAnswer("yn") == 'y';
    if (naming) {
        writeText("\n\r\n     Enter its directory : ");
        launcher.configPath[0] = '\0';  // what Escape gives back
        editLine(0, launcher.configPath, TypedDirectoryLength);
    } else {
        copyText(launcher.configPath, ConfigPathSize, directory.startPath);
    }
    appendConfigName(launcher.configPath);
    return naming;
}

// Takes the file in `folder` (nullptr: the current directory) when it may be
// obeyed; one that is there but may not be is passed over, and said so.
bool takenFrom(const char* folder, bool* passedOver) {
    char candidate[ConfigPathSize];
    if (folder == nullptr) {
        copyText(candidate, ConfigPathSize, ConfigName);
    } else {
        copyText(candidate, ConfigPathSize, folder);
        appendConfigName(candidate);
    }
    if (std::strlen(candidate) >= PathSize) return false;
    FileTrust trust = trustOfFile(candidate, launcher.configPath);
    if (trust == FileTrust::Untrusted) *passedOver = true;
    return trust == FileTrust::Trusted;
}

// Where the user keeps the commands: the current directory, each folder of
// PATH, then the user's configuration folder for the program.
bool foundConfiguration(bool* passedOver) {
    if (takenFrom(nullptr, passedOver)) return true;
    char folder[PathSize];
    for (int index = 0, count = pathFolderCount(); index < count; ++index)
        if (pathFolderHolding(index, ConfigName, folder) == 0 && takenFrom(folder, passedOver)) return true;
    return userConfigurationFolder(ProgramFolder, folder) == 0 && takenFrom(folder, passedOver);
}

bool fileIsThere(const char* path) {
    FindRecord record;
    return findFirst(path, EveryAttribute, &record) == 0 && (record.attribute & AttrDirectory) == 0;
}

void readConfiguration() {
    switch (readCommandTable(launcher.configPath)) {
    case ConfigRead::Whole: break;
    case ConfigRead::Short: writeText("\n\r\n     Problem with configuration file !!"); break;
    case ConfigRead::CannotOpen: writeText("\n\r\n     Can't open configuration file !!"); break;
    }
}

}  // namespace

void loadConfiguration() {
    bool passedOver = false;
    if (foundConfiguration(&passedOver)) {
        readConfiguration();
        return;
    }
    setAttribute(colours(Cyan, Black));
    writeText("\r\n     The configuraion file is not in the path !");
    if (passedOver) writeText(PassedOver);
    for (;;) {
        if (!askForDirectory()) return;
        if (fileIsThere(launcher.configPath)) {
            if (trustOfFile(launcher.configPath) == FileTrust::Trusted) break;
            writeText(PassedOver);
        }
        writeText("\n\n\r     Still can't find it..............sorry");
        writeText("\n\r     Either find it, or next time just hit  'N' when it asks.");
    }
    readConfiguration();
}
