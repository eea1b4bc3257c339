#!/usr/bin/env python3
"""Opening a design as a whole process, against the yardstick: kvdesign starts with the
design on its command line and runs until it is idle (its processor time has not grown
for three seconds: start-up waits of its own, such as for the
splash server, are shorter). The time counted ends with the last stretch of work; a wake
of a tick or two after half a second without any (the splash hiding when its minimum time
is up, a toolkit timer) is housekeeping of a program that already waits for its user, and
whether it crosses a tick is chance. read_design_rows.py beside this script reads the same file's
rows with Python's sqlite3. The two run alternately, RUNS times each; each run's time
(start to idle, or start to exit) and peak resident memory are printed, then the minimum
and median of each and their ratio.

    open_whole_process.py [--runs N] BUILD_DIR DESIGN.kds

Pin it to a core with taskset; the programs run offscreen unless QT_QPA_PLATFORM says
otherwise, on the D-Bus session the caller gives (dbus-run-session), with settings, locks
and temporary files in a fresh run-time folder, removed at the end, and in the
environment tools/run gives them (tools/program-env).
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
QUIET_SECONDS = 3.0
POLL_SECONDS = 0.01
PAUSE_SECONDS = 0.5  # without work before a wake, for the wake to count as housekeeping
HOUSEKEEPING_TICKS = 2


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def run_until_idle(command, env):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last_ticks, last_busy = -1, start
    stretch_start_ticks, end_of_work = 0, start  # the current stretch of work, and the last real one's end
    try:
        while process.poll() is None:
            now = time.monotonic()
            ticks = cpu_ticks(process.pid)
            if ticks != last_ticks:
                if now - last_busy > PAUSE_SECONDS:
                    stretch_start_ticks = last_ticks
                if ticks - stretch_start_ticks > HOUSEKEEPING_TICKS or last_ticks < 0:
                    end_of_work = now
                last_ticks, last_busy = ticks, now
            elif now - last_busy > QUIET_SECONDS:
                if last_busy != end_of_work:
                    print(f"  (housekeeping until {last_busy - start:.2f} s not counted)", flush=True)
                return end_of_work - start, peak_mib(process.pid)
            time.sleep(POLL_SECONDS)
        raise SystemExit(f"{command[0]} ended with {process.returncode} before it was idle")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def run_to_exit(command):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    if status != 0:
        raise SystemExit(f"{command} failed ({status})")
    return elapsed, usage.ru_maxrss / 1024


def summary(name, runs):
    times = [t for t, _ in runs]
    memory = [m for _, m in runs]
    print(f"{name}: min {min(times):.2f} s, median {statistics.median(times):.2f} s, "
          f"peak memory max {max(memory):.0f} MiB")
    return min(times), statistics.median(times)


def program_environment(env):
    """env with what tools/program-env adds for the programs: tools/run starts them so."""
    script = 'source "$0" && printf %s "${GLIBC_TUNABLES:-}"'
    tunables = subprocess.run(["bash", "-c", script, str(ROOT / "tools/program-env")], env=env,
                              check=True, capture_output=True, text=True).stdout
    return dict(env, GLIBC_TUNABLES=tunables) if tunables else env


def runs_build_and_design():
    """The command line [--runs N] BUILD_DIR DESIGN: the runs, the build folder and the design's path."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("build")
    parser.add_argument("design")
    args = parser.parse_args()
    return args.runs, pathlib.Path(args.build).resolve(), str(pathlib.Path(args.design).resolve())


def main():
    runs, build, design = runs_build_and_design()
    env = program_environment(dict(os.environ))
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env["KV_WINDIR"] = tempfile.mkdtemp(prefix="draftwell-open.")
    try:
        measure(runs, build, design, env)
    finally:
        shutil.rmtree(env["KV_WINDIR"], ignore_errors=True)


def measure(runs, build, design, env):
    # The programs' locks too: a kvdesign that another user of the machine runs would
    # otherwise be taken for this run's, and this one would only say so and wait. Its
    # temporary files as well: each run ends killed, its working copy of the design left.
    env["KV_RUNDIR"] = os.path.join(env["KV_WINDIR"], "run")
    env["TMPDIR"] = os.path.join(env["KV_WINDIR"], "tmp")
    os.mkdir(env["TMPDIR"])
    subprocess.run([str(ROOT / "tools/prepare-rundir"), str(build)], env=env, check=True,
                   stdout=subprocess.DEVNULL)

    kvdesign, yardstick = [], []
    for i in range(runs):
        kvdesign.append(run_until_idle([str(build / "bin/kvdesign"), design], env))
        yardstick.append(run_to_exit([sys.executable, str(HERE / "read_design_rows.py"), design]))
        print(f"run {i + 1}: kvdesign {kvdesign[-1][0]:.2f} s {kvdesign[-1][1]:.0f} MiB, "
              f"yardstick {yardstick[-1][0]:.2f} s {yardstick[-1][1]:.0f} MiB", flush=True)
    k = summary("kvdesign", kvdesign)
    y = summary("yardstick", yardstick)
    print(f"ratio: min {k[0] / y[0]:.2f}, median {k[1] / y[1]:.2f}")


if __name__ == "__main__":
    main()
