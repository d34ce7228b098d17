#!/usr/bin/env python3
"""The Windows zip's editor started under wine and driven as a user drives it.

    windows_start.py ZIP EXAMPLE_DATABASE

Under a display (xvfb-run) and a wine prefix (WINEPREFIX): the zip is unzipped
into a temporary folder whose path holds Japanese letters and a blank; the
working directory is another folder there, whose config.json names a copy of
the example under a Japanese file name by its Windows path. The editor must
find its Tcl/Tk library beside itself and reopen that database. Then, by the
keyboard alone, through the X server as a user types: Ctrl+F and a search
text, the found song picked in the list, its title retyped, "変更を一時保存",
Ctrl+S, and ファイル → 終了 by its mnemonics (Alt+F, X). After that the file
holds exactly that change, a backup beside it holds the file as it was,
app.log has CR LF line ends and the statuses in order, config.json names the
database, and the editor ended with 0.

Each step waits on what shows outside the window where something does (the
log, the window, the files); a few keys have nothing to show there but the
window's pixels, and get a short pause instead. With MDE_JOURNEY_SCREENSHOT
set to a file name, a journey that fails leaves the screen there as it was.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from windows_zip import settings_text, unpack_with_database, windows_path

TITLE = "ざるびんてver1.0"
# Typed texts are ASCII: xdotool types a character that no key of the keymap
# gives by binding it to a spare key for the moment, and wine, which rebuilds
# its key table at each such change, lets some of them fall ("夜明け" came out
# as "夜け").
SEARCH = "1001"  # the id of one song of the example, 夜明けのメトロノーム
SONG_ID = 1001
NEW_TITLE = "Yoake no Metronome (remix)"
# The open's status: the example holds three songs without a bga_filename,
# which the database check reports.
OPENED = "[STATUS] 読み込み完了（確認が必要な項目が 3 件あります：ツール → データの検査）"
KEY_PAUSE = 0.7


def fail(message):
    sys.exit(f"windows_start: {message}")


def wait_for(predicate, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.2)
    fail(f"timed out waiting for {what}")


def log_bytes(work):
    path = os.path.join(work, "app.log")
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        return f.read()


def log_messages(work):
    """The log's messages without their time stamps."""
    return [line[20:] for line in log_bytes(work).decode("utf-8").splitlines()]


def window_of_title():
    found = subprocess.run(["xdotool", "search", "--name", TITLE],
                           capture_output=True, text=True, timeout=20)
    ids = found.stdout.split()
    return ids[0] if ids else None


def keys(*names):
    """Keys pressed through the X server (XTEST) into the focused window."""
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True, timeout=60)
    time.sleep(KEY_PAUSE)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=60)
    time.sleep(KEY_PAUSE)


def expected_database(original):
    """The example with only the one song changed, as the editor writes it on Windows."""
    database = json.loads(original)
    songs = [song for song in database["data"] if song["song_id"] == SONG_ID]
    if len(songs) != 1:
        fail(f"the example holds {len(songs)} songs of id {SONG_ID}")
    songs[0]["title"] = NEW_TITLE  # every other value kept as stored
    text = json.dumps(database, indent=4, ensure_ascii=False).replace("\n", "\r\n")
    return text.encode("utf-8")


def drive(work):
    """The user's journey, from the reopened database to the end of the editor."""
    window = window_of_title()
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
    time.sleep(KEY_PAUSE)
    keys("ctrl+f")
    typed(SEARCH)  # the list shows the one song found and selects it
    # Tab leaves the search field for the sort choice and then the list,
    # where Home picks the first row as a user does.
    keys("Tab", "Tab", "Home")
    # The list's song fills the form: its id field first, then the title,
    # whose text Tab selects whole, so typing replaces it.
    keys("Tab", "Tab")
    typed(NEW_TITLE)
    keys("Return")  # Enter in a field keeps the edit, as "変更を一時保存" does
    wait_for(lambda: "[STATUS] 1曲を更新しました" in log_messages(work), "変更を一時保存")
    keys("ctrl+s")
    wait_for(lambda: "[STATUS] 保存しました" in log_messages(work), "the save")
    keys("alt+f")
    keys("x")


def check_log(work, database):
    log = log_bytes(work)
    lines = log.split(b"\n")
    if lines[-1] != b"" or any(not line.endswith(b"\r") for line in lines[:-1]):
        fail(f"app.log has not CR LF line ends: {log!r}")
    messages = log_messages(work)
    expected = [
        OPENED,  # the reopening comes first
        "[INFO] App started",
        "[STATUS] 1曲を更新しました",
        "[INFO] backup created: ",
        "[STATUS] 保存しました",
        "[INFO] saved: " + windows_path(database),
    ]
    # In this order; other lines (the one about drops) may stand between.
    at = 0
    for message in messages:
        if at < len(expected) and message.startswith(expected[at]):
            at += 1
    if at < len(expected):
        fail(f"app.log lacks {expected[at]!r} in its place:\n" + "\n".join(messages))
    statuses = [m for m in messages if m.startswith("[STATUS] ")]
    if statuses != [OPENED, "[STATUS] 1曲を更新しました",
                    "[STATUS] 保存しました"]:
        fail(f"statuses in the log: {statuses}")


def main():
    archive, example = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    root = tempfile.mkdtemp(prefix="mde 楽曲_")
    try:
        editor, work, database = unpack_with_database(archive, example, root)
        with open(example, "rb") as f:
            original = f.read()
        config = settings_text(database)

        process = subprocess.Popen(["wine", editor], cwd=work)
        try:
            wait_for(lambda: b"[INFO] App started" in log_bytes(work), "the start")
            wait_for(lambda: window_of_title() is not None, "the window")
            if OPENED not in log_messages(work):
                fail("the database was not reopened:\n" + log_bytes(work).decode("utf-8"))
            drive(work)
            process.wait(timeout=60)
        except BaseException:
            if os.environ.get("MDE_JOURNEY_SCREENSHOT"):
                subprocess.run(["import", "-window", "root",
                                os.environ["MDE_JOURNEY_SCREENSHOT"]], timeout=30)
            raise
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        check_log(work, database)
        with open(database, "rb") as f:
            if f.read() != expected_database(original.decode("utf-8")):
                fail("the saved database does not hold exactly the one change")
        backups = [n for n in os.listdir(work) if n.startswith("music_data_backup_")]
        if len(backups) != 1:
            fail(f"expected one backup, found {backups}")
        with open(os.path.join(work, backups[0]), "rb") as f:
            if f.read() != original:
                fail("the backup does not hold the file as it was")
        # The save also puts the database first in the recent files.
        path = windows_path(database)
        saved_config = json.dumps({"last_json": path, "recent_json": [path]}, indent=2,
                                  ensure_ascii=False).replace("\n", "\r\n")
        with open(os.path.join(work, "config.json"), "rb") as f:
            got = f.read().decode("utf-8")
            if got != saved_config:
                fail(f"config.json does not name the database as the last and recent one: {got}")
        if process.returncode != 0:
            fail(f"the editor ended with {process.returncode}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("windows_start: ok")


if __name__ == "__main__":
    main()
