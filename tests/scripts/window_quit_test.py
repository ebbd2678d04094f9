#!/usr/bin/env python3
"""Ctrl-C and SIGTERM end the program whatever its main thread waits on: an X server stopped
(SIGSTOP) in the middle of a game, once the program waits on it with no end, or a display that
takes the connection and never answers. The program ends as a quit does, status 0, its settings
whole, having said that it left without waiting; a second Ctrl-C ends it at once, by the signal.
With its X server answering, the quit takes the usual road, through the frame loop.

Nothing waits on the machine's speed: the program is known stuck when its main thread waits in
a call with no end (as /proc tells), the listener knows when it has the connection, and the
first Ctrl-C is known taken when the program says so. The only clock is a watchdog against a
hang, which is what the program does without its own handling of the signals.

Usage: window_quit_test.py PROGRAM [unittest arguments] (orvandel). Skipped (77) without Xvfb
or xdotool, or where /proc does not tell what a process waits in."""
import os
import platform
import plistlib
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from window_lost_test import FORBIDDEN, SKIP, XServer, ended, stop, take_arguments
from window_start_test import SilentDisplay as SilentListener

PROGRAM = None
# Against a hang only: the program ends two seconds after the signal, or at once.
WATCHDOG_SECONDS = 120
GRACE_LINE = "settings written, leaving without waiting for what the program waits on"
SEEDED = {"playerName": "Lan Ying", "musicOn": True, "volume": 7}

# The calls in which a thread waits with no end, by machine: {syscall number: (argument, value)}.
# Xlib waits for its connection in poll with no timeout.
ENDLESS_WAITS = {
    "x86_64": {7: (2, {0xffffffff, 0xffffffffffffffff}), 271: (2, {0})},  # poll(..., -1), ppoll(..., NULL)
    "aarch64": {73: (2, {0})},  # ppoll(..., NULL)
}


def waits_without_end(pid):
    """Whether the process's main thread waits in a call with no end (None: /proc does not tell)."""
    waits = ENDLESS_WAITS.get(platform.machine())
    try:
        with open("/proc/%d/syscall" % pid) as state:
            fields = state.read().split()
    except OSError:
        return None
    if waits is None or not fields or fields[0] in ("running", "-1"):
        return False if waits is not None else None
    wait = waits.get(int(fields[0]))
    return wait is not None and int(fields[1 + wait[0]], 16) in wait[1]


def seed_settings(home):
    """The data folder with settings of known keys, owner-only as the program keeps them."""
    data = os.path.join(home, "data")
    os.makedirs(data, mode=0o700)
    path = os.path.join(data, "UserDefaults.plist")
    with open(os.open(path, os.O_WRONLY | os.O_CREAT, 0o600), "wb") as out:
        plistlib.dump(SEEDED, out)
    return path


