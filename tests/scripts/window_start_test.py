#!/usr/bin/env python3
"""The program started where it cannot show its window as it usually does.

- Without a display (none set, one no X server listens on, one that takes the connection and
  never answers, one with no output switched on) it ends at once, non-zero, with one line of
  its own that names the display, what is wrong with it and what to do; asked for, the
  offscreen driver runs. Where no Wayland display can be reached, the Wayland library is not
  asked, so its complaint about XDG_RUNTIME_DIR is not printed; one named by path is tried.
- Where the X server refuses the indirect GL that LIBGL_ALWAYS_INDIRECT asks for, it draws
  directly, also on an X server that starts afresh when its last client leaves.
- Where the X server has no GL extension (GLX), or on a screen other than the first with
  another depth, it ends non-zero with one line of its own naming what failed and what to do;
  never with Xlib's text. A first screen of 16-bit depth runs.
- The X server of a test is ended and reaped even where it does not end when asked.

Usage: window_start_test.py PROGRAM (orvandel). Skipped (77) without Xvfb."""
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import unittest

from window_lost_test import FORBIDDEN, XServer, take_arguments
from x_proxy import XProxy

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


class SilentDisplay:
    """An X display over TCP that takes each connection and never answers, as a stopped X
    server or a forwarded display whose far end hangs does."""

    def __enter__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        for number in range(100 + os.getpid() % 500, 1000):
            try:
                self.listener.bind(("127.0.0.1", 6000 + number))
                break
            except OSError:
                continue
        else:
            raise RuntimeError("no free port for a display")
        self.listener.listen(8)
        self.display = "127.0.0.1:%d" % number
        self.taken = []
        self.first_taken = threading.Event()
        threading.Thread(target=self.take, daemon=True).start()
        return self

    def take(self):
        while True:
            try:
                self.taken.append(self.listener.accept()[0])
            except OSError:
                return
            self.first_taken.set()

    def wait_taken(self, seconds):
        """Whether a connection was taken within the seconds."""
        return self.first_taken.wait(seconds)

    def __exit__(self, *args):
        self.listener.close()
        for connection in self.taken:
            connection.close()


def connected(end):
    """Whether the client at the other end of a go-between's socket is still connected."""
    try:
        return end.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) != b""
    except BlockingIOError:
        return True
    except OSError:
        return False


class ClientGaps(XProxy):
    """A go-between that counts the clients that came when none that came before was still
    connected: the moments an X server that starts afresh when its last client leaves would do
    so under the program. A client's end comes before its next connection is opened, so it is
    seen there every time."""

    def __init__(self, target):
        super().__init__(target)
        self.gaps = 0

    def requests(self, client, server):
        with self.lock:
            earlier = [end for end, _ in self.clients if end is not client]
            if earlier and not any(connected(end) for end in earlier):
                self.gaps += 1
        super().requests(client, server)


