/*
 * Reads a second character only when the first one is zero.
 */
#include "shell/one_key.h"

#include "platform/platform.h"

void swallowOneKey() {
    if (readChar() == 0) readChar();
}
