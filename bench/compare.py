#!/usr/bin/env python3
"""Compares the editor's database reader and writer with python3's json and RapidJSON, in one run.

    python3 bench/compare.py [--songs 100000 10000] [--runs 3] [--data-dir DIR] [--no-editor]

Builds the release benchmarks and the editor in build/bench, generates each database
when it is missing, then times on the same file, one program at a time:
  python3:   json.load, then json.dumps(obj, indent=4, ensure_ascii=False) and the write;
  RapidJSON: DOM parse of the file read into memory, then PrettyWriter (indent 4) to a
             file, without and with fsync (bench/rapidjson_once.cpp);
  C++:       read_json, then write_json, whose fsync stays (bench/read_write_once.cpp);
  editor:    the whole editor under Xvfb, started with the database as the last file of
             its config.json, then Ctrl+S typed once with xdotool: the open (start-up
             not counted), the save, and the peak resident memory of the process;
             and its steps one by one, without the window (bench/editor_steps.cpp):
             read, list (sorted order and search texts), next id, backup, write, check.
Each side runs in a child process of its own, so that its peak resident memory is
its own. Prints the best time of the runs, the ratios and the peak memory.
"""

import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"
GENERATOR = ROOT / "bench" / "generate_database.py"

# Targets, set for the 100,000-song file.
READ_TARGET = 10.0  # read: aim at this many times faster than json.load ...
PEER_TARGET = 1.0  # ... and at least as fast as RapidJSON's DOM parse; the same for the write
MEMORY_TARGET = 1.0  # peak resident memory, the database held, as a multiple of the file
EDITOR_TIME_TARGET = 12.0  # the editor's open plus save: a twelfth of json.load plus dump
EDITOR_MEMORY_TARGET = 1.3  # the editor's peak resident memory, a multiple of the file
# The editor's steps, as editor_steps prints them.
EDITOR_STEPS = ("read", "list", "next_id", "backup", "write", "check")

# The window's title ends so; xdotool's search does not match its Japanese part.
APP_TITLE_PATTERN = r"ver1\.0$"
OPENED = "[STATUS] 読み込み完了"
STARTED = "[INFO] App started"
SAVED = "[STATUS] 保存しました"

# The python side, run as `python3 -c PYTHON_SIDE INPUT OUTPUT`.
PYTHON_SIDE = r"""
import json, resource, sys, time
source, target = sys.argv[1], sys.argv[2]
def peak():
    # The process's own high mark where there is one: getrusage's starts from
    # the parent's memory at the fork.
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    kilobytes = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    return kilobytes * (1 if sys.platform == "darwin" else 1024)
start, cpu_start = time.perf_counter(), time.process_time()
with open(source, encoding="utf-8") as f:
    database = json.load(f)
read_seconds, read_cpu_seconds = time.perf_counter() - start, time.process_time() - cpu_start
read_peak = peak()
start, cpu_start = time.perf_counter(), time.process_time()
text = json.dumps(database, indent=4, ensure_ascii=False)
with open(target, "w", encoding="utf-8") as f:
    f.write(text)
write_seconds, write_cpu_seconds = time.perf_counter() - start, time.process_time() - cpu_start
print("songs", len(database["data"]))
print("read_seconds", read_seconds)
print("read_cpu_seconds", read_cpu_seconds)
print("peak_rss_after_read_bytes", read_peak)
print("write_seconds", write_seconds)
print("write_cpu_seconds", write_cpu_seconds)
print("peak_rss_bytes", peak())
"""


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build():
    run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Release", "-DMDE_TESTS=OFF", "-DMDE_BENCH=ON"],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", str(BUILD), "-j", "2"], stdout=subprocess.DEVNULL)
    programs = {"cpp": BUILD / "bench" / "read_write_once",
                "steps": BUILD / "bench" / "editor_steps",
                "rapidjson": BUILD / "bench" / "rapidjson_once",
                "editor": BUILD / "src" / "music-data-editor"}
    return {name: path for name, path in programs.items() if path.exists()}


def figures(command):
    """Runs one side once; returns its "name value" lines as a dict of numbers."""
    output = run(command, stdout=subprocess.PIPE, text=True).stdout
    return {name: float(value) for name, value in (line.split() for line in output.splitlines())}


