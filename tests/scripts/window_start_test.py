#!/usr/bin/env python3
"""The program started where it cannot show its window as it usually does.

- Without a display (none set, or one no X server answers) it ends at once, non-zero, with one
  line of its own that names the display and what to set; asked for, the offscreen driver runs.
- Where the X server refuses the indirect GL that LIBGL_ALWAYS_INDIRECT asks for, it draws
  directly.
- Where the X server has no GL extension (GLX), or on a screen whose depth the GL driver cannot
  draw for, it ends non-zero with one line of its own naming what failed (or runs, on a driver
  that can); never with Xlib's text.

Usage: window_start_test.py PROGRAM (orvandel). Skipped (77) without Xvfb."""
import os
import socket
import subprocess
import tempfile
import unittest

from window_lost_test import FORBIDDEN, XServer, take_arguments

PROGRAM = None
# Against a hang only: a start that fails ends at once, and a run is a few frames.
WATCHDOG_SECONDS = 120
# What Xlib prints when it ends a program itself, and what a crash leaves.
NOT_OURS = tuple(sign for sign in FORBIDDEN if sign != "no window")


def free_display():
    """A display number no X server listens on (neither its abstract socket nor its file)."""
    for number in range(4000 + os.getpid() % 1000, 6000):
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            continue
        finally:
            probe.close()
        if not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return ":%d" % number
    raise RuntimeError("no free display number")


class Start(unittest.TestCase):
    def start(self, changes, frames=5):
        """The program's status and output, started with the environment changed (None removes)."""
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LIBGL_ALWAYS_INDIRECT"):
            env.pop(name, None)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        with tempfile.TemporaryDirectory() as home:
            try:
                result = subprocess.run([PROGRAM, "--data", os.path.join(home, "data"), "--cache",
                                         os.path.join(home, "cache"), "--frames", str(frames), "--window-size", "320x480"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        timeout=WATCHDOG_SECONDS)
            except subprocess.TimeoutExpired:
                self.fail("the program still runs after %d s" % WATCHDOG_SECONDS)
        return result.returncode, result.stdout

    def own_lines(self, out):
        return [line for line in out.splitlines() if line.startswith("orvandel:")]

    def assert_ended_in_its_own_words(self, code, out, *starts):
        self.assertNotEqual(code, 0, out)
        lines = self.own_lines(out)
        self.assertEqual(len(lines), 1, out)
        self.assertTrue(lines[0].startswith(starts), out)
        for sign in NOT_OURS:
            self.assertNotIn(sign, out)

    def test_without_a_display_it_ends_at_once_naming_it(self):
        unanswered = free_display()
        for changes, named in (({}, "DISPLAY is not set"),
                               ({"DISPLAY": unanswered}, 'cannot open X display "%s";' % unanswered),
                               ({"DISPLAY": unanswered, "SDL_VIDEODRIVER": "x11"}, 'cannot open X display "%s"' % unanswered)):
            with self.subTest(**changes):
                code, out = self.start(changes)
                self.assert_ended_in_its_own_words(code, out, "orvandel: no display: ")
                self.assertIn(named, out)
                self.assertIn("SDL_VIDEODRIVER=offscreen", out)

    def test_asked_for_it_runs_offscreen(self):
        code, out = self.start({"SDL_VIDEODRIVER": "offscreen"})
        self.assertEqual(code, 0, out)
        self.assertEqual(self.own_lines(out), [], out)

    def test_it_draws_directly_where_indirect_gl_is_refused(self):
        with XServer() as server:
            code, out = self.start({"DISPLAY": server.display, "SDL_VIDEODRIVER": "x11", "LIBGL_ALWAYS_INDIRECT": "1"})
        self.assertEqual(code, 0, out)
        self.assertIn("window: drawing directly, as indirect GL (LIBGL_ALWAYS_INDIRECT) failed: ", out)
        self.assertEqual(self.own_lines(out), [], out)
        for sign in FORBIDDEN:
            self.assertNotIn(sign, out)

    def test_where_it_cannot_draw_it_ends_in_its_own_words(self):
        # (the server's screens and extensions, the screen the program is given)
        for arguments, screen in ((("-screen", "0", "1280x800x24", "-extension", "GLX"), ""),
                                  (("-screen", "0", "1280x800x24", "-screen", "1", "1280x800x16"), ".1")):
            with self.subTest(arguments=arguments), XServer(arguments=arguments) as server:
                code, out = self.start({"DISPLAY": server.display + screen, "SDL_VIDEODRIVER": "x11"})
            if code != 0:
                self.assert_ended_in_its_own_words(code, out, "orvandel: no window: ", "orvandel: no GL context: ")
            for sign in NOT_OURS:
                self.assertNotIn(sign, out)


if __name__ == "__main__":
    PROGRAM, = take_arguments("window_start_test.py PROGRAM", 1)
    unittest.main()
