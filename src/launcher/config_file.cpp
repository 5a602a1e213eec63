#include "launcher/config_file.h"

#include <cstring>

#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"

namespace {

// A text that fills its whole field is cut to the length the command
// editor can type, so that nothing reads past its 66 bytes.
void endTexts() {
    for (int slot = 0; slot < CommandSlots; ++slot) {
        uint8_t* text = commandSlot(slot);
        if (std::memchr(text, 0, CommandTextSize) == nullptr) text[CommandTextLength] = 0;
    }
}

void repairFlags() {
    for (int slot = 0; slot < CommandSlots; ++slot) {
        uint8_t* record = commandSlot(slot);
        uint8_t& ask = record[SlotAskForArguments];
        uint8_t& pause = record[SlotPauseAfterReturn];
        if (ask != 'y' && ask != 'n') ask = 'n';
        if (pause != 'y' && pause != 'n') pause = 'y';
    }
}

}  // namespace

ConfigRead readCommandTable(const char* path) {
    Stream* stream = openStream(path, "rb");
    if (stream == nullptr) return ConfigRead::CannotOpen;
    size_t records = readRecords(launcher.commandTable, CommandSlotSize, CommandSlots, stream);
    closeStream(stream);
    endTexts();
    if (records == CommandSlots) return ConfigRead::Whole;
    repairFlags();
    return ConfigRead::Short;
}
