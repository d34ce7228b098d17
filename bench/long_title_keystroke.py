#!/usr/bin/env python3
"""One keystroke at the end of a long title in the real editor, typed through X.

    xvfb-run -a -s "-screen 0 1600x1000x24" python3 bench/long_title_keystroke.py EDITOR [MB...]

For each size (default 0.05 0.5 5): a database of one song whose title is that
many megabytes of Japanese and Latin text, opened by the editor at its start.
The title field gets a click and End, then the key "a". Tk handles the key,
lays the field out and, once idle, draws it, and the X server renders what it
draws; the editor and the X server are sampled until both have been asleep
for 300 ms, and the keystroke's cost is the CPU time they took and the wall
time until they were last busy. On a shared machine the wall time varies with
the load; the CPU time much less. The points clicked are those of
the window at 1200x720 under a display without a window manager, as in
tests/e2e/journey.py.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TITLE_FIELD = (660, 109)
AWAY = (1100, 400)  # an empty part of the form, still within the window
PIECE = "夜明けのMetronome "


def xdotool(*args):
    if args:
        subprocess.run(["xdotool", *args], check=True, timeout=60)


def cpu_seconds_and_state(pid):
    """The process's CPU seconds so far, and whether it is running or waiting to run."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"), fields[0] == "R"


def x_server_pid():
    """The Xvfb process that serves this DISPLAY."""
    display = os.environ.get("DISPLAY", "")
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if words and os.path.basename(words[0]) == b"Xvfb" and display.encode() in words:
            return int(entry)
    sys.exit(f"long_title_keystroke: no Xvfb serves DISPLAY={display}")


def settled_after(pids, xdotool_args, seconds):
    """CPU seconds of `pids` and wall seconds spent on xdotool's input until they idle.

    Idle means every process asleep, none running or waiting for a processor,
    at each sample for 300 ms on end: on a busy machine a process that waits
    for its turn is not done."""
    def sample():
        return [cpu_seconds_and_state(pid) for pid in pids]
    before = [cpu for cpu, _ in sample()]
    start = time.monotonic()
    xdotool(*xdotool_args)
    last_busy = start
    cpu = before
    while time.monotonic() - last_busy < 0.3:
        if time.monotonic() - start > seconds:
            sys.exit(f"long_title_keystroke: still busy after {seconds} s")
        time.sleep(0.01)
        now = sample()
        if any(running for _, running in now) or [c for c, _ in now] != cpu:
            last_busy = time.monotonic()
            cpu = [c for c, _ in now]
    return [b - a for a, b in zip(before, cpu)], max(last_busy - start, 0.0)


def log_has(work, text):
    try:
        with open(os.path.join(work, "app.log"), encoding="utf-8") as f:
            return text in f.read()
    except FileNotFoundError:
        return False


def wait_for(predicate, what, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.005)
    sys.exit(f"long_title_keystroke: timed out after {seconds} s waiting for {what}")


def measure(editor, megabytes, limit_seconds):
    title_bytes = int(megabytes * 1_000_000)
    piece = PIECE.encode("utf-8")
    title = PIECE * (title_bytes // len(piece))
    entry = {"song_id": 1, "title": title, "title_ascii": "", "genre": "g", "artist": "a",
             "bga_filename": "b"}
    work = tempfile.mkdtemp(prefix="mde_long_title_")
    try:
        with open(os.path.join(work, "music_data.json"), "w", encoding="utf-8") as f:
            json.dump({"data_ver": 32, "data": [entry]}, f, ensure_ascii=False, indent=4)
        with open(os.path.join(work, "config.json"), "w", encoding="utf-8") as f:
            f.write('{\n  "last_json": "music_data.json"\n}')
        process = subprocess.Popen([editor], cwd=work)
        try:
            start = time.monotonic()
            wait_for(lambda: log_has(work, "[INFO] App started"), "the start", limit_seconds)
            opened = time.monotonic() - start
            time.sleep(0.5)
            # The pointer leaves the field at once, so that no tooltip opens, but
            # stays in the window: without a window manager the keys go where it is.
            click = ["mousemove", "--sync", str(TITLE_FIELD[0]), str(TITLE_FIELD[1]), "click", "1",
                     "mousemove", "--sync", str(AWAY[0]), str(AWAY[1])]
            pids = [process.pid, x_server_pid()]
            settled_after(pids, [], limit_seconds)
            settled_after(pids, click, limit_seconds)
            settled_after(pids, ["key", "End"], limit_seconds)
            (editor_cpu, server_cpu), wall = settled_after(pids, ["key", "a"], limit_seconds)
            print(f"{megabytes:6.2f} MB title ({len(title):,} characters): start and open "
                  f"{opened:6.2f} s; one keystroke at its end: CPU {editor_cpu * 1000:8.0f} ms "
                  f"editor + {server_cpu * 1000:8.0f} ms X server, wall {wall * 1000:8.0f} ms",
                  flush=True)
        finally:
            process.terminate()
            process.wait(timeout=60)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    editor = os.path.abspath(sys.argv[1])
    sizes = [float(s) for s in sys.argv[2:]] or [0.05, 0.5, 5.0]
    for megabytes in sizes:
        measure(editor, megabytes, limit_seconds=1800)


if __name__ == "__main__":
    main()
