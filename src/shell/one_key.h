#pragma once

// Waits for one key and swallows it whole: an extended key comes as a zero
// and its scan code, and neither half may reach the main loop as a command.
void swallowOneKey();
