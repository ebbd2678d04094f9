#!/usr/bin/env python3
"""The game's window under a window manager that keeps it from being shown, while the program
waits for it to be shown: Ctrl-C and SIGTERM end the program as a close does, status 0, as
they do once the frames run (the wait ends on the quit itself, however long the grace after
which a quit stops waiting for a program stuck elsewhere); the window destroyed by another client, or its client killed,
ends it as its loss does anywhere else. Each is done once the manager holds the window (as
the X server tells it). The window is made hidden, so that SDL's own showing, which waits for
the X server's word with no end, never runs.

Usage: window_held_test.py PROGRAM FRAMER (orvandel and window_framer). Skipped (77) without
Xvfb or xdotool."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from window_lost_test import CLOSED, DESTROYED, FORBIDDEN, SKIP, XServer, ended, stop, take_arguments

PROGRAM = None
FRAMER = None
# Against a hang only: the program ends at once after the signal.
WATCHDOG_SECONDS = 120


class HeldWindow(unittest.TestCase):
    def test_the_wait_for_the_window_to_be_shown_ends(self):
        # What is done to the program or its window, and the line its end logs (None: a quit's).
        for action, logged in (("SIGINT", None), ("SIGTERM", None), ("windowclose", DESTROYED),
                               ("windowkill", CLOSED)):
            with self.subTest(action=action), XServer() as server, tempfile.TemporaryDirectory() as home:
                env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
                framer = subprocess.Popen([FRAMER, "hold"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                          text=True)
                game = None
                try:
                    self.assertEqual(framer.stdout.readline(), "framing\n")
                    game = subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache",
                                             os.path.join(home, "cache"), "--log-level", "info", "--window-size", "320x480",
                                             # The wait ends on the quit itself, not a grace later.
                                             "--quit-grace", "3600"],
                                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                    held = framer.stdout.readline()
                    self.assertTrue(held.startswith("held 0x"), held)
                    if action.startswith("SIG"):
                        game.send_signal(getattr(signal, action))
                    else:
                        subprocess.run(["xdotool", action, held.split()[1]], env=env, check=True)
                    out = ended(game, WATCHDOG_SECONDS)
                    self.assertIsNotNone(out, "the program still waits for its window after %d s" % WATCHDOG_SECONDS)
                    self.assertEqual(game.returncode, 0, out)
                    if logged:
                        self.assertIn(logged, out)
                    for sign in FORBIDDEN:
                        self.assertNotIn(sign, out)
                finally:
                    stop(game, framer)


if __name__ == "__main__":
    PROGRAM, FRAMER = take_arguments("window_held_test.py PROGRAM FRAMER", 2)
    # What it starts gets Ctrl-C at its default, as from a terminal, even when this test runs
    # in the background of a script (which leaves Ctrl-C ignored, and so would they).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    if not shutil.which("xdotool"):
        print("skipped: xdotool is missing")
        sys.exit(SKIP)
    unittest.main()
