#!/usr/bin/env python3
"""Start-up, memory and idle figures of the whole process on weston's headless backend.

Start-up is the time from the fork until the process has committed its first frame and ended: the
program ends after its first complete frame when PLAT_EXIT_AFTER_FIRST_FRAME=1 is set, and the
reference (bench/reference/wayland_minimal.c, a bare wl_shm client) ends right after committing its
one 800 x 600 buffer. The second reference (bench/reference/wayland_text.cpp) is the floor of the
program's own libraries: the same client linked with all of them, drawing one line of text with
the program's caption face. Peak memory is each process's own VmHWM, read from /proc/PID/status in a
second run in which it stays up: once weston's scene graph shows its window and a moment has passed,
the figure is read and the process is killed (the rusage of an ended child would count the memory
of the Python process it was forked from).
The commands run in turn, round after round, and the figures are medians over the rounds; the
ratios are taken between those medians. Where the memory sits (/proc/PID/status: anonymous, file
and shared-memory pages resident at the moment the peak is read) is printed beside it. Idle CPU is the program's own CPU ticks over a few seconds
after its window is up.

Usage: bench/wayland_startup.py BUILD_DIR [--runs N] [--idle-seconds S]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import fail, idle_ticks, medians_of_rounds, memory_status_mb, parse_arguments  # noqa: E402

SOCKET = "vandrell-bench"


def start_weston(runtime):
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0", "--debug",
                               "--width=1024", "--height=768", "--use-pixman", f"--log={runtime}/weston.log"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(500):
        if os.path.exists(os.path.join(runtime, SOCKET)):
            time.sleep(0.2)  # the shell client starts just after the socket appears
            return weston
        if weston.poll() is not None:
            break
        time.sleep(0.01)
    weston.kill()
    fail("weston did not start")


def run_once(command, env):
    started = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    code = process.wait(timeout=30)
    elapsed_ms = (time.perf_counter() - started) * 1000.0
    if code != 0:
        fail(f"{command[0]} failed with exit code {code}: {process.stderr.read().decode()}")
    return elapsed_ms


def has_window(env, pid):
    graph = subprocess.run(["weston-debug", "scene-graph"], env=env, capture_output=True, text=True, timeout=10)
    return any(f"role xdg_toplevel, PID {pid}," in line for line in graph.stdout.splitlines())


# The peak and, at the same moment, where the resident memory sits: heap and stacks, mapped
# files, shared window buffers.
def staying_memory_mb(command, env):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(500):
            if has_window(env, process.pid):
                break
            time.sleep(0.01)
        else:
            fail(f"{command[0]} showed no window")
        time.sleep(0.3)
        status = memory_status_mb(process.pid)
        return status["VmHWM"], status["RssAnon"], status["RssFile"], status["RssShmem"]
    finally:
        process.kill()
        process.wait()


def main():
    args = parse_arguments(runs=21, idle_seconds=10.0)
    if not shutil.which("weston"):
        fail("weston is not installed (Debian package weston)")
    program = os.path.join(args.build_dir, "src", "vandrell")
    reference = os.path.join(args.build_dir, "bench", "wayland_minimal")
    text_reference = os.path.join(args.build_dir, "bench", "wayland_text")
    runtime = tempfile.mkdtemp(prefix="vandrell-bench-")
    weston = start_weston(runtime)
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET)
        env.pop("DISPLAY", None)
        env.pop("PLAT_BACKEND", None)
        rows = [("vandrell", [program], dict(env, PLAT_EXIT_AFTER_FIRST_FRAME="1"), [program]),
                ("minimal wl_shm client", [reference], env, [reference, "--stay"]),
                ("same libraries, one text", [text_reference], env, [text_reference, "--stay"])]

        def measure(row):
            _, command, command_env, staying = row
            return (run_once(command, command_env),) + staying_memory_mb(staying, env)

        figures = medians_of_rounds(rows, measure, args.runs, warm_up=False)
        medians = {name: figure[:2] for (name, _, _, _), figure in zip(rows, figures)}
        parts = {name: figure[2:] for (name, _, _, _), figure in zip(rows, figures)}
        ticks, switches = idle_ticks([program], env, args.idle_seconds, settle_seconds=1.5)
    finally:
        weston.terminate()
        weston.wait()
        shutil.rmtree(runtime, ignore_errors=True)
    ours, floor = medians["vandrell"], medians["minimal wl_shm client"]
    libraries = medians["same libraries, one text"]
    print(f"weston headless, {args.runs} interleaved rounds, medians")
    for name, (ms, mb) in medians.items():
        print(f"  {name:24s} start-up to first committed frame {ms:7.1f} ms   peak RSS {mb:5.1f} MB")
        anon, files, shared = parts[name]
        print(f"  {'':24s} resident then: {anon:4.1f} MB heap and stacks, {files:4.1f} MB mapped files (libraries, "
              f"fonts), {shared:4.1f} MB shared window buffers")
    print(f"  ratio: start-up {ours[0] / floor[0]:.2f} x, peak memory {ours[1] / floor[1]:.2f} x (goal <= 1.2 x each)")
    print(f"  the libraries' floor against the minimal client: start-up {libraries[0] / floor[0]:.2f} x, peak memory "
          f"{libraries[1] / floor[1]:.2f} x; the program against that floor: {ours[0] / libraries[0]:.2f} x, "
          f"{ours[1] / libraries[1]:.2f} x")
    print(f"  idle after the first frame, {args.idle_seconds:.0f} s: {ticks} CPU ticks, {switches} context switches")


if __name__ == "__main__":
    main()
