#include "launcher/config_load.h"

#include <cstring>

#include "core/colours.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "launcher/config_file.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"
#include "ui/answer.h"
#include "ui/line_editor.h"

namespace {

constexpr char ConfigName[] = "jox15.cfg";
constexpr int TypedDirectoryLength = 66;

// A file that others could have changed would run their commands with the
// user's rights: it is not loaded, and the user is told why.
constexpr char PassedOver[] = "\r\n     A jox15.cfg that others can change was passed over !";

// The file name after the directory; a directory that already ends in a
// backslash (a root) does not get a second one.
void appendConfigName() {
    size_t length = std::strlen(launcher.configPath);
    if (length == 0 || launcher.configPath[length - 1] != '\\') appendText(launcher.configPath, ConfigPathSize, "\\");
    appendText(launcher.configPath, ConfigPathSize, ConfigName);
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
    appendConfigName();
    return naming;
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
    if (searchConfiguration(ConfigName, launcher.configPath, &passedOver) == 0) {
        readConfiguration();
        return;
    }
    setAttribute(colours(Cyan, Black));
    writeText("\r\n     The configuraion file is not in the path !");
    if (passedOver) writeText(PassedOver);
    for (;;) {
        if (!askForDirectory()) return;
        if (fileIsThere(launcher.configPath)) {
            if (isTrustedFile(launcher.configPath)) break;
            writeText(PassedOver);
        }
        writeText("\n\n\r     Still can't find it..............sorry");
        writeText("\n\r     Either find it, or next time just hit  'N' when it asks.");
    }
    readConfiguration();
}
