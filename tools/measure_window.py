#!/usr/bin/env python3
"""measure_window.py - how heavy the desktop window is and how soon it shows.

    tools/measure_window.py [--runs N] [--scale S] [--option OPT]... HOST [HOST ...]

For every desktop host named (a built `vorlix`, e.g. build/play/vorlix, or
one with options of its own: "build/play/vorlix --fast"), starts it N times
(default 7), the hosts taking turns, in a virtual X display of its own
(Xvfb, which this script starts and stops) with a fresh storage folder, and
measures

  - the time from launch to the first frame of the main menu: the moment a
    row of the window through the title first shows what the menu shows
    (read from the display every millisecond or so with XGetImage);
  - its resident and private memory 1.5 s after that frame, from
    /proc/PID/smaps_rollup (Rss; Private_Clean + Private_Dirty, and
    Private_Dirty alone);
  - whether it has mapped a GL library (libGL, libEGL, libGLX, libGLES,
    libOpenGL, libglapi, libLLVM or a Mesa driver from a dri folder; SDL
    itself links libgbm, which loads no driver unless asked to).

Each host first runs once unmeasured, which also gives the row the menu
shows.  It prints every run and the medians.  For example, the window of
an older build against this one:

    tools/measure_window.py --runs 9 old/vorlix build/play/vorlix "build/play/vorlix --fast"

It needs Xvfb (Debian package xvfb) and libX11; it is not part of make test.
"""
import argparse
import ctypes
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROW = 320  # a window row through the menu's title "VORLIX"
GL_NAMES = ("libGL", "libEGL", "libGLX", "libGLES", "libOpenGL", "libglapi", "libLLVM")


def gl_libraries(pid):
    found = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            name = os.path.basename(path)
            if "/dri/" in path or name.startswith(GL_NAMES):
                found.add(name)
    return sorted(found)


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":"):
                fields[parts[0][:-1]] = int(parts[1])
    dirty = fields.get("Private_Dirty", 0)
    return fields["Rss"], fields.get("Private_Clean", 0) + dirty, dirty


class Display:
    """A virtual X display and a reader of one row of its screen."""

    def __init__(self, width, height):
        self.number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                           and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.name = f":{self.number}"
        self.width = width
        self.server = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        deadline = time.monotonic() + 10
        self.connection = None
        while time.monotonic() < deadline and not self.connection:
            time.sleep(0.05)
            self.connection = self.x.XOpenDisplay(self.name.encode())
        if not self.connection:
            self.close()
            sys.exit(f"measure_window: Xvfb did not start on {self.name}")
        self.root = self.x.XDefaultRootWindow(self.connection)

    def row(self, y):
        image = self.x.XGetImage(self.connection, self.root, 0, y, self.width, 1, 0xFFFFFFFF, 2)
        if not image:
            return b""
        # struct XImage begins: int width, height, xoffset, format; char* data.
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p)).contents.value
        pixels = ctypes.string_at(data, self.width * 4)
        self.x.XDestroyImage(image)
        return pixels

    def close(self):
        self.server.terminate()
        self.server.wait()


def run_once(display, program, options, menu_row):
    storage = tempfile.mkdtemp(prefix="vorlix-measure-")
    env = dict(os.environ, DISPLAY=display.name)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    started = time.monotonic()
    game = subprocess.Popen([program, "--storage", storage] + options, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    first_frame = None
    row = b""
    deadline = started + 20
    while time.monotonic() < deadline and game.poll() is None:
        row = display.row(ROW)
        if menu_row is not None and row == menu_row:
            first_frame = time.monotonic() - started
            break
        if menu_row is None and time.monotonic() - started > 3:
            break  # the unmeasured run: what the window shows by now is the menu
        time.sleep(0.0005)
    result = None
    if game.poll() is None and (first_frame is not None or menu_row is None):
        if menu_row is not None:
            time.sleep(max(0.0, started + first_frame + 1.5 - time.monotonic()))
        result = (first_frame, memory_kb(game.pid), gl_libraries(game.pid), row)
    if game.poll() is None:
        game.terminate()
    _, err = game.communicate(timeout=10)
    shutil.rmtree(storage, ignore_errors=True)
    if result is None:
        sys.exit(f"measure_window: {program} showed no menu: {err.decode(errors='replace').strip()}")
    return result


def main():
    parser = argparse.ArgumentParser(description="Memory and start-up time of the desktop window.")
    parser.add_argument("--runs", type=int, default=7, help="measured runs of each host (at least 5)")
    parser.add_argument("--scale", type=int, default=1, help="the window scale, 1 to 4")
    parser.add_argument("--option", action="append", default=[],
                        help="a further option for every host, such as --fast (may be repeated)")
    parser.add_argument("hosts", nargs="+",
                        help="desktop hosts to measure, each a program with options of its own if any "
                             "(\"build/play/vorlix --fast\")")
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("measure_window: needs Xvfb (apt-get install xvfb)")
    hosts = []
    for spec in args.hosts:
        words = shlex.split(spec)
        hosts.append({"name": spec, "program": words[0],
                      "options": ["--scale", str(args.scale)] + args.option + words[1:],
                      "frames": [], "resident": [], "private": [], "dirty": []})
    display = Display(800 * args.scale, 600 * args.scale)
    try:
        for host in hosts:
            host["menu"] = run_once(display, host["program"], host["options"], None)[-1]
        # The hosts take turns, so that a machine busy with other work weighs on all alike.
        for run in range(1, max(args.runs, 1) + 1):
            for host in hosts:
                frame, (rss, own, own_dirty), gl, _ = run_once(display, host["program"], host["options"],
                                                               host["menu"])
                host["frames"].append(frame * 1000)
                host["resident"].append(rss / 1024)
                host["private"].append(own / 1024)
                host["dirty"].append(own_dirty / 1024)
                print(f"run {run} {host['name']}: first frame {frame * 1000:6.1f} ms, resident {rss / 1024:6.1f} MB, "
                      f"private {own / 1024:5.1f} MB ({own_dirty / 1024:5.1f} MB dirty), "
                      f"GL: {', '.join(gl) if gl else 'none'}")
        for host in hosts:
            print(f"{host['name']}: median of {len(host['frames'])}: first frame "
                  f"{statistics.median(host['frames']):.1f} ms, resident {statistics.median(host['resident']):.1f} MB, "
                  f"private {statistics.median(host['private']):.1f} MB "
                  f"({statistics.median(host['dirty']):.1f} MB dirty)")
    finally:
        display.close()


if __name__ == "__main__":
    main()
