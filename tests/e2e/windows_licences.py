"""Checks that the Windows zip holds, in its licenses/ folder, the project's
LICENSE and a licence text for every component that the build found linked
into the editor (the list that cmake/check_linked_licences.cmake writes), and
nothing else.

    python3 windows_licences.py ZIP LINKED_COMPONENTS LICENSE
"""

import sys
import zipfile

# Linked into every build of the editor: the list must name at least these.
ALWAYS_LINKED = ["tcl", "tk", "icu", "zlib", "gcc_runtime", "mingw_w64_runtime"]


def licence_texts(archive):
    """The files of the zip's licenses/ folder by name, as bytes."""
    with zipfile.ZipFile(archive) as z:
        folders = {name.split("/")[0] for name in z.namelist()}
        if len(folders) != 1:
            raise SystemExit(f"the zip holds {sorted(folders)} at its top")
        licenses = f"{folders.pop()}/licenses/"
        return {name[len(licenses):]: z.read(name) for name in z.namelist()
                if name.startswith(licenses) and not name.endswith("/")}


def main(archive, linked_list, licence):
    with open(linked_list, encoding="utf-8") as f:
        linked = [line.strip() for line in f if line.strip()]
    problems = [f"the build did not find {name} linked" for name in ALWAYS_LINKED
                if name not in linked]
    texts = licence_texts(archive)
    with open(licence, "rb") as f:
        if texts.get("music-data-editor.txt") != f.read().replace(b"\n", b"\r\n"):
            problems.append("licenses/music-data-editor.txt is not the project's LICENSE")
    for name in ["music-data-editor"] + linked:
        text = texts.pop(f"{name}.txt", None)
        if text is None:
            problems.append(f"no licenses/{name}.txt")
        elif not text.strip():
            problems.append(f"licenses/{name}.txt is empty")
        elif b"\n" in text.replace(b"\r\n", b""):
            problems.append(f"licenses/{name}.txt has line ends other than CR LF")
    if texts:
        problems.append(f"licenses/ holds texts of nothing linked: {sorted(texts)}")
    if problems:
        raise SystemExit("\n".join(problems))
    print(f"licenses/ holds the texts of music-data-editor and {', '.join(linked)}")


if __name__ == "__main__":
    main(*sys.argv[1:])
