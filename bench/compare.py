#!/usr/bin/env python3
"""Compares the editor's database reader and writer with python3's json, in one run.

    python3 bench/compare.py [--songs 100000] [--runs 3] [--data-dir DIR]

Builds the release benchmarks in build/bench, generates the database when it is
missing, then times on the same file, one program at a time:
  python3: json.load, then json.dumps(obj, indent=4, ensure_ascii=False) and the write;
  C++:     read_json, then write_json (bench/read_write_once.cpp).
Each side runs in a child process of its own, so that its peak resident memory is
its own. Prints the best time of the runs, the ratios and the peak memory.
"""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"
GENERATOR = ROOT / "bench" / "generate_database.py"

READ_TARGET = 10.0  # read at least this many times faster than json.load
WRITE_TARGET = 30.0  # write at least this many times faster than dumps and write
MEMORY_TARGET = 1.5  # peak resident memory, the database held, as a multiple of the file

# The python side, run as `python3 -c PYTHON_SIDE INPUT OUTPUT`.
PYTHON_SIDE = r"""
import json, resource, sys, time
source, target = sys.argv[1], sys.argv[2]
def peak():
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
    return BUILD / "bench" / "read_write_once"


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


def megabytes(size):
    return f"{size / 1e6:,.0f} MB"


def verdict(met):
    return "met" if met else "MISSED"


def print_table(database, size, py, cpp):
    rows = []
    for label, key, target in (("read (s)", "read_seconds", READ_TARGET),
                               ("read (CPU s)", "read_cpu_seconds", READ_TARGET),
                               ("write (s)", "write_seconds", WRITE_TARGET),
                               ("write (CPU s)", "write_cpu_seconds", WRITE_TARGET)):
        ratio = py[key] / cpp[key]
        rows.append((label, f"{py[key]:.3f}", f"{cpp[key]:.3f}", f"{ratio:.1f}x",
                     f">= {target:g}x faster", verdict(ratio >= target)))
    for label, key in (("peak RSS, database held", "peak_rss_after_read_bytes"),
                       ("peak RSS, after the write", "peak_rss_bytes")):
        held = key == "peak_rss_after_read_bytes"
        rows.append((label,
                     f"{megabytes(py[key])} ({py[key] / size:.2f}x)",
                     f"{megabytes(cpp[key])} ({cpp[key] / size:.2f}x)",
                     f"{py[key] / cpp[key]:.1f}x",
                     f"C++ <= {MEMORY_TARGET:g}x file" if held else "",
                     verdict(cpp[key] <= MEMORY_TARGET * size) if held else ""))
    header = ("", "python3", "C++", "python/C++", "target (set for 100,000 songs)", "")
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    print(f"{int(cpp['songs']):,} songs, {megabytes(size)} ({size:,} bytes): {database}")
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--songs", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=3, help="runs of each side; best time kept")
    parser.add_argument("--data-dir", type=Path,
                        default=Path(os.environ.get("MDE_BENCH_DATA") or
                                     Path(tempfile.gettempdir()) / "mde_bench"))
    args = parser.parse_args()

    read_write_once = build()
    args.data_dir.mkdir(parents=True, exist_ok=True)
    database = args.data_dir / f"music_data_{args.songs}.json"
    if not database.exists():
        print(f"generating {database} ...", flush=True)
        run([sys.executable, str(GENERATOR), "--", str(args.songs), str(database)])
    size = database.stat().st_size
    content = database.read_bytes()  # both sides start from the page cache
    load_before = os.getloadavg()[0]

    py_out = args.data_dir / "written_by_python.json"
    cpp_out = args.data_dir / "written_by_cpp.json"
    try:
        print(f"python3 json, {args.runs} run(s) ...", flush=True)
        py = best_of([sys.executable, "-c", PYTHON_SIDE, str(database), str(py_out)], args.runs)
        print(f"C++ read_json/write_json, {args.runs} run(s) ...", flush=True)
        cpp = best_of([str(read_write_once), str(database), str(cpp_out)], args.runs)
        same = (filecmp.cmp(database, cpp_out, shallow=False),
                filecmp.cmp(database, py_out, shallow=False))
        floor = disk_floor(content, cpp_out, args.runs)
    finally:
        py_out.unlink(missing_ok=True)
        cpp_out.unlink(missing_ok=True)

    print()
    print_table(database, size, py, cpp)
    print(f"written file byte-identical to the input: C++ {'yes' if same[0] else 'NO'}, "
          f"python3 {'yes' if same[1] else 'NO'}")
    print("C++ write_json puts the file on disk (fsync) and renames it into place; "
          "python3 only writes.")
    print(f"floor: the file's bytes written and put on disk (fsync) take {floor:.3f} s here "
          f"(python3 write / floor = {py['write_seconds'] / floor:.1f}x)")
    print(f"load average (1 min) before and after: {load_before:.2f}, {os.getloadavg()[0]:.2f} "
          f"on {os.cpu_count()} CPUs; wall times suffer from other work, CPU times less so")
    return 0


if __name__ == "__main__":
    sys.exit(main())
