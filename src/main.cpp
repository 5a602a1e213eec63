#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    platformStart();
    exitProgram(joxMain(argc, argv));
}
