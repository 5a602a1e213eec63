#include "launcher/config_file.h"

#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"

int saveConfiguration() {
    Stream* stream = openStream(launcher.configPath, "wb");
    if (stream == nullptr) return 1;
    size_t records = writeRecords(launcher.commandTable, CommandSlotSize, CommandSlots, stream);
    int closed = closeStream(stream);
    return records == CommandSlots && closed == 0 ? 0 : 1;
}
