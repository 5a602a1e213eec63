#include "shell/start_argument.h"

#include "platform/platform.h"

void startSpecification(const char* argument, char* spec) {
    spec[0] = 0;
    if (argument == nullptr || argument[0] == 0) return;
    if (dosPathFromHost(argument, spec) != 0) spec[0] = 0;
}