class Start(unittest.TestCase):
    def environment(self, changes):
        """The environment, changed (None removes)."""
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LIBGL_ALWAYS_INDIRECT"):
            env.pop(name, None)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def command(self, home, frames):
        return [PROGRAM, "--data", os.path.join(home, "data"), "--cache", os.path.join(home, "cache"), "--frames",
                str(frames), "--window-size", "320x480"]

    def start(self, changes, frames=5):
        """The program's status and output, started with the environment changed (None removes)."""
        with tempfile.TemporaryDirectory() as home:
            try:
                result = subprocess.run(self.command(home, frames), env=self.environment(changes),
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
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

    def test_a_display_that_never_answers_is_named(self):
        with SilentDisplay() as silent:
            code, out = self.start({"DISPLAY": silent.display})
        self.assert_ended_in_its_own_words(code, out, "orvandel: no display: ")
        self.assertIn('X display "%s" does not answer' % silent.display, out)
        self.assertIn("SDL_VIDEODRIVER=offscreen", out)

    def test_a_display_with_no_output_switched_on_is_told_so(self):
        if not shutil.which("xrandr"):
            self.skipTest("xrandr is missing")
        with XServer() as server:
            env = dict(os.environ, DISPLAY=server.display)
            listed = subprocess.run(["xrandr"], env=env, capture_output=True, text=True).stdout
            outputs = [line.split()[0] for line in listed.splitlines() if " connected" in line]
            self.assertTrue(outputs, listed)
            for output in outputs:
                # xrandr's own attempt to shrink the screen after is refused by Xvfb: the output is off all the same.
                subprocess.run(["xrandr", "--output", output, "--off"], env=env, capture_output=True)
            code, out = self.start({"DISPLAY": server.display})
        self.assert_ended_in_its_own_words(code, out, "orvandel: no display: ")
        self.assertNotIn("cannot open", out)
        self.assertIn('X display "%s" has no output switched on (No available displays)' % server.display, out)
        self.assertIn("switch one on (xrandr --output", out)

    def test_it_draws_directly_where_indirect_gl_is_refused(self):
        """On an X server that starts afresh when its last client leaves, where a start without a
        client of the program's own between its two attempts sometimes found no display."""
        with XServer(resets=True) as server:
            for run in range(20):
                with ClientGaps(server.display) as gaps:
                    code, out = self.start({"DISPLAY": gaps.display, "SDL_VIDEODRIVER": "x11",
                                            "LIBGL_ALWAYS_INDIRECT": "1"})
                with self.subTest(run=run):
                    self.assertEqual(gaps.gaps, 0, "the program was left without a connection to the X server")
                    self.assertEqual(code, 0, out)
                    self.assertIn("window: drawing directly, as indirect GL (LIBGL_ALWAYS_INDIRECT) failed: ", out)
                    self.assertEqual(self.own_lines(out), [], out)
                    for sign in FORBIDDEN:
                        self.assertNotIn(sign, out)

    def test_where_it_cannot_draw_it_ends_in_its_own_words(self):
        # (the server's screens and extensions, the screen given, more settings, what the line says; none: it runs)
        glx = ("-screen", "0", "1280x800x24", "-extension", "GLX")
        second16 = ("-screen", "0", "1280x800x24", "-screen", "1", "1280x800x16")
        for arguments, screen, changes, words in (
                (glx, "", {}, ("has no OpenGL extension (GLX)", "run it on an X server with GLX")),
                (second16, ".1", {}, ("screen 1 of X display", "is of 16-bit depth", "on a screen of 24-bit depth")),
                # Drawing directly fails as well as indirect GL: what failed last is told.
                (second16, ".1", {"LIBGL_ALWAYS_INDIRECT": "1"}, ("is of 16-bit depth", "on a screen of 24-bit depth")),
                (("-screen", "0", "1280x800x16"), "", {}, None)):
            with self.subTest(arguments=arguments, changes=changes):
                with XServer(arguments=arguments) as server:
                    code, out = self.start(dict(changes, DISPLAY=server.display + screen, SDL_VIDEODRIVER="x11"))
                if words is None:
                    self.assertEqual(code, 0, out)
                    self.assertEqual(self.own_lines(out), [], out)
                else:
                    self.assert_ended_in_its_own_words(code, out, "orvandel: no window: ")
                    for said in words:
                        self.assertIn(said, out)
                for sign in NOT_OURS:
                    self.assertNotIn(sign, out)

    def test_without_a_wayland_display_the_wayland_library_is_not_asked(self):
        for changes in ({}, {"DISPLAY": free_display()}):
            with self.subTest(**changes):
                code, out = self.start(dict(changes, XDG_RUNTIME_DIR=None))
                self.assertNotEqual(code, 0, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                self.assertTrue(out.startswith("orvandel: no display: "), out)
                self.assertNotIn("XDG_RUNTIME_DIR", out)

    def test_a_wayland_display_named_by_path_is_tried(self):
        """Without XDG_RUNTIME_DIR, WAYLAND_DISPLAY as a path still reaches a display: it is tried
        (a listener that takes the connection and never answers; once taken, the program is
        ended)."""
        with tempfile.TemporaryDirectory() as place, tempfile.TemporaryDirectory() as home:
            path = os.path.join(place, "wayland-test")
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            listener.bind(path)
            listener.listen(4)
            program = subprocess.Popen(self.command(home, 5), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                       env=self.environment({"WAYLAND_DISPLAY": path, "XDG_RUNTIME_DIR": None}))
            try:
                tried = False
                for _ in range(WATCHDOG_SECONDS * 10):
                    ended = program.poll() is not None
                    if select.select([listener], [], [], 0.1)[0]:
                        tried = True
                        break
                    if ended:
                        break
            finally:
                program.kill()
                out = program.communicate()[0]
                listener.close()
        self.assertTrue(tried, out)


class XServerEnd(unittest.TestCase):
    def test_a_server_that_does_not_end_when_asked_is_killed_and_reaped(self):
        server = XServer()
        try:
            with server:
                server.STOP_SECONDS = 1
                os.kill(server.process.pid, signal.SIGSTOP)
            self.assertEqual(server.process.returncode, -signal.SIGKILL)
        finally:
            if server.process.poll() is None:
                server.process.kill()
                server.process.wait()


if __name__ == "__main__":
    PROGRAM, = take_arguments("window_start_test.py PROGRAM", 1)
    unittest.main()
