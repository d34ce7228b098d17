#!/usr/bin/env python3
"""The editor's first window under a real window manager (openbox), on screens of four sizes
and on a screen split into two monitors.

    first_place.py EDITOR [SCREENSHOT_DIR]

Each case starts a virtual display of its own with openbox on it, starts the editor in a
fresh working directory and waits for its window. The window's frame (the window manager's
title bar and borders included) must lie wholly on the screen, or on the monitor that holds
the pointer. A remembered maximized window must start maximized. With SCREENSHOT_DIR, each
screen is saved there as a PNG.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOW_CLASS = "MusicDataEditor"

# Width, height, dots per inch (Tk's scaling follows the display's), config.json and the
# monitors (xrandr --setmonitor's NAME, GEOMETRY and OUTPUT; none: the screen is one).
CASES = [
    ("1920x1080", 1920, 1080, 96, None, None),
    ("1366x768", 1366, 768, 96, None, None),
    ("1024x600", 1024, 600, 96, None, None),
    ("3840x2160 at 192 dpi", 3840, 2160, 192, None, None),
    ("maximized", 1366, 768, 96,
     '{\n  "window_geometry": "1100x700+30+20",\n  "window_maximized": true\n}', None),
    # The left monitor takes the screen's one output, so RandR lists no monitor of its own
    # for the output; the pointer stands on the right one, which is not the primary.
    ("two monitors, the pointer on the right one", 3840, 1080, 96, None,
     [("left", "1920/508x1080/286+0+0", "screen"),
      ("right", "1920/508x1080/286+1920+0", "none")]),
]


def fail(message):
    sys.exit(f"first_place: {message}")


def wait_for(predicate, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.1)
    fail(f"timed out waiting for {what}")


def start_display(width, height, dpi):
    """A virtual display of its own: Xvfb picks a free number and says which (-displayfd),
    so that displays started side by side by other tests never collide."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-dpi",
         str(dpi), "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as said:
        while not number.endswith(b"\n"):
            byte = said.read(1)
            if not byte:
                process.kill()
                fail("Xvfb did not start")
            number += byte
    return process, int(number)


def start_window_manager(env, processes):
    """openbox on the display; started again when it gives up before it takes the screen
    (it can, while the display is still settling under load)."""
    for _ in range(3):
        openbox = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        processes.append(openbox)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and openbox.poll() is None:
            if "window id" in run(env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout:
                return
            time.sleep(0.1)
        if openbox.poll() is None:
            break
    fail("timed out waiting for openbox")


def run(env, *args):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=20)


def log_has(work, message):
    path = os.path.join(work, "app.log")
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        return any(line.rstrip("\n")[20:] == message for line in f)


def editor_window(env):
    found = run(env, "xdotool", "search", "--onlyvisible", "--class", WINDOW_CLASS)
    ids = found.stdout.split()
    return ids[0] if found.returncode == 0 and ids else None


def frame_of(env, window):
    """The frame's left, top, right and bottom edges on the screen."""
    info = run(env, "xwininfo", "-id", window).stdout
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    width, height = int(values["Width"]), int(values["Height"])
    extents = run(env, "xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
    if "=" not in extents:
        return None  # not framed yet
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return x - left, y - top, x + width + right, y + height + bottom


def split_into_monitors(env, monitors):
    """The screen split as `monitors` say; returns the last one's left, top, right and bottom
    edges: the pointer goes there."""
    for monitor in monitors:
        result = run(env, "xrandr", "--setmonitor", *monitor)
        if result.returncode != 0:
            fail(f"xrandr --setmonitor {' '.join(monitor)}: {result.stderr.strip()}")
    listed = run(env, "xrandr", "--listmonitors").stdout
    if f"Monitors: {len(monitors)}" not in listed:
        fail(f"the screen is not split as asked: {listed.strip()}")
    sizes, _, rest = monitors[-1][1].partition("+")
    x, y = (int(v) for v in rest.split("+"))
    w, h = (int(v.split("/")[0]) for v in sizes.split("x"))
    return x, y, x + w, y + h


def check_case(editor, name, width, height, dpi, config, monitors, shots):
    work = tempfile.mkdtemp(prefix="mde_first_place_")
    processes = []
    try:
        display, number = start_display(width, height, dpi)
        processes.append(display)
        env = dict(os.environ, DISPLAY=f":{number}")
        start_window_manager(env, processes)
        # Split after openbox has connected: Xvfb forgets its monitors when its last client
        # leaves.
        bounds = split_into_monitors(env, monitors) if monitors else (0, 0, width, height)
        run(env, "xdotool", "mousemove", str((bounds[0] + bounds[2]) // 2),
            str((bounds[1] + bounds[3]) // 2))
        if config is not None:
            with open(os.path.join(work, "config.json"), "w", encoding="utf-8") as f:
                f.write(config)
        processes.append(subprocess.Popen([editor], cwd=work, env=env))
        wait_for(lambda: log_has(work, "[INFO] App started"), f"{name}: the start")
        window = wait_for(lambda: editor_window(env), f"{name}: the window")
        time.sleep(1.0)  # anything the window did after it was shown
        frame = wait_for(lambda: frame_of(env, window), f"{name}: the frame")
        if shots:
            run(env, "import", "-window", "root",
                os.path.join(shots, name.replace(" ", "_") + ".png"))
        left, top, right, bottom = frame
        if left < bounds[0] or top < bounds[1] or right > bounds[2] or bottom > bounds[3]:
            fail(f"{name}: the frame stands at {left},{top} to {right},{bottom}, "
                 f"beyond {bounds[0]},{bounds[1]} to {bounds[2]},{bounds[3]}")
        if name == "maximized":
            state = run(env, "xprop", "-id", window, "_NET_WM_STATE").stdout
            if "_NET_WM_STATE_MAXIMIZED_HORZ" not in state or \
                    "_NET_WM_STATE_MAXIMIZED_VERT" not in state:
                fail(f"maximized: the window starts as {state.strip()}")
        print(f"first_place: {name}: frame {left},{top} to {right},{bottom}: ok")
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    editor = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    for case in CASES:
        check_case(editor, *case, shots)
    print(f"{len(CASES)} passed, 0 failed")


if __name__ == "__main__":
    main()
