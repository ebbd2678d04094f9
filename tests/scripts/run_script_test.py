#!/usr/bin/env python3
"""scripts/run in a planted tree whose build tool, setup and game are stand-ins: a start
with nothing to build shows none of the build tool's idle lines, a real build's lines and
errors still show, a failed build stops the run before the game, and a game that cannot start
ends the run with its status."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run")

IDLE = "[0/2] Re-checking globbed directories...\nninja: no work to do.\n"


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("#!/usr/bin/env bash\n" + text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def run(build_output, build_status=0, game_status=0):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(root, "scripts", "run"))
        executable(os.path.join(root, "scripts", "setup"), "exit 0\n")
        executable(os.path.join(root, "build", "release", "app", "orvandel"),
                   'echo "game started $*"\nexit %d\n' % game_status)
        bin_dir = os.path.join(root, "bin")
        build_log = os.path.join(root, "build.txt")
        with open(build_log, "w") as out:
            out.write(build_output)
        executable(os.path.join(bin_dir, "cmake"),
                   'if [ "$1" = "--build" ]; then cat "%s"; exit %d; fi\nexit 0\n' % (build_log, build_status))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
        env.pop("ORVANDEL_SERVER", None)
        env.pop("ORVANDEL_RESOURCES", None)
        result = subprocess.run([os.path.join(root, "scripts", "run"), "--server", "http://127.0.0.1:1/",
                                 "--resources", root],
                                capture_output=True, text=True, env=env, cwd=root)
        return result.returncode, result.stdout + result.stderr


class RunScript(unittest.TestCase):
    def test_nothing_to_build_starts_the_game_quietly(self):
        code, out = run(IDLE)
        self.assertEqual(code, 0, out)
        self.assertEqual(out.splitlines()[0].split()[:2], ["game", "started"], out)
        self.assertEqual(len(out.splitlines()), 1, out)

    def test_a_real_build_shows_its_progress(self):
        code, out = run("[0/2] Re-checking globbed directories...\n[1/2] Building CXX object app/main.cpp.o\n"
                        "[2/2] Linking CXX executable app/orvandel\n")
        self.assertEqual(code, 0, out)
        self.assertIn("[1/2] Building CXX object app/main.cpp.o", out)
        self.assertIn("[2/2] Linking CXX executable app/orvandel", out)
        self.assertNotIn("Re-checking", out)

    def test_a_failed_build_shows_why_and_stops(self):
        code, out = run("[1/2] Building CXX object app/main.cpp.o\nFAILED: app/main.cpp.o\nerror: boom\n", 1)
        self.assertNotEqual(code, 0)
        self.assertIn("error: boom", out)
        self.assertNotIn("game started", out)

    def test_a_game_that_cannot_start_ends_the_run_with_its_status(self):
        code, out = run(IDLE, game_status=1)
        self.assertEqual(code, 1, out)
        self.assertIn("game started", out)


if __name__ == "__main__":
    unittest.main()
