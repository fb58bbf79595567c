#!/usr/bin/env python3
"""Start-up, memory and idle figures of the whole process under a private Xvfb.

Each command runs several times; the figures are medians. The program ends after its first
complete frame when PLAT_EXIT_AFTER_FIRST_FRAME=1 is set (a setting for this measurement only).
Ratios are against the minimal SDL2 program and the GTK 3 window, measured in the same run.

Usage: bench/startup.py BUILD_DIR [--runs N] [--idle-seconds S]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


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
    _, status, usage = os.wait4(process.pid, 0)
    elapsed_ms = (time.perf_counter() - started) * 1000.0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"startup.py: {command[0]} failed with status {status}")
    return elapsed_ms, usage.ru_maxrss / 1024.0


def measure(command, env, runs):
    run_once(command, env)  # warm the page cache and the X server
    samples = [run_once(command, env) for _ in range(runs)]
    return statistics.median(s[0] for s in samples), statistics.median(s[1] for s in samples)


def idle_ticks(command, env, seconds):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)

    def ticks():
        with open(f"/proc/{process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def switches():
        total = 0
        with open(f"/proc/{process.pid}/status") as status:
            for line in status:
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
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
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    args = parser.parse_args()

    program = os.path.join(args.build_dir, "src", "vandrell")
    sdl_floor = os.path.join(args.build_dir, "bench", "sdl_minimal")
    gtk_window = os.path.join(args.build_dir, "bench", "gtk_window")
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        rows = [("minimal SDL2 window", measure([sdl_floor], env, args.runs))]
        if os.path.exists(gtk_window):
            rows.append(("GTK 3 window", measure([gtk_window], dict(env, GDK_BACKEND="x11"), args.runs)))
        program_env = dict(env, PLAT_EXIT_AFTER_FIRST_FRAME="1")
        ours = measure([program], program_env, args.runs)
        rows.append(("vandrell", ours))
        ticks, switches = idle_ticks([program], env, args.idle_seconds)
    finally:
        server.terminate()
        server.wait()

    floor_ms, floor_mb = rows[0][1]
    print(f"start-up to the first complete frame, median of {args.runs} runs under Xvfb 1024x768x24")
    print(f"{'':24} {'wall ms':>8} {'peak RSS MB':>12} {'time ratio':>11} {'RSS ratio':>10}")
    for name, (ms, mb) in rows:
        print(f"{name:24} {ms:8.1f} {mb:12.1f} {ms / floor_ms:10.2f}x {mb / floor_mb:9.2f}x")
    if len(rows) == 3:
        gtk_ms, gtk_mb = rows[1][1]
        print(f"vandrell against GTK 3: {ours[0] / gtk_ms:.2f}x time, {ours[1] / gtk_mb:.2f}x memory")
    print(f"idle after the first frame: {ticks} clock ticks of CPU and {switches} context switches "
          f"in {args.idle_seconds:.0f} s")


if __name__ == "__main__":
    main()
