"""tools/dev.sh's set-up steps for a user who is not root: with sudo it installs through sudo, without sudo it
says what to run as root and stops. The system's commands are stand-ins on a PATH of their own, so nothing is
installed and the answers do not depend on the machine."""

import os
import shutil
import subprocess
import tempfile
import unittest

DEV_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dev.sh")
BASH = shutil.which("bash") or "/bin/bash"


def write_command(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write("#!" + BASH + "\n" + body + "\n")
    os.chmod(path, 0o755)


def run_test_command(packages_installed, locale_present, with_sudo):
    """Runs `dev.sh test` as user 1000 on stand-in commands; its exit status, stderr and the sudo calls."""
    with tempfile.TemporaryDirectory() as folder:
        for tool in ("grep", "dirname", "cat"):
            os.symlink(shutil.which(tool), os.path.join(folder, tool))
        write_command(folder, "id", "echo 1000")
        status = "install ok installed" if packages_installed else ""
        write_command(folder, "dpkg-query", "printf '%s' '" + status + "'")
        write_command(folder, "locale", "echo C; echo POSIX" + ("; echo de_DE.utf8" if locale_present else ""))
        sudo_log = os.path.join(folder, "sudo.log")
        if with_sudo:
            write_command(folder, "sudo", 'echo "$*" >> "' + sudo_log + '"')
        done = subprocess.run([BASH, DEV_SCRIPT, "test"], capture_output=True, text=True,
                              env={"PATH": folder, "JOBS": "1", "HOME": folder})
        calls = []
        if os.path.exists(sudo_log):
            with open(sudo_log, encoding="utf-8") as log:
                calls = log.read().splitlines()
        return done.returncode, done.stderr, calls


class DevScriptWithoutRoot(unittest.TestCase):
    def test_without_sudo_it_says_what_to_run_as_root(self):
        rows = [
            ("packages missing", False, False,
             "  apt-get update && apt-get install -y --no-install-recommends build-essential cmake"),
            ("locale missing", True, False, "  localedef -i de_DE -f UTF-8 de_DE.UTF-8"),
        ]
        for name, installed, locale_present, command in rows:
            with self.subTest(name):
                code, stderr, _ = run_test_command(installed, locale_present, with_sudo=False)
                self.assertEqual(code, 1, stderr)
                self.assertIn("As root, run:\n" + command, stderr)
                self.assertIn("then run tools/dev.sh again.", stderr)
                self.assertNotIn("command not found", stderr)

    def test_with_sudo_packages_and_the_locale_go_through_it(self):
        # The build that follows fails on the stand-in PATH (no cmake); the sudo calls before it are the point.
        code, stderr, calls = run_test_command(packages_installed=False, locale_present=False, with_sudo=True)
        self.assertNotEqual(code, 0)
        self.assertEqual(len(calls), 3, calls)
        self.assertEqual(calls[0], "apt-get update")
        self.assertTrue(calls[1].startswith("env DEBIAN_FRONTEND=noninteractive apt-get install -y "
                                            "--no-install-recommends -o Dpkg::Progress-Fancy=0 build-essential "),
                        calls[1])
        self.assertEqual(calls[2], "localedef -i de_DE -f UTF-8 de_DE.UTF-8")
        self.assertNotIn("As root, run:", stderr)

    def test_nothing_is_asked_of_root_when_all_is_there(self):
        code, stderr, calls = run_test_command(packages_installed=True, locale_present=True, with_sudo=True)
        self.assertEqual(calls, [])
        self.assertNotIn("As root, run:", stderr)


if __name__ == "__main__":
    unittest.main()
