#!/usr/bin/env python3
"""The game's window, sized to fit the display, under a window manager that frames windows:
the frame counts against the display too, and the framed window is centred on it, so no
part of the game (nor of the frame) is off the screen.

Usage: window_fit_test.py PROGRAM FRAMER (orvandel and window_framer). Skipped (77) without
Xvfb."""
import os
import re
import subprocess
import tempfile
import unittest

from window_lost_test import XServer, take_arguments

PROGRAM = None
FRAMER = None
SCREEN = (1280, 800)
LEFT, RIGHT, TOP, BOTTOM = 5, 5, 30, 10


def read_until(process, pattern):
    """The first match of pattern in the process's output lines, or None once the output ends
    (a hang is the test's time limit's)."""
    for line in process.stdout:
        found = re.search(pattern, line)
        if found:
            return found
    return None


class FramedFit(unittest.TestCase):
    def test_the_framed_window_fits_the_display(self):
        with XServer() as server, tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
            framer = subprocess.Popen([FRAMER, str(LEFT), str(RIGHT), str(TOP), str(BOTTOM)], env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            game = None
            try:
                self.assertEqual(framer.stdout.readline(), "framing\n")
                game = subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"),
                                         "--log-level", "debug"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                framed = read_until(framer, r"^framed (0x[0-9a-f]+)")
                self.assertIsNotNone(framed, "the window was never shown")
                # The window is sized and placed before the first frame's surface is made.
                self.assertIsNotNone(read_until(game, r"surface size"), "the game never drew")
                info = subprocess.run(["xwininfo", "-id", framed.group(1)], env=env, capture_output=True, text=True).stdout
                x, y, width, height = (int(re.search(r"%s:\s+(-?\d+)" % name, info).group(1))
                                       for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
            finally:
                for process in (game, framer):
                    if process and process.poll() is None:
                        process.kill()
                        process.wait()
        # The phone's 640 x 960 in what the frame leaves of 1280 x 800, centred.
        self.assertEqual((width, height), (506, 760), info)
        self.assertEqual((x - LEFT, y - TOP), ((SCREEN[0] - (width + LEFT + RIGHT)) // 2, 0), info)
        self.assertLessEqual(y + height + BOTTOM, SCREEN[1], info)


if __name__ == "__main__":
    PROGRAM, FRAMER = take_arguments("window_fit_test.py PROGRAM FRAMER", 2)
    unittest.main()
