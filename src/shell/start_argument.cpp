/*
 * Tries dosPathFromArgument first and dosPathFromHost only when that fails; if both fail, `start`
 * is emptied again.
 */
#include "shell/start_argument.h"

#include "platform/platform.h"

void translateStartArgument(const char* argument, char* start) {
    start[0] = 0;
    if (argument == nullptr || argument[0] == 0) return;
    if (dosPathFromArgument(argument, start, StartArgumentSize) == 0) return;
    if (dosPathFromHost(argument, start, StartArgumentSize) != 0) start[0] = 0;
}
