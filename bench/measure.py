"""What the whole-process benchmarks measure alike: a private Xvfb, interleaved rounds and their
medians, the time to the first frame as bench/frame_probe reads it, a process's peak memory, and
its CPU and context switches while it idles.

Imported by bench/startup.py, bench/wayland_startup.py, bench/a11y_startup.py and
bench/interaction.py; not run by itself.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def fail(message):
    sys.exit(f"{os.path.basename(sys.argv[0])}: {message}")


def parse_arguments(runs, idle_seconds):
    """BUILD_DIR [--runs N] [--idle-seconds S], with the script's own defaults."""
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--idle-seconds", type=float, default=idle_seconds)
    return parser.parse_args()


def start_xvfb(screen="1024x768x24"):
    """A private Xvfb that, like a desktop's server, lives through every run. Without -noreset it
    resets each time the probe of a run goes and leaves it without clients, and at each reset it
    forks xkbcomp: the fork marks all of the server's memory copy-on-write, so the next run's first
    writes into the framebuffer fault a page at a time, a cost that grows with the window and that
    a real display never has between two programs' start-ups."""
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, display
            if server.poll() is not None:
                break
            time.sleep(0.02)
        server.kill()
    fail("could not start Xvfb")


def medians_of_rounds(rows, measure, runs, warm_up=True):
    """Measures every row in turn, round after round, so that a change in the machine's load
    between rounds reaches every row alike; `measure(row)` gives a tuple of figures, and the
    result is, row by row, the tuple of their medians. The warm-up round (the page cache, the
    server) counts for nothing."""
    if warm_up:
        for row in rows:
            measure(row)
    rounds = [[measure(row) for row in rows] for _ in range(runs)]
    return [tuple(statistics.median(r[i][k] for r in rounds) for k in range(len(rounds[0][i])))
            for i in range(len(rows))]


def probe_startup(probe, command, env):
    """The time in ms from the fork to the finished first frame and the peak memory in MB, as
    bench/frame_probe measures them on the X server."""
    # A loaded server now and then refuses a connection for a moment: such a run is tried again.
    for _ in range(3):
        result = subprocess.run([probe, "--"] + command, env=env, capture_output=True, text=True, timeout=60)
        if result.returncode == 0 or "cannot open the display" not in result.stderr:
            break
        time.sleep(0.1)
    if result.returncode != 0:
        fail(f"{command[0]}: {result.stderr.strip()}")
    ms, hwm_kb, _ = result.stdout.split()
    return float(ms), int(hwm_kb) / 1024.0


def memory_status_mb(pid):
    """The memory figures of /proc/PID/status (VmHWM, RssAnon, ...) in MB, read while the process
    runs (the rusage of an ended child would count the memory of the Python process it was forked
    from)."""
    with open(f"/proc/{pid}/status") as status:
        return {line.split(":")[0]: int(line.split()[1]) / 1024.0 for line in status
                if line.startswith(("Vm", "Rss"))}


def idle_ticks(command, env, seconds, settle_seconds=1.0):
    """Clock ticks of CPU and context switches of every thread of `command` over `seconds`, from
    `settle_seconds` after its start, when its first frame is long shown."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle_seconds)
    if process.poll() is not None:
        fail(f"{command[0]} ended before its idle could be measured")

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
    process.kill()  # on X11 SIGTERM would only close the active window
    process.wait()
    return after - before, switches_after - switches_before
