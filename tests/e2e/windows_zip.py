"""What the scripts that start the Windows zip's editor under wine share."""

import json
import os
import shutil
import zipfile


def windows_path(path):
    """A Linux path as wine's programs see it, on drive Z:."""
    return "Z:" + path.replace("/", "\\")


def unpack_with_database(archive, example, root):
    """Unzips `archive` into `root` and makes a working folder beside it whose
    config.json names a copy of `example` under a Japanese file name, as the
    editor writes config.json on Windows. Gives the editor's .exe, the working
    folder and the database. Exits when the zip holds not one folder at its top.
    """
    with zipfile.ZipFile(archive) as z:
        z.extractall(root)
    folders = [n for n in os.listdir(root) if n.startswith("music-data-editor-")]
    if len(folders) != 1:
        raise SystemExit(f"the zip holds {folders} at its top")
    editor = os.path.join(root, folders[0], "music-data-editor.exe")
    work = os.path.join(root, "作業 フォルダ")
    os.mkdir(work)
    database = os.path.join(work, "楽曲データ.json")
    shutil.copyfile(example, database)
    with open(os.path.join(work, "config.json"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text(database))
    return editor, work, database


def settings_text(database):
    """config.json as the editor writes it on Windows."""
    return json.dumps({"last_json": windows_path(database)}, indent=2,
                      ensure_ascii=False).replace("\n", "\r\n")
