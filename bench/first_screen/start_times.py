#!/usr/bin/env python3
"""start_times.py ROUNDS COMMAND...

Runs each COMMAND (one argument each, split as a shell splits words) ROUNDS
times, the order rotating from round to round, and prints for each the
median milliseconds from the start to its exit, output thrown away.
"""
import shlex
import statistics
import subprocess
import sys
import time


def main(argv):
    rounds = int(argv[0])
    commands = argv[1:]
    times = {command: [] for command in commands}
    for command in commands:
        subprocess.run(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for round in range(rounds):
        shift = round % len(commands)
        for command in commands[shift:] + commands[:shift]:
            start = time.perf_counter()
            subprocess.run(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[command].append((time.perf_counter() - start) * 1000)
    for command in commands:
        print("%.3f %s" % (statistics.median(times[command]), command))


if __name__ == "__main__":
    main(sys.argv[1:])
