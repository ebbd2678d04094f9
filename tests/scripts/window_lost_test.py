#!/usr/bin/env python3
"""The game's window on an X server of its own with no window manager, taken away from
outside: destroyed by another client (xdotool windowclose), or its client killed (xdotool
windowkill, as xkill does). Either ends the program as closing the window does: status 0,
its quitting line, and no X error printed.

Usage: window_lost_test.py PROGRAM (the orvandel executable). Skipped (77) without Xvfb,
xdotool or xwininfo."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
SKIP = 77


def wait_for(check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    return None


class XServer:
    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()
        return self

    def __exit__(self, *args):
        self.process.terminate()
        self.process.wait(timeout=30)


class WindowLost(unittest.TestCase):
    def play_and_take_away(self, how):
        with XServer() as server, tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
            game = subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"),
                                     "--log-level", "info", "--window-size", "320x480"],
                                    env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            try:
                def window():
                    listed = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True)
                    found = re.search(r"^\s+(0x[0-9a-f]+) \"orvandel\"", listed.stdout, re.M)
                    return found.group(1) if found else None
                window_id = wait_for(window, 120)
                if window_id is None:
                    game.kill()
                    self.fail("no window appeared: " + game.communicate()[0][-3000:])
                time.sleep(1)  # a few frames drawn
                subprocess.run(["xdotool", how, window_id], env=env, check=True)
                out, _ = game.communicate(timeout=120)
            finally:
                if game.poll() is None:
                    game.kill()
                    game.wait()
            return game.returncode, out

    def test_a_window_destroyed_by_another_client_closes_the_game(self):
        code, out = self.play_and_take_away("windowclose")
        self.assertEqual(code, 0, out)
        self.assertIn("window: destroyed by another client; quitting", out)
        self.assertNotIn("X Error", out)

    def test_a_killed_connection_closes_the_game(self):
        code, out = self.play_and_take_away("windowkill")
        self.assertEqual(code, 0, out)
        self.assertIn("window: its connection was closed by the X server; quitting", out)
        self.assertNotIn("XIO", out)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: window_lost_test.py PROGRAM")
    PROGRAM = sys.argv.pop(1)
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "xwininfo")):
        print("skipped: Xvfb, xdotool or xwininfo is missing")
        sys.exit(SKIP)
    unittest.main()
