// Two drives for the path tests: C holds DOS (with UTIL, SUB, EDIT.COM,
// README.TXT and SUB\A.TXT), GAMES (PAC.EXE, PAC.DAT) and BATCH.BAT; D holds
// DATA.
#pragma once

#include <string>

#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace fixture {

class TwoDrives : public DriveTest {
protected:
    void SetUp() override {
        drive.folder("DOS/UTIL");
        drive.folder("DOS/SUB");
        drive.file("DOS/EDIT.COM", 100);
        drive.file("DOS/README.TXT", 20);
        drive.file("DOS/SUB/A.TXT");
        drive.folder("GAMES");
        drive.file("GAMES/PAC.EXE", 300);
        drive.file("GAMES/PAC.DAT", 30);
        drive.file("BATCH.BAT");
        second.folder("DATA");
    }
    void TearDown() override { releaseEntryTable(); }

    // Drive C with the working directory C:\<relative>, drive D beside it.
    void start(const std::string& relative = "DOS") {
        startPlatform("C=" + drive.root() + ",D=" + second.root(), drive.host(relative));
    }
    static std::string osDirectory() {
        char folder[65] = {};
        getCurrentDirectory(folder);
        return std::string(1, static_cast<char>('A' + getCurrentDrive())) + ":\\" + folder;
    }

    TempFolder second;
};

}  // namespace fixture
