#!/usr/bin/env python3
"""A window whose X server goes, as when a session's end takes the server and the program
together: the server is killed, and gone, before the probe does what the program does next.
Hidden, as on the way out, or drawn into first, as the frame under way when the loss is met
is, the window's loss ends the probe at the first X call that meets it, with status 0, as it
ends the program. No library goes on with the answer a failed request left unset (the GL
driver took the window's size from one, and its garbage could wrap the size of the buffer
it drew into), and nothing waits on the lost server (hiding spun for ever in Xlib).

Usage: window_server_gone_test.py PROBE (window_loss_probe). Skipped (77) without Xvfb."""
import os
import signal
import subprocess
import unittest

from window_lost_test import XServer, take_arguments

PROBE = None
# A hang spins for ever; an end takes well under a second.
WATCHDOG_SECONDS = 60


class ServerGone(unittest.TestCase):
    def take_the_server_then(self, command):
        """The probe's status and output once its server was killed and it was told the command."""
        with XServer() as server:
            env = dict(os.environ, DISPLAY=server.display, SDL_VIDEODRIVER="x11")
            probe = subprocess.Popen([PROBE], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
            try:
                shown = probe.stdout.readline()
                if shown != "shown\n":
                    self.fail("no window: " + shown + probe.communicate(timeout=WATCHDOG_SECONDS)[0])
                server.process.send_signal(signal.SIGKILL)
                server.process.wait()
                out, _ = probe.communicate(command + "\n", timeout=WATCHDOG_SECONDS)
            except subprocess.TimeoutExpired:
                self.fail("the probe still waits on its lost X server after %d s" % WATCHDOG_SECONDS)
            finally:
                if probe.poll() is None:
                    probe.kill()
                    probe.wait()
        return probe.returncode, out

    def test_the_loss_ends_the_probe_at_the_first_call_that_meets_it(self):
        for command in ("hide", "draw"):
            with self.subTest(command=command):
                code, out = self.take_the_server_then(command)
                self.assertEqual(code, 0, out)
                self.assertIn("window lost: its connection was closed by the X server", out)
                self.assertNotIn("hidden", out)


if __name__ == "__main__":
    PROBE, = take_arguments("window_server_gone_test.py PROBE", 1)
    unittest.main()
