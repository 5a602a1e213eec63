// The real terminal as the device the program runs on, for its main.
#pragma once

#include "platform/platform.h"

extern const Device terminalDevice;