def start_program(display, home, arguments=()):
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    return subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"),
                             "--window-size", "320x480"] + list(arguments),
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def wait_for_window(display):
    """Returns once the program's window is on the screen."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^orvandel$"],
                   env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL, timeout=WATCHDOG_SECONDS,
                   check=True)


def read_until(process, text):
    """The program's output up to the line that starts with the text, or up to its end (it is
    killed after the watchdog)."""
    watchdog = threading.Timer(WATCHDOG_SECONDS, process.kill)
    watchdog.start()
    seen = ""
    try:
        for line in iter(process.stdout.readline, ""):
            seen += line
            if line.startswith(text):
                break
    finally:
        watchdog.cancel()
    return seen


class StoppedXServer(unittest.TestCase):
    """The X server stopped in the middle of a game, the program stuck on it."""

    def run_stuck(self, test, arguments=()):
        """Runs the program on an X server of its own until its window is shown, stops the server
        and waits until the program waits on it with no end, then calls test(game)."""
        with XServer() as server, tempfile.TemporaryDirectory() as home:
            settings = seed_settings(home)
            game = start_program(server.display, home, arguments)
            try:
                wait_for_window(server.display)
                server.process.send_signal(signal.SIGSTOP)
                for _ in range(WATCHDOG_SECONDS * 10):
                    stuck = waits_without_end(game.pid)
                    if stuck is None:
                        self.skipTest("/proc does not tell what the program waits in")
                    if stuck:
                        break
                    if game.poll() is not None:
                        self.fail("the program ended on its own: " + game.communicate()[0])
                    time.sleep(0.1)
                self.assertTrue(waits_without_end(game.pid), "the program never waited on the stopped X server")
                test(game)
                with open(settings, "rb") as kept:
                    self.assertEqual(plistlib.load(kept), SEEDED)
            finally:
                server.process.send_signal(signal.SIGCONT)
                stop(game)

    def test_a_signal_ends_it_as_a_quit(self):
        for name in ("SIGTERM", "SIGINT"):
            with self.subTest(signal=name):
                def quit(game):
                    game.send_signal(getattr(signal, name))
                    out = ended(game, WATCHDOG_SECONDS)
                    self.assertIsNotNone(out, "the program still runs %d s after %s" % (WATCHDOG_SECONDS, name))
                    self.assertEqual(game.returncode, 0, out)
                    # At the default level: the one line that says why it did not end as usual.
                    self.assertIn("quit: still running", out)
                    self.assertIn(name + "; " + GRACE_LINE, out)
                    for sign in FORBIDDEN:
                        self.assertNotIn(sign, out)
                self.run_stuck(quit)

    def test_a_second_ctrl_c_ends_it_at_once(self):
        def quit_twice(game):
            game.send_signal(signal.SIGINT)
            # Two sent before the first is taken would be one.
            out = read_until(game, "quit: SIGINT;")
            self.assertIn("quit: SIGINT;", out)
            game.send_signal(signal.SIGINT)
            rest = ended(game, WATCHDOG_SECONDS)
            self.assertIsNotNone(rest, "the program still runs %d s after a second Ctrl-C" % WATCHDOG_SECONDS)
            self.assertEqual(game.returncode, -signal.SIGINT, out + rest)
            self.assertNotIn(GRACE_LINE, out + rest)
        # A grace the test cannot outlast: the second Ctrl-C, not the grace, must end it.
        self.run_stuck(quit_twice, ["--log-level", "info", "--quit-grace", "3600"])


class FreeMainThread(unittest.TestCase):
    def test_a_signal_ends_it_through_its_frame_loop(self):
        """The frame loop reads the quit: it ends, the settings are written and the program returns
        0 after its teardown, however long the grace."""
        for name in ("SIGTERM", "SIGINT"):
            with self.subTest(signal=name), XServer() as server, tempfile.TemporaryDirectory() as home:
                settings = seed_settings(home)
                game = start_program(server.display, home, ["--log-level", "info", "--quit-grace", "3600"])
                try:
                    wait_for_window(server.display)
                    game.send_signal(getattr(signal, name))
                    out = ended(game, WATCHDOG_SECONDS)
                    self.assertIsNotNone(out, "the program still runs %d s after %s" % (WATCHDOG_SECONDS, name))
                    self.assertEqual(game.returncode, 0, out)
                    self.assertRegex(out, r"orvandel: \d+ frames")
                    self.assertNotIn(GRACE_LINE, out)
                    for sign in FORBIDDEN:
                        self.assertNotIn(sign, out)
                    with open(settings, "rb") as kept:
                        self.assertEqual(plistlib.load(kept), SEEDED)
                finally:
                    stop(game)


class SilentDisplay(unittest.TestCase):
    """A display that takes the connection and never answers (a forwarded display whose far end
    hangs): the program waits for its first answer with no end."""

    def test_a_signal_ends_it_as_a_quit(self):
        for name in ("SIGTERM", "SIGINT"):
            with self.subTest(signal=name), tempfile.TemporaryDirectory() as home, SilentListener() as silent:
                game = None
                try:
                    game = start_program(silent.display, home)
                    self.assertTrue(silent.wait_taken(WATCHDOG_SECONDS), "the program never connected")
                    game.send_signal(getattr(signal, name))
                    out = ended(game, WATCHDOG_SECONDS)
                    self.assertIsNotNone(out, "the program still runs %d s after %s" % (WATCHDOG_SECONDS, name))
                    self.assertEqual(game.returncode, 0, out)
                finally:
                    stop(game)


if __name__ == "__main__":
    PROGRAM, = take_arguments("window_quit_test.py PROGRAM", 1)
    # What it starts gets Ctrl-C at its default, as from a terminal, even when this test runs
    # in the background of a script (which leaves Ctrl-C ignored, and so would they).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    if not shutil.which("xdotool"):
        print("skipped: xdotool is missing")
        sys.exit(SKIP)
    unittest.main()
