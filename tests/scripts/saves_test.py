#!/usr/bin/env python3
"""The program keeps its private files whatever earlier runs left by their temporary names.

With a file it cannot open under every temporary name of the identity and the settings store
(mode 0000; when the tests run as root, who opens anything, the program runs as another user
and the files are root's, as a run under sudo killed mid-save leaves them), the program started
headless keeps its identity at the first start, leaving none of those files behind, and finds
the same identity at the second.

Usage: saves_test.py ORVANDEL. Skipped (77) as root where no other user can be had."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
SKIP = 77
NOBODY = 65534
IDENTITY = re.compile(r"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")
# A start of three frames takes seconds; this only stops a hang.
WATCHDOG_SECONDS = 240


def become_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


class Saves(unittest.TestCase):
    def test_every_start_saves_beside_what_it_cannot_open(self):
        as_root = os.geteuid() == 0
        with tempfile.TemporaryDirectory() as home:
            data, cache = os.path.join(home, "data"), os.path.join(home, "cache")
            os.mkdir(data, 0o700)
            if as_root:
                for folder in (home, data):
                    os.chown(folder, NOBODY, NOBODY)
            env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home,
                       XDG_CACHE_HOME=home, SDL_VIDEODRIVER="offscreen")
            identities = []
            for start in range(2):
                for name in ("device_identifier", "UserDefaults.plist"):
                    for suffix in (".tmp", ".tmp-Ab12Cd"):
                        left = os.path.join(data, name + suffix)
                        with open(left, "w") as stale:
                            stale.write("stale")
                        os.chmod(left, 0)
                run = subprocess.run([PROGRAM, "--frames", "3", "--data", data, "--cache", cache], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     timeout=WATCHDOG_SECONDS, preexec_fn=become_nobody if as_root else None)
                self.assertEqual(run.returncode, 0, run.stdout)
                self.assertNotIn("could not save", run.stdout)
                with open(os.path.join(data, "device_identifier")) as kept:
                    identities.append(kept.read())
                self.assertRegex(identities[-1], IDENTITY)
                if start == 0:  # both saved there; the second start has no identity to save
                    self.assertEqual([name for name in os.listdir(data) if ".tmp" in name], [])
            self.assertEqual(identities[0], identities[1])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: saves_test.py ORVANDEL")
    PROGRAM = sys.argv.pop(1)
    if os.geteuid() == 0:
        try:
            subprocess.run([PROGRAM, "--help"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=become_nobody, timeout=WATCHDOG_SECONDS)
        except (subprocess.SubprocessError, OSError):
            sys.exit(SKIP)
    unittest.main()
