#!/usr/bin/env python3
"""The game's window on an X server of its own with no window manager, taken away from
outside at every moment from its creation to its first frames: as the X server reports it
created (before the program can have watched it), while its GL context is made, during its
first swaps, as it is shown, and after drawings. Destroyed by another client (as xdotool
windowclose does), its client killed (as xkill does) or its X server killed (as a session's end
does), it ends the program as closing the window does: status 0, its quitting line, no X error
printed and no crash on the way out.

The moments are told by the X server itself (window_taker watches the screen and the
program's requests), so nothing waits on the machine's speed; a run may land a little after
its moment (SPREAD), and passes wherever it lands. The only clock is a watchdog against a hang.
The earliest moment, the window just made and not yet known to the program as its own, is
reached through a go-between that holds the program's next request until the window is gone;
so is the making of its GL context, held at the program's first GLX request after the window.

Usage: window_lost_test.py PROGRAM TAKER [unittest arguments] (orvandel and window_taker).
Skipped (77) without Xvfb."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from x_proxy import XProxy, extension_opcode, take_window

PROGRAM = None
TAKER = None
SKIP = 77
# Against a hang only: a run takes seconds, minutes on a machine loaded beyond its cores.
WATCHDOG_SECONDS = 240

SIZE = "320x480"
# (moment, spread in ms): each moment at once, and the early ones also a little after, to land
# between one step of the window's making and the next.
MOMENTS = (("created", 0), ("created", 30), ("context", 0), ("context", 30), ("shown", 0), ("swap:1", 0),
           ("swap:2", 0), ("drawn:1", 0), ("drawn:20", 0))
DESTROYED = "window: destroyed by another client; quitting"
CLOSED = "window: its connection was closed by the X server; quitting"
REASONS = {"close": DESTROYED, "kill": CLOSED, "server": CLOSED}
# What Xlib prints when it ends a program itself, what a crash leaves, and a start reported failed.
FORBIDDEN = ("X Error", "XIO", "X connection to", "AddressSanitizer", "runtime error", "Segmentation fault",
             "no window")


class XServer:
    """An X server of its own on a display no one else holds (-displayfd: the server picks a
    free one and says which once it listens). -noreset unless asked to reset: by default the
    server starts afresh when its last client leaves, closing whoever connects meanwhile; a
    client that looks at the screen and leaves, just as the program connects, would end the
    program's connection. Audited, it logs each client's coming and going. However slow it is
    to go, it is ended, and reaped, on the way out."""

    # How long the server may take to end once asked, before it is killed.
    STOP_SECONDS = 10

    def __init__(self, audit=False, arguments=("-screen", "0", "1280x800x24"), resets=False):
        """arguments: the screens and extensions the server has; resets: without -noreset."""
        self.arguments = ([] if resets else ["-noreset"]) + list(arguments) + (["-audit", "4"] if audit else [])
        self.process = None
        self.log = None

    def __enter__(self):
        read, write = os.pipe()
        try:
            self.log = tempfile.TemporaryFile(mode="w+")
            self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp"] + self.arguments,
                                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=self.log)
            os.close(write)
            write = None
            with os.fdopen(read) as pipe:
                read = None
                number = pipe.readline().strip()
            if not number.isdigit():
                self.log.seek(0)
                raise RuntimeError("Xvfb reported no display: " + self.log.read()[-2000:])
        except BaseException:
            for end in (read, write):
                if end is not None:
                    os.close(end)
            self.end()
            raise
        self.display = ":" + number
        return self

    def __exit__(self, *args):
        self.end()

    def end(self):
        """Asks the server to end, kills it where it has not within STOP_SECONDS (stopped, or
        slow beside a load), and reaps it; never raises."""
        try:
            if self.process and self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=self.STOP_SECONDS)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        except OSError:
            pass
        finally:
            if self.log:
                self.log.close()

    def logged(self, text, seconds):
        """Whether the server has logged the text within the seconds."""
        for _ in range(int(seconds * 10)):
            self.log.seek(0)
            if text in self.log.read():
                return True
            time.sleep(0.1)
        return False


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


def stop(*processes):
    """Kills those of the processes still running and reads what is left of their output."""
    for process in processes:
        if process and process.poll() is None:
            process.kill()
        if process:
            process.communicate()


def ended(process, seconds):
    """The process's output once it ends, or None (the process killed) after the watchdog."""
    try:
        return process.communicate(timeout=seconds)[0]
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None


class TestsXServer(unittest.TestCase):
    def test_it_keeps_what_its_last_client_left(self):
        """What a client that left last put on the root window is still there for the next: the
        server did not start afresh when it left."""
        with XServer(audit=True) as server:
            env = dict(os.environ, DISPLAY=server.display)
            subprocess.run(["xprop", "-root", "-f", "_ORVANDEL_KEPT", "8s", "-set", "_ORVANDEL_KEPT", "kept"], env=env,
                           check=True)
            # Logged once the server has closed the client (and, without -noreset, is to start afresh).
            self.assertTrue(server.logged("client 1 disconnected", WATCHDOG_SECONDS))
            kept = subprocess.run(["xprop", "-root", "_ORVANDEL_KEPT"], env=env, capture_output=True, text=True).stdout
            self.assertIn('"kept"', kept)