def best_of(command, runs):
    """The shortest times, and the largest peaks, of several runs."""
    results = [figures(command) for _ in range(runs)]
    best = {}
    for name in results[0]:
        pick = min if name.endswith("seconds") else max
        best[name] = pick(result[name] for result in results)
    return best


def disk_floor(content, target, runs):
    """The shortest time to put the file's bytes into a new file and on disk, as
    write_json does: what no writer can beat on this machine."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        with open(target, "wb") as f:
            for offset in range(0, len(content), 1 << 20):
                f.write(memoryview(content)[offset:offset + (1 << 20)])
            f.flush()
            os.fsync(f.fileno())
        best = min(best, time.perf_counter() - start)
        target.unlink()
    return best


def wait_for_line(log, line, process, timeout=120.0):
    """Polls the editor's activity log until a line ends with `line`; returns the time."""
    deadline = time.perf_counter() + timeout
    while time.perf_counter() < deadline:
        if process.poll() is not None:
            raise RuntimeError(f"the editor ended (status {process.returncode}) before {line!r}")
        if log.exists() and any(l.endswith(line) for l in
                                log.read_text(encoding="utf-8", errors="replace").splitlines()):
            return time.perf_counter()
        time.sleep(0.005)
    raise RuntimeError(f"no {line!r} in {log} after {timeout:.0f} s")


