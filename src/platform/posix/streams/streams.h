// The streams room: byte streams over host files, replacement streams and
// moving bytes between streams in the kernel, all of them services of
// platform.h. It builds on the disk room for where a DOS path lives. Beside
// those services the rest of the platform takes only these:
#pragma once

#include "platform/posix/streams/host_io.h"           // the host calls the streams move bytes through
#include "platform/posix/streams/removed_on_death.h"  // the hidden file a dying program removes

// The room's own: what a stream is inside it (stream_state.h).
