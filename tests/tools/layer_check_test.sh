#!/bin/sh
# The layer check passes on the tree as it is and fails on a copy of it with
# an include planted against the order of the layers or of the platform's
# rooms.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tools/check-layers
"$check" "$root/src" || { echo "the tree itself breaks the order of the layers"; exit 1; }

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
planted() {  # FILE INCLUDE: the check must fail with that include planted in that file
  rm -rf "$copy/src" && cp -r "$root/src" "$copy/src"
  printf '#include "%s"\n' "$2" >> "$copy/src/$1"
  if "$check" "$copy/src" 2>/dev/null; then echo "not caught: $1 including $2"; failed=1; fi
}
failed=0
planted dirmodel/path.cpp ui/popup.h
planted dirmodel/path.cpp view/listing.h
planted ui/popup.cpp view/selection.h
planted view/selection.cpp launcher/command_run.h
planted fileops/fileops_state.h launcher/launcher_state.h
planted core/cursor.cpp shell/shell_state.h
planted platform/headless/device.cpp shell/startup.h
planted platform/posix/disk/drives.cpp platform/device.h
planted view/listing.cpp platform/posix/disk/drives.h
planted shell/startup.cpp platform/terminal.h
planted platform/headless/device.cpp platform/terminal.h
# The platform's rooms: none includes a room above it, a room below it only
# through its contract, and nothing lies outside them.
planted platform/posix/names/wildcard.cpp platform/posix/disk/disk.h
planted platform/posix/disk/resolve.cpp platform/posix/streams/streams.h
planted platform/posix/disk/find.cpp platform/posix/names/dos_names.h
planted platform/posix/terminal/device.cpp platform/posix/disk/disk.h
planted platform/posix/terminal/signals.cpp platform/posix/streams/stream_state.h
planted platform/start.cpp platform/posix/disk/drives.h
planted platform/posix/loose.cpp platform/platform.h
exit $failed
