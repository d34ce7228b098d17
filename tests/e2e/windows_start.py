#!/usr/bin/env python3
"""The Windows zip's editor started under wine as a user starts it.

    windows_start.py ZIP EXAMPLE_DATABASE

Under a display (xvfb-run) and a wine prefix (WINEPREFIX): the zip is unzipped
into a temporary folder whose path holds Japanese letters and a blank; the
working directory is another folder there, whose config.json names a copy of
the example under a Japanese file name by its Windows path. The editor must
find its Tcl/Tk library beside itself, reopen that database, log with CR LF
line ends, and end when its window is closed from the keyboard (Alt+F4), with
the database and config.json unchanged.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

TITLE = "ざるびんてver1.0"


def wait_for(predicate, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.2)
    sys.exit(f"windows_start: timed out waiting for {what}")


def log_bytes(work):
    path = os.path.join(work, "app.log")
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        return f.read()


def window_of_title():
    found = subprocess.run(["xdotool", "search", "--name", TITLE],
                           capture_output=True, text=True, timeout=20)
    ids = found.stdout.split()
    return ids[0] if ids else None


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def main():
    archive, example = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    root = tempfile.mkdtemp(prefix="mde 楽曲_")
    try:
        with zipfile.ZipFile(archive) as z:
            z.extractall(root)
        folders = [n for n in os.listdir(root) if n.startswith("music-data-editor-")]
        if len(folders) != 1:
            sys.exit(f"windows_start: the zip holds {folders} at its top")
        editor = os.path.join(root, folders[0], "music-data-editor.exe")
        work = os.path.join(root, "作業 フォルダ")
        os.mkdir(work)
        database = os.path.join(work, "楽曲データ.json")
        shutil.copyfile(example, database)
        with open(example, "rb") as f:
            original = f.read()
        config = '{\n  "last_json": "%s"\n}' % windows_path(database).replace("\\", "\\\\")
        with open(os.path.join(work, "config.json"), "w", encoding="utf-8") as f:
            f.write(config)

        process = subprocess.Popen(["wine", editor], cwd=work)
        try:
            wait_for(lambda: b"[INFO] App started" in log_bytes(work), "the start")
            wait_for(lambda: window_of_title() is not None, "the window")
            log = log_bytes(work).decode("utf-8")
            if "[STATUS] 読み込み完了" not in log:
                sys.exit(f"windows_start: the database was not reopened:\n{log}")
            window = window_of_title()
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
            subprocess.run(["xdotool", "key", "--window", window, "alt+F4"], check=True, timeout=20)
            process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        log = log_bytes(work)
        lines = log.split(b"\n")
        if lines[-1] != b"" or any(not line.endswith(b"\r") for line in lines[:-1]):
            sys.exit(f"windows_start: app.log has not CR LF line ends: {log!r}")
        with open(database, "rb") as f:
            if f.read() != original:
                sys.exit("windows_start: the database changed without a save")
        with open(os.path.join(work, "config.json"), encoding="utf-8") as f:
            if f.read() != config:
                sys.exit("windows_start: config.json changed")
        if process.returncode != 0:
            sys.exit(f"windows_start: the editor ended with {process.returncode}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("windows_start: ok")


if __name__ == "__main__":
    main()
