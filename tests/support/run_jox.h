// The whole program on the headless console, as a test or the README's
// picture runs it.
#pragma once

namespace headless {

// Runs the whole program as `jox arg...` would; returns its exit code.
// platformStart happens inside, so set JOX_DRIVES, JOX_HEAP and the current
// directory first. Keys must be scripted up front; running out of keys ends
// the run with ProgramExit{-1}.
int runJox(int argc, const char* const* argv);

}  // namespace headless
