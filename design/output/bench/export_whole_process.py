#!/usr/bin/python3
"""Exporting a design as a whole process, against the yardstick: bench_report_export
--export opens the design as the program does and exports it whole, in a process of its
own; export_yardstick.py beside this script writes the same rows with Python's sqlite3.
The two run alternately, RUNS times each; each run's processor time (user and system, of
the whole process from its start to its exit), elapsed time and peak resident memory are
printed, with the processor time of the open and of the export that the program prints,
then the minimum and median of each and their ratio. The processor time is the measure:
on a machine loaded by other programs the elapsed time says more about them.

    export_whole_process.py [--runs N] BUILD_DIR DESIGN.kds

Run it with /usr/bin/python3 on the D-Bus session the caller gives (dbus-run-session);
the program runs offscreen unless QT_QPA_PLATFORM says otherwise, with its run-time
folder and the export files in a fresh folder, removed at the end, and in the
environment tools/run gives the programs (tools/program-env).
"""
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(ROOT / "design/sheet/bench"))
from open_whole_process import program_environment, runs_build_and_design  # noqa: E402 (found through the path above)


def run_to_exit(command, env):
    """(processor seconds, elapsed seconds, peak MiB, output) of a process run to its exit."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    if status != 0:
        raise SystemExit(f"{command} failed ({status})")
    return usage.ru_utime + usage.ru_stime, elapsed, usage.ru_maxrss / 1024, output


def summary(name, runs):
    cpu = [r[0] for r in runs]
    elapsed = [r[1] for r in runs]
    memory = [r[2] for r in runs]
    print(f"{name}: cpu min {min(cpu):.2f} s, median {statistics.median(cpu):.2f} s; elapsed min "
          f"{min(elapsed):.2f} s, median {statistics.median(elapsed):.2f} s; peak memory max "
          f"{max(memory):.0f} MiB, median {statistics.median(memory):.1f} MiB")
    return min(cpu), statistics.median(cpu)


def main():
    runs, build, design = runs_build_and_design()
    env = program_environment(dict(os.environ))
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("KV_SOURCE_DIR", str(ROOT))
    env["KV_BUILD_DIR"] = str(build)
    env["KV_WINDIR"] = tempfile.mkdtemp(prefix="draftwell-export.")
    env["KV_RUNDIR"] = os.path.join(env["KV_WINDIR"], "run")
    try:
        measure(runs, build, design, env)
    finally:
        shutil.rmtree(env["KV_WINDIR"], ignore_errors=True)


def measure(runs, build, design, env):
    folder = pathlib.Path(env["KV_WINDIR"])
    program_out, yardstick_out = folder / "program.mdb", folder / "yardstick.mdb"
    template = build / "resources/exportdb/export.mdb"
    program, yardstick = [], []
    for i in range(runs):
        program_out.unlink(missing_ok=True)
        program.append(run_to_exit([str(build / "bench/bench_report_export"), "--export", design,
                                    str(program_out)], env))
        yardstick_out.unlink(missing_ok=True)
        yardstick.append(run_to_exit([sys.executable, str(HERE / "export_yardstick.py"), design,
                                      str(template), str(yardstick_out)], env))
        steps = re.findall(r"(open|export) [0-9.]+ s \(cpu ([0-9.]+) s\)", program[-1][3])
        print(f"run {i + 1}: program cpu {program[-1][0]:.2f} s ("
              + ", ".join(f"{step} {cpu} s" for step, cpu in steps)
              + f"), {program[-1][1]:.2f} s, {program[-1][2]:.0f} MiB; yardstick cpu {yardstick[-1][0]:.2f} s, "
              f"{yardstick[-1][1]:.2f} s, {yardstick[-1][2]:.0f} MiB", flush=True)
    p = summary("program", program)
    y = summary("yardstick", yardstick)
    print(f"cpu ratio: min {p[0] / y[0]:.2f}, median {p[1] / y[1]:.2f}")


if __name__ == "__main__":
    main()
