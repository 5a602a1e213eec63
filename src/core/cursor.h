// The two cursor shapes the program uses: none while the listing is shown,
// the underline while the user types and while a child has the screen.
#pragma once

void hideCursor();
void showCursor();
