// The save writes a new file beside the old one and puts it in place only
// once all of it is on the disk: a save that fails (a full disk, a folder
// that cannot be written, a close that fails) leaves the old commands whole.
// It writes only where the file would be loaded from again: never through a
// link, or into a folder, that someone else could have set up to have the
// user overwrite a file of theirs or plant commands.
#include "launcher/config_file.h"

#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"

int saveConfiguration() {
    Stream* stream = openTrustedReplacement(launcher.configPath);
    if (stream == nullptr) return 1;
    if (writeRecords(launcher.commandTable, CommandSlotSize, CommandSlots, stream) != CommandSlots) {
        abandonStream(stream);
        return 1;
    }
    return commitStream(stream) == 0 ? 0 : 1;
}