def peak_of(process):
    """The peak resident memory of a running process, in bytes (Linux)."""
    for line in Path(f"/proc/{process.pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) * 1024
    raise RuntimeError("no VmHWM in /proc")


def editor_once(editor, database, display, with_database):
    """Starts the editor in a directory of its own; with the database as its last file it
    opens it at start, and Ctrl+S saves it once. Returns the times and the peak memory."""
    work = Path(tempfile.mkdtemp(prefix="mde_editor_"))
    try:
        log = work / "app.log"
        if with_database:
            copy = work / "music_data.json"
            shutil.copyfile(database, copy)
            (work / "config.json").write_text(json.dumps({"last_json": str(copy)}),
                                              encoding="utf-8")
        env = dict(os.environ, DISPLAY=display)
        start = time.perf_counter()
        process = subprocess.Popen([str(editor)], cwd=work, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            started = wait_for_line(log, STARTED, process) - start
            result = {"started_seconds": started}
            if with_database:
                result["peak_rss_after_open_bytes"] = peak_of(process)
                window = run(["xdotool", "search", "--sync", "--name", APP_TITLE_PATTERN],
                             env=env, stdout=subprocess.PIPE, text=True).stdout.split()[0]
                run(["xdotool", "windowfocus", "--sync", window], env=env)
                save_start = time.perf_counter()
                run(["xdotool", "key", "--clearmodifiers", "ctrl+s"], env=env)
                result["save_seconds"] = wait_for_line(log, SAVED, process) - save_start
                if not filecmp.cmp(database, copy, shallow=False):
                    raise RuntimeError("the editor's saved file differs from the input")
            result["peak_rss_bytes"] = peak_of(process)
            return result
        finally:
            process.terminate()
            process.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure_editor(editor, database, runs):
    """The open as the editor's start with the database less its start without one."""
    display = ":%d" % (90 + os.getpid() % 100)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        bare = [editor_once(editor, database, display, False) for _ in range(runs)]
        full = [editor_once(editor, database, display, True) for _ in range(runs)]
    finally:
        server.terminate()
        server.wait()
    bare_start = min(r["started_seconds"] for r in bare)
    return {"open_seconds": min(r["started_seconds"] for r in full) - bare_start,
            "save_seconds": min(r["save_seconds"] for r in full),
            "peak_rss_bytes": max(r["peak_rss_bytes"] for r in full),
            "bare_peak_rss_bytes": max(r["peak_rss_bytes"] for r in bare)}


def measure_steps(program, database, runs):
    """The editor's steps on a copy of the database, in a folder of its own (the backup
    and the log land there); the shortest time of each step over the runs."""
    results = []
    for _ in range(runs):
        work = Path(tempfile.mkdtemp(prefix="mde_steps_"))
        try:
            copy = work / "music_data.json"
            shutil.copyfile(database, copy)
            output = run([str(program), str(copy)], cwd=work, stdout=subprocess.PIPE,
                         text=True).stdout
            results.append({name: float(value) for name, value in
                            (line.split() for line in output.splitlines())})
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return {name: min(result[name] for result in results) for name in results[0]}


def print_steps(steps):
    total = sum(steps[f"{step}_seconds"] for step in EDITOR_STEPS)
    print("the editor's steps without the window (best of the runs; wall s / CPU s):")
    for step in EDITOR_STEPS:
        wall, cpu = steps[f"{step}_seconds"], steps[f"{step}_cpu_seconds"]
        print(f"  {step.replace('_', ' '):8s} {wall:7.3f}  {cpu:7.3f}  {100 * wall / total:5.1f} %")
    print(f"  {'total':8s} {total:7.3f}")
    print(f"  the check against one plain reading of the written file: "
          f"{steps['read_once_seconds']:.3f} s (CPU {steps['read_once_cpu_seconds']:.3f})")


def megabytes(size):
    return f"{size / 1e6:,.0f} MB"


def verdict(met):
    return "met" if met else "MISSED"


def print_table(database, size, sides, editor):
    py, peer, cpp = sides["python3"], sides.get("RapidJSON"), sides["C++"]
    rows = []

    def ratio(a, b):
        return f"{a / b:.2f}x" if a and b else "-"

    def time_row(label, key, peer_key, verdicts):
        cells = [label, f"{py[key]:.3f}" if key in py else "-",
                 f"{peer[peer_key]:.3f}" if peer else "-", f"{cpp[key]:.3f}",
                 ratio(py.get(key), cpp[key]), ratio(peer and peer[peer_key], cpp[key])]
        rows.append(cells + [verdicts])

    read_vs_py = py["read_seconds"] / cpp["read_seconds"]
    read_vs_peer = peer["read_seconds"] / cpp["read_seconds"] if peer else 0
    time_row("read (s)", "read_seconds", "read_seconds",
             f"C++ >= RapidJSON: {verdict(read_vs_peer >= PEER_TARGET)}; "
             f">= {READ_TARGET:g}x python3: {verdict(read_vs_py >= READ_TARGET)}")
    time_row("read (CPU s)", "read_cpu_seconds", "read_cpu_seconds", "")
    write_vs_peer = peer["write_seconds"] / cpp["write_seconds"] if peer else 0
    time_row("write, fsync but python3 (s)", "write_seconds", "write_seconds",
             f"C++ >= RapidJSON with fsync: {verdict(write_vs_peer >= PEER_TARGET)}")
    time_row("write (CPU s)", "write_cpu_seconds", "write_cpu_seconds", "")
    if peer:
        rows.append(["write, RapidJSON without fsync (s)", "-",
                     f"{peer['write_nosync_seconds']:.3f}", "-", "-", "-", ""])
    for label, key in (("peak RSS, database held", "peak_rss_after_read_bytes"),
                       ("peak RSS, after the write", "peak_rss_bytes")):
        held = key == "peak_rss_after_read_bytes"
        cells = [label] + [f"{megabytes(side[key])} ({side[key] / size:.2f}x)" if side else "-"
                           for side in (py, peer, cpp)]
        cells += [ratio(py[key], cpp[key]), ratio(peer and peer[key], cpp[key])]
        cells.append(f"C++ <= {MEMORY_TARGET:g}x file: {verdict(cpp[key] <= MEMORY_TARGET * size)}"
                     if held else "")
        rows.append(cells)
    if editor:
        py_total = py["read_seconds"] + py["write_seconds"]
        total = editor["open_seconds"] + editor["save_seconds"]
        rows.append(["editor: open (s), start-up not counted", "-", "-",
                     f"{editor['open_seconds']:.3f}", "-", "-", ""])
        rows.append(["editor: Ctrl+S save (s)", "-", "-", f"{editor['save_seconds']:.3f}",
                     "-", "-", ""])
        rows.append(["editor: open + save vs load + dump (s)", f"{py_total:.3f}", "-",
                     f"{total:.3f}", ratio(py_total, total), "-",
                     f">= {EDITOR_TIME_TARGET:g}x: {verdict(py_total / total >= EDITOR_TIME_TARGET)}"])
        peak = editor["peak_rss_bytes"]
        rows.append(["editor: peak RSS, open and save", "-", "-",
                     f"{megabytes(peak)} ({peak / size:.2f}x)", "-", "-",
                     f"<= {EDITOR_MEMORY_TARGET:g}x file: "
                     f"{verdict(peak <= EDITOR_MEMORY_TARGET * size)}"])
        bare = editor["bare_peak_rss_bytes"]
        rows.append(["editor: peak RSS, started without a database", "-", "-",
                     megabytes(bare), "-", "-", ""])
    header = ["", "python3", "RapidJSON", "C++", "python3/C++", "RapidJSON/C++",
              "target (set for 100,000 songs)"]
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    print(f"{int(cpp['songs']):,} songs, {megabytes(size)} ({size:,} bytes): {database}")
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def compare(programs, songs, args):
    database = args.data_dir / f"music_data_{songs}.json"
    if not database.exists():
        print(f"generating {database} ...", flush=True)
        run([sys.executable, str(GENERATOR), "--", str(songs), str(database)])
    size = database.stat().st_size
    database.read_bytes()  # every side starts from the page cache
    outputs = {name: args.data_dir / f"written_by_{name}.json"
               for name in ("python3", "RapidJSON", "C++")}
    commands = {"python3": [sys.executable, "-c", PYTHON_SIDE],
                "RapidJSON": [str(programs["rapidjson"])] if "rapidjson" in programs else None,
                "C++": [str(programs["cpp"])]}
    sides = {}
    editor = None
    try:
        for name, command in commands.items():
            if command is None:
                continue
            print(f"{songs:,} songs: {name}, {args.runs} run(s) ...", flush=True)
            sides[name] = best_of(command + [str(database), str(outputs[name])], args.runs)
        same = (filecmp.cmp(database, outputs["C++"], shallow=False),
                filecmp.cmp(database, outputs["python3"], shallow=False))
        floor = disk_floor(database.read_bytes(), outputs["C++"], args.runs)
        if "editor" in programs and not args.no_editor:
            print(f"{songs:,} songs: the editor under Xvfb, {args.runs} run(s) ...", flush=True)
            editor = measure_editor(programs["editor"], database, args.runs)
        steps = None
        if "steps" in programs and not args.no_editor:
            print(f"{songs:,} songs: the editor's steps, {args.runs} run(s) ...", flush=True)
            steps = measure_steps(programs["steps"], database, args.runs)
    finally:
        for output in outputs.values():
            output.unlink(missing_ok=True)

    print()
    print_table(database, size, sides, editor)
    print(f"written file byte-identical to the input: C++ {'yes' if same[0] else 'NO'}, "
          f"python3 {'yes' if same[1] else 'NO'}")
    print(f"floor: the file's bytes written and put on disk (fsync) take {floor:.3f} s here")
    if steps:
        print_steps(steps)
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--songs", type=int, nargs="+", default=[100_000, 10_000])
    parser.add_argument("--runs", type=int, default=3, help="runs of each side; best time kept")
    parser.add_argument("--no-editor", action="store_true", help="leave the whole editor out")
    parser.add_argument("--data-dir", type=Path,
                        default=Path(os.environ.get("MDE_BENCH_DATA") or
                                     Path(tempfile.gettempdir()) / "mde_bench"))
    args = parser.parse_args()

    programs = build()
    args.data_dir.mkdir(parents=True, exist_ok=True)
    load_before = os.getloadavg()
    for songs in args.songs:
        compare(programs, songs, args)
    print("C++ write_json and the RapidJSON row 'write' put the file on disk (fsync); "
          "python3 only writes.")
    print(f"load average (1, 5, 15 min) before: {', '.join(f'{l:.2f}' for l in load_before)}; "
          f"after: {', '.join(f'{l:.2f}' for l in os.getloadavg())} on {os.cpu_count()} CPUs; "
          "wall times suffer from other work, CPU times less so")
    return 0


if __name__ == "__main__":
    sys.exit(main())
