// The heap's budget, set when the platform starts.
#pragma once

// Starts the budget afresh: JOX_HEAP bytes when it is set to a number, else
// 64 MiB, with nothing allocated. Blocks from before stay valid; releasing
// one later gives nothing back to the new budget.
void startHeap();