def start_program(display, home, arguments=()):
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    return subprocess.Popen([PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"),
                             "--log-level", "info", "--window-size", SIZE] + list(arguments),
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


class WindowLost(unittest.TestCase):
    def play_and_take_away(self, how, when, spread):
        """The program's status and output, and what the taker said."""
        with XServer() as server, tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
            taking = "server:%d" % server.process.pid if how == "server" else how
            taker = subprocess.Popen([TAKER, SIZE, taking, when, str(spread)], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
            game = None
            try:
                watching = taker.stdout.readline()
                if watching != "watching\n":
                    self.fail("the taker does not watch: " + watching + (ended(taker, WATCHDOG_SECONDS) or ""))
                game = start_program(server.display, home)
                out = ended(game, WATCHDOG_SECONDS)
                if out is None:
                    self.fail("the program still runs after %d s" % WATCHDOG_SECONDS)
                # Once the program is gone the taker has acted, or never will: it is not waited on then.
                took = ended(taker, WATCHDOG_SECONDS if REASONS[how] in out else 5)
                return game.returncode, out, took or "(the taker never acted)"
            finally:
                stop(game, taker)

    def take_away_at_every_moment(self, how):
        for when, spread in MOMENTS:
            with self.subTest(how=how, when=when, spread=spread):
                code, out, took = self.play_and_take_away(how, when, spread)
                self.assertIn("took it: %s at %s" % (how, when), took, out)
                self.assertEqual(code, 0, out + took)
                self.assertIn(REASONS[how], out, took)
                for sign in FORBIDDEN:
                    self.assertNotIn(sign, out)

    def test_destroyed_by_another_client(self):
        self.take_away_at_every_moment("close")

    def test_its_client_killed(self):
        self.take_away_at_every_moment("kill")

    def test_its_x_server_killed(self):
        self.take_away_at_every_moment("server")


def take_away_while_held(test, hold, extension=None):
    """The window taken away in each way while a go-between holds the program at the hold
    (XProxy's "made", or "extension" with the extension's name): the taking lands there every
    time, and ends the program as a close."""
    for how in REASONS:
        with test.subTest(how=how), XServer() as server, tempfile.TemporaryDirectory() as home:
            opcode = extension and extension_opcode(server.display, extension)
            if extension and opcode is None:
                test.skipTest("the X server has no " + extension)
            with XProxy(server.display, map(int, SIZE.split("x")), hold, opcode) as proxy:
                game = start_program(proxy.display, home)
                try:
                    window = proxy.wait_held(WATCHDOG_SECONDS)
                    test.assertIsNotNone(window, "the program never came to the hold")
                    if how == "server":
                        server.process.kill()
                        server.process.wait()
                    else:
                        take_window(server.display, window, how)
                    proxy.go_on()
                    out = ended(game, WATCHDOG_SECONDS)
                    test.assertIsNotNone(out, "the program still runs after %d s" % WATCHDOG_SECONDS)
                    test.assertEqual(game.returncode, 0, out)
                    test.assertIn(REASONS[how], out)
                    for sign in FORBIDDEN:
                        test.assertNotIn(sign, out)
                finally:
                    stop(game)


class WindowLostAsItIsMade(unittest.TestCase):
    """Taken away as soon as the X server has made it, before the program can know which window
    is its own: the program's next request waits in a go-between until the window is gone, so
    the taking lands there every time, and what the program meets next names a window it has
    not yet been told of."""

    def test_taken_as_it_is_made(self):
        take_away_while_held(self, "made")


class WindowUnmappedAsItIsFocused(unittest.TestCase):
    """Taken off the screen by another client just as the program, with no window manager,
    gives it the keyboard focus (the request waits in a go-between until the window is off):
    the focus is a wish the X server refuses then, and the program runs on. Put back on the
    screen once the refusal has reached the program, it draws its frames again."""

    def test_taken_off_the_screen_as_it_is_focused(self):
        with XServer() as server, XProxy(server.display, map(int, SIZE.split("x")), "focus") as proxy, \
                tempfile.TemporaryDirectory() as home:
            game = start_program(proxy.display, home, ["--frames", "60"])
            try:
                self.assertIsNotNone(proxy.wait_held(WATCHDOG_SECONDS), "the program asked for no focus")
                take_window(server.display, proxy.window, "unmap")
                proxy.go_on()
                self.assertTrue(proxy.wait_focus_refused(WATCHDOG_SECONDS), "the X server took the focus")
                take_window(server.display, proxy.window, "map")
                out = ended(game, WATCHDOG_SECONDS)
                self.assertIsNotNone(out, "the program still runs after %d s" % WATCHDOG_SECONDS)
                self.assertEqual(game.returncode, 0, out)
                self.assertIn("orvandel: 60 frames", out)
                for sign in FORBIDDEN:
                    self.assertNotIn(sign, out)
            finally:
                stop(game)


class WindowLostAsItsContextIsMade(unittest.TestCase):
    """Taken away while the program makes its GL context: the program's first GLX request after
    its window is made, the one that makes the context, waits in a go-between until the window
    is gone, so the GL library then binds the context to a window that is not there, every
    time, with SDL's own error handler in place. The program's own destroying of the window,
    should it come to that, is answered late, as a busy X server may answer it, so that only
    what the program met while it made the context can end it as a close."""

    def test_taken_as_its_context_is_made(self):
        take_away_while_held(self, "extension", "GLX")


if __name__ == "__main__":
    PROGRAM, TAKER = take_arguments("window_lost_test.py PROGRAM TAKER", 2)
    unittest.main()
