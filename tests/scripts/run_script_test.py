#!/usr/bin/env python3
"""scripts/run in a planted tree whose build tool, setup and game are stand-ins: a start
with nothing to build shows none of the build tool's idle lines, a real build's lines and
errors still show, a failed build stops the run before the game, and a game that cannot start
ends the run with its status. Stopped by Ctrl-C (SIGINT to its process group) or by SIGTERM
or SIGHUP to the script alone, the run passes the game its quit, SIGTERM, ends with the game's
status and leaves nothing running, the stand-in server included."""
import os
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run")

IDLE = "[0/2] Re-checking globbed directories...\nninja: no work to do.\n"


def executable(path, text):
    """A program of the text, a bash script unless it names its interpreter."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text if text.startswith("#!") else "#!/usr/bin/env bash\n" + text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def plant(root, build_output="", build_status=0, game="exit 0\n"):
    """A tree with scripts/run, a setup that does nothing, a build tool that prints the output
    and ends with the status, and the game; the PATH that finds that build tool."""
    os.makedirs(os.path.join(root, "scripts"))
    shutil.copy(SCRIPT, os.path.join(root, "scripts", "run"))
    executable(os.path.join(root, "scripts", "setup"), "exit 0\n")
    executable(os.path.join(root, "build", "release", "app", "orvandel"), game)
    bin_dir = os.path.join(root, "bin")
    build_log = os.path.join(root, "build.txt")
    with open(build_log, "w") as out:
        out.write(build_output)
    executable(os.path.join(bin_dir, "cmake"),
               'if [ "$1" = "--build" ]; then cat "%s"; exit %d; fi\nexit 0\n' % (build_log, build_status))
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], XDG_DATA_HOME=os.path.join(root, "share"))
    env.pop("ORVANDEL_SERVER", None)
    env.pop("ORVANDEL_RESOURCES", None)
    return env


def run(build_output, build_status=0, game_status=0):
    with tempfile.TemporaryDirectory() as root:
        env = plant(root, build_output, build_status, 'echo "game started $*"\nexit %d\n' % game_status)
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


# Against a hang only: the run ends at once after the signal.
WATCHDOG_SECONDS = 120
GAME_STATUS = 3
# A game that runs until signalled: it records each signal it takes (those its start left at
# their default, as the real game does) and ends with GAME_STATUS at the NEEDED-th.
SIGNALLED_GAME = """#!/usr/bin/env python3
import os, signal, sys
record = os.environ["RUN_TEST_RECORD"]
taken = []
def take(number, frame):
    taken.append(signal.Signals(number).name)
    with open(os.path.join(record, "game.signals"), "a") as out:
        out.write(taken[-1] + "\\n")
    if len(taken) == %d:
        os._exit(%d)
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(number) != signal.SIG_IGN:
        signal.signal(number, take)
with open(os.path.join(record, "game.pid.new"), "w") as out:
    out.write(str(os.getpid()))
os.rename(os.path.join(record, "game.pid.new"), os.path.join(record, "game.pid"))
while True:
    signal.pause()
"""
# The stand-in game server: says where it listens and runs until ended.
SERVER = """echo $$ >"$RUN_TEST_RECORD/server.pid.new" && mv "$RUN_TEST_RECORD/server.pid.new" "$RUN_TEST_RECORD/server.pid"
echo "orvandel-standin-server: listening on http://127.0.0.1:9/"
exec sleep 100000
"""


def running(pid):
    """Whether the process runs (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as stat_file:
            return stat_file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def session_members(session):
    """The running processes of the session."""
    members = []
    for name in os.listdir("/proc"):
        if name.isdigit() and running(int(name)):
            try:
                if os.getsid(int(name)) == session:
                    members.append(int(name))
            except OSError:
                pass
    return members


def read_when_there(path, process):
    """The file's text once it is there, or None when the process ended or the watchdog ran out first."""
    for _ in range(WATCHDOG_SECONDS * 20):
        if os.path.exists(path):
            with open(path) as text:
                return text.read()
        if process.poll() is not None:
            return None
        time.sleep(0.05)
    return None


class RunScriptStopped(unittest.TestCase):
    def test_a_signal_ends_the_game_and_the_server(self):
        # Who is signalled, with what, and how many quits the game takes to end.
        for whom, number, needed in (("script", signal.SIGTERM, 1), ("script", signal.SIGHUP, 1),
                                     ("group", signal.SIGINT, 1), ("group", signal.SIGINT, 2)):
            with self.subTest(whom=whom, signal=number.name, needed=needed), tempfile.TemporaryDirectory() as root:
                env = plant(root, game=SIGNALLED_GAME % (needed, GAME_STATUS))
                record = os.path.join(root, "record")
                os.mkdir(record)
                executable(os.path.join(root, "build", "release", "tools", "standin_server", "orvandel-standin-server"),
                           SERVER)
                env["RUN_TEST_RECORD"] = record
                # A session of its own, as a terminal gives: Ctrl-C signals its whole process group.
                script = subprocess.Popen([os.path.join(root, "scripts", "run"), "--resources", root], env=env,
                                          cwd=root, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                          start_new_session=True)
                try:
                    game = read_when_there(os.path.join(record, "game.pid"), script)
                    server = read_when_there(os.path.join(record, "server.pid"), script)
                    if game is None or server is None:
                        self.fail("the game or the server never started")
                    signals = os.path.join(record, "game.signals")
                    for quit in range(needed):
                        if quit:
                            # The same signal twice, sent before the first was taken, would be one.
                            self.assertIsNotNone(read_when_there(signals, script), "the game took no quit")
                        if whom == "group":
                            os.killpg(script.pid, number)
                        else:
                            script.send_signal(number)
                    try:
                        out = script.communicate(timeout=WATCHDOG_SECONDS)[0]
                    except subprocess.TimeoutExpired:
                        self.fail("the run still runs %d s after the signal" % WATCHDOG_SECONDS)
                    self.assertEqual(read_when_there(signals, script), "SIGTERM\n" * needed, out)
                    self.assertEqual(script.returncode, GAME_STATUS, out)
                    self.assertFalse(running(int(game)), "the game still runs")
                    self.assertFalse(running(int(server)), "the stand-in server still runs")
                    self.assertEqual(session_members(script.pid), [], "left running")
                finally:
                    if session_members(script.pid):
                        os.killpg(script.pid, signal.SIGKILL)
                    if script.poll() is None:
                        script.kill()
                    script.wait()
                    script.stdout.close()


if __name__ == "__main__":
    # What it starts gets Ctrl-C at its default, as from a terminal, even when this test runs
    # in the background of a script (which leaves Ctrl-C ignored, and so would they).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    unittest.main()
