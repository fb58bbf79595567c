#!/usr/bin/env python3
"""Start-up, memory and idle figures of the whole process under a private Xvfb.

The commands run in turn, round after round, so a change in the machine's load between rounds
reaches every command alike; the figures are medians over the rounds, and the ratios are taken
between those medians (a single round's ratio swings by a third on a busy machine). The program
ends after its first complete frame when PLAT_EXIT_AFTER_FIRST_FRAME=1 is set (a setting for this
measurement only).
Ratios are against the minimal SDL2 program and the GTK 3 window, measured in the same run.

Usage: bench/startup.py BUILD_DIR [--runs N] [--idle-seconds S]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

RUN_TIMEOUT_S = 30  # a program that never ends by itself fails the run instead of hanging it


def start_xvfb():
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, display
            if server.poll() is not None:
                break
            time.sleep(0.02)
        server.kill()
    sys.exit("startup.py: could not start Xvfb")


def run_once(command, env):
    started = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(RUN_TIMEOUT_S, process.kill)
    watchdog.start()
    # wait4 gives this one child's own peak RSS (getrusage of all children would give the largest).
    _, status, usage = os.wait4(process.pid, 0)
    elapsed_ms = (time.perf_counter() - started) * 1000.0
    watchdog.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode == -9:
        sys.exit(f"startup.py: {command[0]} did not end by itself within {RUN_TIMEOUT_S} s")
    if process.returncode != 0:
        sys.exit(f"startup.py: {command[0]} failed with exit code {process.returncode}")
    return elapsed_ms, usage.ru_maxrss / 1024.0


def measure_all(commands, runs):
    for command, env in commands:
        run_once(command, env)  # warms the page cache and the X server
    rounds = [[run_once(command, env) for command, env in commands] for _ in range(runs)]

    def median(i, field):
        return statistics.median(r[i][field] for r in rounds)

    def ratio(i, j, field):
        return median(i, field) / median(j, field)

    return median, ratio


def idle_ticks(command, env, seconds):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # start-up takes about a tenth of that
    if process.poll() is not None:
        sys.exit(f"startup.py: {command[0]} ended before its idle could be measured")

    def ticks():  # user and system time of every thread of the process
        with open(f"/proc/{process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def switches():  # voluntary and involuntary, summed over the threads
        total = 0
        for task in os.listdir(f"/proc/{process.pid}/task"):
            with open(f"/proc/{process.pid}/task/{task}/status") as status:
                total += sum(int(line.split()[1]) for line in status if "ctxt_switches" in line)
        return total

    before, switches_before = ticks(), switches()
    time.sleep(seconds)
    after, switches_after = ticks(), switches()
    process.terminate()
    process.wait()
    return after - before, switches_after - switches_before


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    args = parser.parse_args()

    program = os.path.join(args.build_dir, "src", "vandrell")
    sdl_floor = os.path.join(args.build_dir, "bench", "sdl_minimal")
    gtk_window = os.path.join(args.build_dir, "bench", "gtk_window")
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        rows = [("minimal SDL2 window", [sdl_floor], env)]
        if os.path.exists(gtk_window):
            rows.append(("GTK 3 window", [gtk_window], dict(env, GDK_BACKEND="x11")))
        rows.append(("vandrell", [program], dict(env, PLAT_EXIT_AFTER_FIRST_FRAME="1")))
        median, ratio = measure_all([(command, e) for _, command, e in rows], args.runs)
        ticks, switches = idle_ticks([program], env, args.idle_seconds)
    finally:
        server.terminate()
        server.wait()

    ours = len(rows) - 1
    print(f"start-up to the first complete frame, median of {args.runs} interleaved runs under Xvfb 1024x768x24")
    print(f"{'':24} {'wall ms':>8} {'peak RSS MB':>12} {'time ratio':>11} {'RSS ratio':>10}")
    for i, (name, _, _) in enumerate(rows):
        print(f"{name:24} {median(i, 0):8.1f} {median(i, 1):12.1f} {ratio(i, 0, 0):10.2f}x {ratio(i, 0, 1):9.2f}x")
    if len(rows) == 3:
        print(f"vandrell against GTK 3: {ratio(ours, 1, 0):.2f}x time, {ratio(ours, 1, 1):.2f}x memory")
    print(f"idle after the first frame: {ticks} clock ticks of CPU and {switches} context switches "
          f"in {args.idle_seconds:.0f} s")


if __name__ == "__main__":
    main()
