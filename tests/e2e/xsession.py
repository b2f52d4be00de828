"""A private X session for driving the real program: Xvfb, a window manager, and the
xdotool/wmctrl/import helpers with polling waits. Python standard library only."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class StepFailed(Exception):
    """A step of the user's road did not happen in time, or gave the wrong result."""


def _run(args, env, check=True, timeout=30):
    result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise StepFailed("%s failed (%d): %s" % (" ".join(args), result.returncode,
                                                 result.stderr.strip()))
    return result


class XSession:
    """Xvfb on a free display number with openbox on it. All helpers poll with a timeout
    instead of sleeping a fixed time, so that a slow machine only takes longer."""

    def __init__(self, workdir, width=1280, height=1024):
        self.workdir = workdir
        self.log_dir = os.path.join(workdir, "x")
        os.makedirs(self.log_dir, exist_ok=True)
        read_fd, write_fd = os.pipe()
        self._xvfb_log = open(os.path.join(self.log_dir, "xvfb.log"), "w")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=self._xvfb_log, stderr=subprocess.STDOUT,
            start_new_session=True)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                raise StepFailed("Xvfb did not start (see %s)" % self._xvfb_log.name)
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise StepFailed("Xvfb closed its display pipe (see %s)" % self._xvfb_log.name)
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        self._wm_log = open(os.path.join(self.log_dir, "openbox.log"), "w")
        # openbox with an empty configuration folder: its built-in defaults, nothing of the user's.
        wm_env = dict(self.env)
        wm_env["XDG_CONFIG_HOME"] = os.path.join(workdir, "wm-config")
        os.makedirs(wm_env["XDG_CONFIG_HOME"], exist_ok=True)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env, stdout=self._wm_log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        self.wait_for(lambda: _run(["wmctrl", "-m"], self.env, check=False).returncode == 0,
                      "the window manager to run", timeout=20)

    # ---- plumbing ----

    def run(self, *args, check=True):
        return _run(list(args), self.env, check=check)

    def wait_for(self, probe, what, timeout=20.0, interval=0.1):
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise StepFailed("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(interval)

    def close(self):
        for process in (self.wm, self.xvfb):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._wm_log.close()
        self._xvfb_log.close()

    # ---- windows ----

    def windows(self, name_regex="^.*$", pid=None):
        """Visible windows whose title matches, optionally of one process only."""
        args = ["xdotool", "search", "--all", "--onlyvisible", "--name", name_regex]
        if pid is not None:
            args[3:3] = ["--pid", str(pid)]
        result = self.run(*args, check=False)
        return [int(w) for w in result.stdout.split()]

    def window_name(self, window):
        result = self.run("xdotool", "getwindowname", str(window), check=False)
        return result.stdout.rstrip("\n") if result.returncode == 0 else None

    def wait_window(self, title, pid=None, timeout=20.0):
        """Waits until exactly one visible window with this exact title exists."""
        regex = "^" + re.escape(title) + "$"
        found = self.wait_for(lambda: self.windows(regex, pid), "window '%s'" % title, timeout)
        return found[0]

    def wait_no_window(self, title, timeout=20.0):
        regex = "^" + re.escape(title) + "$"
        self.wait_for(lambda: not self.windows(regex), "window '%s' to go" % title, timeout)

    def active_window(self):
        result = self.run("xdotool", "getactivewindow", check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def focus(self, window, timeout=20.0):
        """Waits until the window has the keyboard focus; asks the window manager for it when
        a new window has not been given the focus on its own."""
        started = time.monotonic()

        def probe():
            if self.active_window() == window:
                return True
            if time.monotonic() - started > 1.0:
                self.run("xdotool", "windowactivate", str(window), check=False)
            return False

        self.wait_for(probe, "window %d to get the focus" % window, timeout, interval=0.15)
        return window

    def close_window(self, window):
        """The user's close box: the window manager sends WM_DELETE_WINDOW to the window."""
        self.run("wmctrl", "-i", "-c", hex(window))

    # ---- input ----

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        self.run("xdotool", "type", "--clearmodifiers", "--delay", "15", "--", text)

    def click(self, window, x, y, button=1):
        """A click at a point of the window's client area (pixels from its top left corner)."""
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y))
        self.run("xdotool", "click", str(button))

    def wheel(self, window, x, y, notches):
        """The mouse wheel over a point of the window's client area: notches away from the user
        (negative) or towards (positive)."""
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y))
        button = "5" if notches > 0 else "4"
        self.run("xdotool", "click", "--repeat", str(abs(notches)), "--delay", "50", button)

    # ---- pictures ----

    def screenshot(self, path, window="root"):
        return self.run("import", "-window", str(window), path, check=False).returncode == 0

    def text_colours(self, picture, area):
        """The background of an area of a picture (its commonest colour) and the colour of the
        text on it (the pixel that differs most from the background in lightness), as
        (r, g, b) tuples."""
        left, top, width, height = area
        result = self.run("convert", picture, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                          "+repage", "-depth", "8", "txt:-")
        counts = {}
        for line in result.stdout.splitlines():
            match = re.search(r"#([0-9A-Fa-f]{6})", line)
            if match and not line.startswith("#"):
                value = match.group(1)
                rgb = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
                counts[rgb] = counts.get(rgb, 0) + 1
        if not counts:
            raise StepFailed("no pixels in %s at %r" % (picture, area))
        back = max(counts, key=counts.get)

        def lightness(rgb):
            return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]
        text = max(counts, key=lambda rgb: abs(lightness(rgb) - lightness(back)))
        return back, text

    def read_text(self, window, scale=4):
        """The text a window shows, read back by OCR from a screenshot of it ("root": the whole
        screen, with the tips and menus that lie over the windows)."""
        shot = os.path.join(self.log_dir, "ocr-%s.png" % window)
        big = os.path.join(self.log_dir, "ocr-%s-big.png" % window)
        if not self.screenshot(shot, window):
            return ""
        self.run("convert", shot, "-resize", "%d%%" % (scale * 100), "-colorspace", "Gray", big)
        result = self.run("tesseract", big, "-", "--psm", "6", check=False)
        return result.stdout


def tools_missing():
    needed = ["Xvfb", "openbox", "xdotool", "wmctrl", "import", "convert", "tesseract",
              "pdftotext", "pdfinfo"]
    return [tool for tool in needed if shutil.which(tool) is None]


def make_workdir(prefix):
    return tempfile.mkdtemp(prefix=prefix)


def stop_process_group(process, timeout=10):
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
