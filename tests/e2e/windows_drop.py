#!/usr/bin/env python3
"""A chart dropped from the desktop on the Windows zip's editor under wine.

    windows_drop.py ZIP XDND_DROP EXAMPLE_DATABASE

Under a display (xvfb-run) and a wine prefix (WINEPREFIX): the zip is unzipped
into a temporary folder whose path holds Japanese letters and a blank, and the
editor reopens a copy of the example there. XDND_DROP, the project's XDND
source, drops a chart (a Japanese name in a folder with a blank, its header in
Shift_JIS) on the window's drop area as a file manager would; wine hands it to
the editor as WM_DROPFILES. The status line names the chart; then
変更を一時保存 and Ctrl+S from the keyboard, and the first song of the saved
database holds the chart's title, genre and artist.

The drop area is found on the screen by its own colour, #f0f0f0, which no
other part of the window has; the button 変更を一時保存 by the keyboard, five
steps back from the search field (Ctrl+F), checked by the status it gives.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from windows_zip import unpack_with_database

TITLE = "ざるびんてver1.0"
DROP_AREA_COLOUR = b"\xf0\xf0\xf0"
CHART_TITLE, CHART_GENRE, CHART_ARTIST = "ドロップの歌", "ドロップ ジャンル", "ドロップ楽団"
CHART_NAME = "ドロップ 譜面.bms"
DROPS_ENABLED = "[INFO] Windows file drops (DragAcceptFiles, WM_DROPFILES): enabled"


def fail(why):
    sys.exit(f"windows_drop: {why}")


def wait_for(predicate, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = predicate()
        if found:
            return found
        time.sleep(0.2)
    fail(f"timed out waiting for {what}")


def log_text(work):
    path = os.path.join(work, "app.log")
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


def window_of_title():
    found = subprocess.run(["xdotool", "search", "--name", TITLE],
                           capture_output=True, text=True, timeout=20)
    ids = found.stdout.split()
    return ids[0] if ids else None


def key(window, *keys):
    for k in keys:
        subprocess.run(["xdotool", "key", "--window", window, k], check=True, timeout=20)
        time.sleep(0.1)


def screen_pixels():
    """The screen as (width, height, RGB bytes)."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=30).stdout
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
    if not match:
        fail("the screenshot is no PPM image")
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, shot[match.end():]


def drop_area_point():
    """A point inside the drop area: amid the rows where it shows its colour
    widest, or None while no such area is on the screen."""
    width, height, pixels = screen_pixels()
    rows = []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for run in re.finditer(b"(?:" + re.escape(DROP_AREA_COLOUR) + b")+", row):
            start = (run.start() + 2) // 3
            end = run.end() // 3
            if end - start >= 100:
                rows.append((end - start, start, y))
    if not rows:
        return None
    widest = max(length for length, _, _ in rows)
    area = [(start, y) for length, start, y in rows if length >= widest - 2]
    start, _ = area[0]
    ys = [y for _, y in area]
    return start + widest // 2, ys[len(ys) // 2]


def main():
    archive, xdnd_drop, example = (os.path.abspath(a) for a in sys.argv[1:4])
    root = tempfile.mkdtemp(prefix="mde ドロップ_")
    try:
        editor, work, database = unpack_with_database(archive, example, root)
        charts = os.path.join(root, "譜面 置き場")
        os.mkdir(charts)
        chart = os.path.join(charts, CHART_NAME)
        with open(chart, "wb") as f:
            f.write(f"#PLAYER 1\r\n#TITLE {CHART_TITLE}\r\n#GENRE {CHART_GENRE}\r\n"
                    f"#ARTIST {CHART_ARTIST}\r\n".encode("cp932"))

        process = subprocess.Popen(["wine", editor], cwd=work)
        try:
            wait_for(lambda: "[INFO] App started" in log_text(work), "the start")
            if DROPS_ENABLED not in log_text(work):
                fail(f"the editor takes no drops:\n{log_text(work)}")
            window = wait_for(window_of_title, "the window")
            x, y = wait_for(drop_area_point, "the drop area on the screen")

            dropped = subprocess.run([xdnd_drop, window, str(x), str(y), chart],
                                     capture_output=True, text=True, timeout=60)
            if dropped.returncode != 0:
                fail(f"the drop at {x},{y} failed: {dropped.stderr.strip()}")
            if dropped.stdout.strip() != "XdndActionCopy":
                # Anything but a copy would tell a file manager to remove the file.
                fail(f"the drop was answered with {dropped.stdout.strip()!r}, not a copy")
            wait_for(lambda: f"[STATUS] BMS情報を読み込みました：{CHART_NAME}" in log_text(work),
                     "the status naming the dropped chart")

            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
            # 検索, then Tab to the sort choice, the list and the form's first
            # field, where Enter keeps the edit as "変更を一時保存" does.
            key(window, "ctrl+f", "Tab", "Tab", "Tab", "Return")
            wait_for(lambda: "[STATUS] 1曲を更新しました" in log_text(work),
                     "変更を一時保存 from the keyboard")
            key(window, "ctrl+s")
            wait_for(lambda: "[STATUS] 保存しました" in log_text(work), "the save")
            key(window, "alt+F4")
            process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        with open(database, encoding="utf-8") as f:
            first = json.load(f)["data"][0]
        got = [first["title"], first["title_ascii"], first["genre"], first["artist"]]
        if got != [CHART_TITLE, CHART_TITLE, CHART_GENRE, CHART_ARTIST]:
            fail(f"the saved song holds {got}, not the chart's texts")
        if process.returncode != 0:
            fail(f"the editor ended with {process.returncode}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("windows_drop: ok")


if __name__ == "__main__":
    main()
