#!/usr/bin/env python3
"""One journey through the built editor, driven only by X input as a user drives it.

    journey.py EDITOR EXAMPLE_DATABASE

Under a display (xvfb-run), in a fresh working directory whose config.json names a
copy of the example: type a search text, click the first row, retype its title,
press "変更を一時保存", press Ctrl+S, close the window from the menu. Then the file
holds exactly that change in the fixed layout, a backup of the old file lies
beside it, and app.log holds the statuses in order.

The points clicked are those of the window's layout at 1200x720 under a display
without a window manager, with the window at the screen's top left, where
config.json puts it.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SEARCH_FIELD = (500, 48)
FIRST_ROW = (70, 101)
TITLE_FIELD = (700, 109)
SAVE_ONE_BUTTON = (407, 629)
FILE_MENU = (35, 15)
NEW_TITLE = "Metronome at Dawn"


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def click(point):
    xdotool("mousemove", "--sync", str(point[0]), str(point[1]), "click", "1")
    time.sleep(0.3)


def wait_for(predicate, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    sys.exit(f"journey: timed out waiting for {what}")


def log_messages(work):
    path = os.path.join(work, "app.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n")[20:] for line in f]


def main():
    editor, example = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(example, encoding="utf-8") as f:
        original = f.read()
    work = tempfile.mkdtemp(prefix="mde_journey_")
    try:
        database = os.path.join(work, "music_data.json")
        shutil.copyfile(example, database)
        with open(os.path.join(work, "config.json"), "w", encoding="utf-8") as f:
            f.write('{\n  "last_json": "music_data.json",\n'
                    '  "window_geometry": "1200x720+0+0"\n}')

        process = subprocess.Popen([editor], cwd=work)
        try:
            wait_for(lambda: "[INFO] App started" in log_messages(work), "the start")
            time.sleep(0.5)
            click(SEARCH_FIELD)
            xdotool("type", "--delay", "60", "夜明け")
            time.sleep(0.5)
            click(FIRST_ROW)
            click(TITLE_FIELD)
            xdotool("key", "End")
            xdotool("key", "--repeat", "40", "BackSpace")
            xdotool("type", "--delay", "30", NEW_TITLE)
            click(SAVE_ONE_BUTTON)
            xdotool("key", "ctrl+s")
            wait_for(lambda: "[STATUS] 保存しました" in log_messages(work), "the save")
            click(FILE_MENU)
            xdotool("key", "Up", "Return")  # the last item: 終了
            process.wait(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        expected = json.loads(original)
        song = expected["data"][1]
        song["title"] = NEW_TITLE  # every other value kept as stored
        with open(database, encoding="utf-8") as f:
            saved = f.read()
        if saved != json.dumps(expected, indent=4, ensure_ascii=False):
            sys.exit("journey: the saved file does not hold exactly the one change")

        backups = [n for n in os.listdir(work) if n.startswith("music_data_backup_")]
        if len(backups) != 1:
            sys.exit(f"journey: expected one backup, found {backups}")
        with open(os.path.join(work, backups[0]), encoding="utf-8") as f:
            if f.read() != original:
                sys.exit("journey: the backup does not hold the file as it was")

        statuses = [m for m in log_messages(work) if m.startswith("[STATUS] ")]
        if statuses != ["[STATUS] 読み込み完了（確認が必要な項目が 3 件あります：ツール → データの検査）",
                        "[STATUS] 1曲を更新しました",
                        "[STATUS] 保存しました"]:
            sys.exit(f"journey: statuses in the log: {statuses}")
        if process.returncode != 0:
            sys.exit(f"journey: the editor ended with {process.returncode}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("journey: ok")


if __name__ == "__main__":
    main()
