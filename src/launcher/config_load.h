// Where the commands come from at start-up: jox15.cfg found where the user
// keeps it, or in a directory they name when it is not found.
#pragma once

// Sets configPath and, when the file is found and read, the command table.
// Runs once, on the cleared whole screen with the cursor visible, and may
// ask the user there; a later save writes to configPath (the start-up
// directory when the user would not name one).
void loadConfiguration();
