#!/usr/bin/env python3
"""The game's window on an X server of its own with no window manager, taken away from
outside at several moments: as soon as it is shown, and during its first frames. Destroyed by
another client (as xdotool windowclose does) or its client killed (as xkill does), it ends
the program as closing the window does: status 0, its quitting line, no X error printed and
no crash on the way out.

The moments are told by the X server itself (window_taker watches the screen), so nothing
waits on the machine's speed; the only clock is a watchdog against a hang.

Usage: window_lost_test.py PROGRAM TAKER (orvandel and window_taker). Skipped (77) without Xvfb."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
TAKER = None
SKIP = 77
# Against a hang only: a run takes seconds, minutes on a machine loaded beyond its cores.
WATCHDOG_SECONDS = 240

MOMENTS = ("shown", "drawn:1", "drawn:20")
REASONS = {
    "close": "window: destroyed by another client; quitting",
    "kill": "window: its connection was closed by the X server; quitting",
}
# What Xlib prints when it ends a program itself, and what a crash leaves.
FORBIDDEN = ("X Error", "XIO", "X connection to", "AddressSanitizer", "runtime error", "Segmentation fault")


class XServer:
    """An X server of its own on a display no one else holds (-displayfd: the server picks a
    free one and says which once it listens). -noreset: by default the server starts afresh
    when its last client leaves, closing whoever connects meanwhile; a client that looks at
    the screen and leaves, just as the program connects, would end the program's connection."""

    def __enter__(self):
        read, write = os.pipe()
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                                         "-noreset"],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            self.process.kill()
            self.process.wait()
            self.log.seek(0)
            raise RuntimeError("Xvfb reported no display: " + self.log.read()[-2000:])
        self.display = ":" + number
        return self

    def __exit__(self, *args):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.log.close()


def take_arguments(usage, count):
    """The count paths the command line gives, taken out of it for unittest; the run ends as
    skipped (77) without Xvfb."""
    if len(sys.argv) <= count:
        sys.exit("usage: " + usage)
    paths = sys.argv[1:count + 1]
    del sys.argv[1:count + 1]
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is missing")
        sys.exit(SKIP)
    return paths


def ended(process, seconds):
    """The process's output once it ends, or None (the process killed) after the watchdog."""
    try:
        return process.communicate(timeout=seconds)[0]
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None


class WindowLost(unittest.TestCase):
    def play_and_take_away(self, how, when):
        """The program's status and output, and what the taker said."""
        with XServer() as server, tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
            taker = subprocess.Popen([TAKER, "orvandel", how, when], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
            game = None
            try:
                watching = taker.stdout.readline()
                if watching != "watching\n":
                    self.fail("the taker does not watch: " + watching + (ended(taker, WATCHDOG_SECONDS) or ""))
                game = subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"),
                                         "--log-level", "info", "--window-size", "320x480"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                out = ended(game, WATCHDOG_SECONDS)
                if out is None:
                    self.fail("the program still runs after %d s" % WATCHDOG_SECONDS)
                # Once the program is gone the taker has acted, or never will: it is not waited on then.
                took = ended(taker, WATCHDOG_SECONDS if REASONS[how] in out else 5)
                return game.returncode, out, took or "(the taker never acted)"
            finally:
                for process in (game, taker):
                    if process and process.poll() is None:
                        process.kill()
                        process.wait()

    def test_a_window_taken_away_at_any_moment_closes_the_game(self):
        for how in REASONS:
            for when in MOMENTS:
                with self.subTest(how=how, when=when):
                    code, out, took = self.play_and_take_away(how, when)
                    self.assertEqual(code, 0, out + took)
                    self.assertIn(REASONS[how], out, took)
                    for sign in FORBIDDEN:
                        self.assertNotIn(sign, out)
                    self.assertIn("took it: %s at %s" % (how, when), took)


if __name__ == "__main__":
    PROGRAM, TAKER = take_arguments("window_lost_test.py PROGRAM TAKER", 2)
    unittest.main()
