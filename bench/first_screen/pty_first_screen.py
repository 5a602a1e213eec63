#!/usr/bin/env python3
"""pty_first_screen.py [--strace FILE] [--save FILE] [--quit KEYS] -- COMMAND...

Runs COMMAND on a pseudo-terminal of 80 x 25 (TERM from the environment)
and prints one line: the milliseconds from the start to the last byte of
its first screen, and the bytes of that screen. The first screen is every
byte the program writes until it has been quiet for QUIET_MS (150 unless
set in the environment): it is waiting for a key. Then the keys of --quit
(Escape unless given; Python escapes such as \\x1b are understood) are typed
and the program is given 5 s to end.

With --strace FILE the command is run under strace -f -e trace=write, and
the line also gives the write() calls on the terminal made for the first
screen (counted in FILE once the program is quiet). With --save FILE the
first screen's bytes are kept in FILE, to be read.
"""
import os
import pty
import select
import signal
import struct
import sys
import termios
import fcntl
import time


def main(argv):
    strace = None
    save = None
    quit_keys = b"\x1b"
    while argv and argv[0] != "--":
        option = argv.pop(0)
        if option == "--strace":
            strace = argv.pop(0)
        elif option == "--save":
            save = argv.pop(0)
        elif option == "--quit":
            quit_keys = argv.pop(0).encode().decode("unicode_escape").encode("latin-1")
        else:
            sys.exit("unknown option " + option)
    command = argv[1:]
    if not command:
        sys.exit(__doc__)
    if strace:
        command = ["strace", "-f", "-e", "trace=write", "-o", strace] + command
    quiet = int(os.environ.get("QUIET_MS", "150")) / 1000.0

    start = time.perf_counter()
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(sys.stdout.fileno(), termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)

    received = 0
    screen = bytearray()
    last = start
    while True:
        ready, _, _ = select.select([master], [], [], quiet if received else 10.0)
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            break
        received += len(chunk)
        screen += chunk
        last = time.perf_counter()

    if save:
        with open(save, "wb") as out:
            out.write(screen)
    writes = None
    if strace:
        with open(strace, errors="replace") as trace:
            writes = sum(1 for line in trace if "write(1," in line or "write(2," in line)

    os.write(master, quit_keys)
    deadline = time.perf_counter() + 5
    ended = False
    while time.perf_counter() < deadline:
        # What it writes on the way out is read and left aside.
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                os.read(master, 65536)
            except OSError:
                pass
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            ended = True
            break
    if not ended:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(master)

    line = "%.2f %d" % ((last - start) * 1000, received)
    if writes is not None:
        line += " %d" % writes
    print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
