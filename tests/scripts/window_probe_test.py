#!/usr/bin/env python3
"""The window's loss met where the program cannot choose, shown with window_loss_probe, which
makes a window as the program does and ends at its loss as the program does ("window lost:
REASON", status 0, once it has written its settings).

- The X server goes, as when a session's end takes the server and the program together: the
  server is killed, and gone, before the probe does what the program does next. Hidden, as on
  the way out, or drawn into first, as the frame under way when the loss is met is, the window's
  loss ends the probe at the first X call that meets it. No library goes on with the answer a
  failed request left unset (the GL driver took the window's size from one, and its garbage
  could wrap the size of the buffer it drew into), and nothing waits on the lost server (hiding
  spun for ever in Xlib).
- The X server stops reading the connection, as it does in the instant before it closes it: the
  probe's next write is refused before it can read the connection's end, and is met as the loss,
  not as the signal that would end the probe there (SIGPIPE).
- The loss is met on a thread other than the one changing the settings, each of its writes
  made to meet a change: every write (the probe reads each back) holds a state the store
  passed through, with everything that was kept throughout.

Usage: window_probe_test.py PROBE (window_loss_probe). Skipped (77) without Xvfb."""
import os
import plistlib
import signal
import subprocess
import tempfile
import unittest

from window_lost_test import XServer, take_arguments
from x_proxy import XProxy

PROBE = None
# A hang spins for ever; an end takes well under a second.
WATCHDOG_SECONDS = 60


class ProbeTest(unittest.TestCase):
    def probe(self, display, command, then=lambda: None, arguments=()):
        """The probe's status and output, once it has shown its window on the display, then was
        told the command; `then` is done between the two."""
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        probe = subprocess.Popen([PROBE] + list(arguments), env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
        try:
            shown = probe.stdout.readline()
            if shown != "shown\n":
                self.fail("no window: " + shown + probe.communicate(timeout=WATCHDOG_SECONDS)[0])
            then()
            out, _ = probe.communicate(command + "\n", timeout=WATCHDOG_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail("the probe still runs after %d s" % WATCHDOG_SECONDS)
        finally:
            if probe.poll() is None:
                probe.kill()
                probe.wait()
        return probe.returncode, out


class ServerGone(ProbeTest):
    def test_the_loss_ends_the_probe_at_the_first_call_that_meets_it(self):
        for command in ("hide", "draw"):
            with self.subTest(command=command), XServer() as server:
                def kill_the_server():
                    server.process.send_signal(signal.SIGKILL)
                    server.process.wait()

                code, out = self.probe(server.display, command, kill_the_server)
                self.assertEqual(code, 0, out)
                self.assertIn("window lost: its connection was closed by the X server", out)
                self.assertNotIn("hidden", out)


class ConnectionNoLongerRead(ProbeTest):
    def test_a_write_the_x_server_no_longer_reads_is_the_loss(self):
        with XServer() as server, XProxy(server.display) as proxy:
            code, out = self.probe(proxy.display, "draw", proxy.stop_reading)
        self.assertEqual(code, 0, out)
        self.assertIn("window lost: its connection was closed by the X server", out)


class LossOnAnotherThread(ProbeTest):
    def test_the_settings_written_are_whole(self):
        with XServer() as server, tempfile.TemporaryDirectory() as data:
            code, out = self.probe(server.display, "settings", arguments=[data])
            self.assertEqual(code, 0, out)
            self.assertIn("window lost: destroyed by another client", out)
            with open(os.path.join(data, "UserDefaults.plist"), "rb") as store:
                settings = plistlib.load(store)
            for i in range(2000):
                self.assertEqual(settings.pop("kept-%d" % i, None), "k" * 64, i)
            self.assertEqual(settings.pop("b-marker", ""), "m" * 3001)
            # A round sets the first key, adds a setting and removes it, then sets the last.
            first, last = settings.pop("a-first"), settings.pop("z-last")
            self.assertIn(first - last, (0, 1))
            between = ({}, {"kept-%d-changing" % (first * 7 % 2000): first}) if first == last + 1 else ({},)
            self.assertIn(settings, between)


if __name__ == "__main__":
    PROBE, = take_arguments("window_probe_test.py PROBE", 1)
    unittest.main()
