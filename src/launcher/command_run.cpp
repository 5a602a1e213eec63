/*
 * Runs a child program for a command key or for the selected entry. Both ways first settle
 * everything that needs the listing, then release it, ask for parameters, hand over the screen,
 * run, and come back through returnFromChild. The selected name is copied to a local buffer at the
 * start, because the entry table is gone by the time it is used. A child that cannot be started
 * gets a message on its own screen, and the way back is the same.
 */
#include "launcher/command_run.h"

#include <cstring>

#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "launcher/child_run.h"
#include "launcher/command_table.h"
#include "launcher/expansion.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

constexpr int CommandParametersLength = 40;
constexpr int ProgramParametersLength = 100;

enum class ProgramKind : uint8_t { None, Program, Batch };

// Reads the entry table, so it must be called before leaveListing. The extension decides first, in
// capitals and with its dot; isUserProgram is asked only about the other names.
ProgramKind kindOfSelected(const char* name) {
    const char* extension = directory.entryTable[listing.selectedIndex].extension;
    if (std::strcmp(extension, ".BAT") == 0) return ProgramKind::Batch;
    if (std::strcmp(extension, ".EXE") == 0 || std::strcmp(extension, ".COM") == 0) return ProgramKind::Program;
    return isUserProgram(name) ? ProgramKind::Program : ProgramKind::None;
}

void runExpanded(const char* command, const char* selectedName, const char* parameters) {
    ExpandedLine line;
    // A line that cannot be built is reported with the same reasons as a failed start, and nothing
    // is run.
    switch (expandCommand(command, selectedName, parameters, &line)) {
    case Expansion::Ready:
        if (runCommandLine(line.text) != 0) reportRunFailure(lastRunError(), ChildOf::CommandKey);
        break;
    case Expansion::TooLong: reportRunFailure(RunTooLong, ChildOf::CommandKey); break;
    case Expansion::NoWord: reportRunFailure(RunNotFound, ChildOf::CommandKey); break;
    }
}

}  // namespace

Outcome runCommandSlot(int slot) {
    const uint8_t* record = commandSlot(slot);
    const char* command = commandText(slot);
    if (command[0] == '\0') return {.strays = StrayKeys::CountOne};
    // The last index is below 0 when nothing is listed; an index of 0 already means one entry.
    bool listed = directory.lastIndex >= 0;
    if (!listed && namesSelectedEntry(command)) {
        showCantDo();
        return {.strays = StrayKeys::Reset, .keyTimeRenewed = true};
    }
    char name[ComposedNameSize] = {};
    if (listed) copyText(name, sizeof name, selectedName());

    ChildRun run;
    leaveListing(&run);
    char parameters[CommandParametersLength + 1] = {};
    // Asked before the screen is handed over, while the program's own video mode is still set.
    if (record[SlotAskForArguments] == 'y') askForParameters(parameters, CommandParametersLength);
    handScreenToChild(&run);
    // The null name tells the expansion that no entry is selected; the test above has already
    // turned away commands that need one.
    runExpanded(command, listed ? name : nullptr, parameters);
    if (record[SlotPauseAfterReturn] == 'y') {
        // Keys left over from the child are dropped, so that the wait needs a fresh one.
        flushKeyboard();
        waitToResume();
    }
    return returnFromChild(run);
}

Outcome launchSelected() {
    if (directory.lastIndex < 0) return {};
    char name[ComposedNameSize];
    copyText(name, sizeof name, selectedName());
    ProgramKind kind = kindOfSelected(name);
    if (kind == ProgramKind::None) return {.strays = StrayKeys::Reset, .keyTimeRenewed = true};

    ChildRun run;
    leaveListing(&run);
    char parameters[ProgramParametersLength + 1] = {};
    askForParameters(parameters, ProgramParametersLength);
    handScreenToChild(&run);
    if (kind == ProgramKind::Batch) {
        if (runBatchFile(name, parameters) != 0) reportRunFailure(lastRunError(), ChildOf::ProgramLaunch);
    } else {
        int status = runProgram(name, parameters);
        // A negative status is a RunError with its sign turned; zero or more brings no message.
        if (status < 0) reportRunFailure(static_cast<RunError>(-status), ChildOf::ProgramLaunch);
    }
    // The keys typed while the child ran answer this one.
    waitToResume();
    return returnFromChild(run);
}
