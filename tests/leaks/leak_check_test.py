#!/usr/bin/env python3
"""The leak check on a program that opens a GL window beside an outside library which keeps
a block for itself and is unloaded before exit, as a GL driver is: the library's block is
not reported, and a block leaked by the program's own code still is."""
import subprocess
import sys
import unittest

PROBE, STAND_IN = sys.argv[1], sys.argv[2]


def run(*extra):
    result = subprocess.run([PROBE, STAND_IN, *extra], capture_output=True, text=True, timeout=240)
    return result.returncode, result.stderr


class LeakCheck(unittest.TestCase):
    def test_what_an_unloaded_library_kept_is_not_a_leak(self):
        code, err = run()
        self.assertEqual(code, 0, err)
        self.assertNotIn("LeakSanitizer", err)

    def test_a_leak_of_our_own_is_still_reported(self):
        code, err = run("--plant-leak")
        self.assertNotEqual(code, 0, err)
        self.assertIn("detected memory leaks", err)
        self.assertIn("plantLeak", err)
        self.assertIn("1 allocation(s)", err, "only the planted block is reported")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
