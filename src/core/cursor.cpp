/*
 * Sets the cursor's shape through one platform call, keeping no record of the previous shape.
 */
#include "core/cursor.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t InvisibleCursor = 0x2000;
constexpr uint16_t UnderlineCursor = 0x0607;  // scan lines 6 and 7

}  // namespace

void hideCursor() { setCursorShape(InvisibleCursor); }
void showCursor() { setCursorShape(UnderlineCursor); }
