#!/usr/bin/env python3
"""scripts/test in a planted tree whose setup, build tool and test runner are stand-ins: a
stage that fails (a build, or tests) stops no later stage, the end names every failing test
of every stage, and the run fails if anything did."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "test")

# cmake: a build of a preset named in BROKEN_BUILDS fails. ctest: the tests named in
# FAILING_<preset> fail, written where ctest writes them. Both log their calls.
CMAKE = """
echo "cmake $*" >>"$CALLS"
if [ "$1" = "--build" ]; then
  case " $BROKEN_BUILDS " in *" $3 "*) echo "FAILED: $3 object"; exit 1 ;; esac
fi
exit 0
"""
CTEST = """
echo "ctest $*" >>"$CALLS"
preset=$(basename "$2")
var="FAILING_$preset"
names=${!var:-}
[ -z "$names" ] && exit 0
mkdir -p "$2/Testing/Temporary"
i=0
for name in $names; do i=$((i + 1)); echo "$i:$name"; done >"$2/Testing/Temporary/LastTestsFailed.log"
exit 8
"""


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("#!/usr/bin/env bash\n" + text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def run(broken_builds="", stale_failures=False, **failing):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(root, "scripts", "test"))
        executable(os.path.join(root, "scripts", "setup"), "exit 0\n")
        bin_dir = os.path.join(root, "bin")
        executable(os.path.join(bin_dir, "cmake"), CMAKE)
        executable(os.path.join(bin_dir, "ctest"), CTEST)
        if stale_failures:
            for preset in ("dev", "optimised", "fuzz"):
                folder = os.path.join(root, "build", preset, "Testing", "Temporary")
                os.makedirs(folder)
                with open(os.path.join(folder, "LastTestsFailed.log"), "w") as out:
                    out.write("1:Stale.FromAnEarlierRun\n")
        calls = os.path.join(root, "calls.txt")
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], CALLS=calls,
                   BROKEN_BUILDS=broken_builds)
        for preset, names in failing.items():
            env["FAILING_" + preset] = names
        result = subprocess.run([os.path.join(root, "scripts", "test"), "-L", "quick"], capture_output=True,
                                text=True, env=env, cwd=root)
        with open(calls) as log:
            ctest_calls = [line.split() for line in log if line.startswith("ctest")]
        return result.returncode, result.stdout + result.stderr, ctest_calls


def tested_presets(ctest_calls):
    return [os.path.basename(call[2]) for call in ctest_calls]


class TestScript(unittest.TestCase):
    def test_everything_passing_passes(self):
        code, out, calls = run(stale_failures=True)
        self.assertEqual(code, 0, out)
        self.assertEqual(tested_presets(calls), ["dev", "optimised", "fuzz"])
        self.assertIn("every stage passed", out)
        self.assertNotIn("Stale.FromAnEarlierRun", out)
        # The caller's arguments reach both suites; the fuzz stage runs the findings alone.
        self.assertEqual(calls[0][-2:], ["-L", "quick"])
        self.assertEqual(calls[1][-2:], ["-L", "quick"])
        self.assertIn("^Fuzz\\..*\\.FindingsUnderClang$", calls[2])

    def test_failing_tests_of_every_stage_are_all_named(self):
        code, out, calls = run(dev="Engine.A Game.B", fuzz="Fuzz.x.FindingsUnderClang")
        self.assertNotEqual(code, 0, out)
        self.assertEqual(tested_presets(calls), ["dev", "optimised", "fuzz"])
        summary = out[out.index("3 failed"):]
        for line in ("dev: Engine.A", "dev: Game.B", "fuzz: Fuzz.x.FindingsUnderClang"):
            self.assertIn(line, summary)
        self.assertNotIn("optimised:", summary)

    def test_a_failed_build_skips_only_its_own_suite(self):
        code, out, calls = run(broken_builds="dev", optimised="Engine.C")
        self.assertNotEqual(code, 0, out)
        self.assertEqual(tested_presets(calls), ["optimised", "fuzz"])
        summary = out[out.index("2 failed"):]
        self.assertIn("dev: build failed", summary)
        self.assertIn("optimised: Engine.C", summary)


if __name__ == "__main__":
    unittest.main()
