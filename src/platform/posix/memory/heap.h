// The heap's budget, set when the platform starts.
#pragma once

// Starts the budget afresh with nothing allocated: JOX_HEAP bytes when it is
// set, else 64 MiB, and never more than the machine's memory and swap. Blocks
// from before stay valid; releasing one later gives nothing back to the new
// budget. -1 (and the default budget) when JOX_HEAP is set to something that
// is not a number of bytes, else 0.
int startHeap();
