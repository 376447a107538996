#!/usr/bin/python3
"""The Signal window as a screen reader reads it, over the accessibility bus
(AT-SPI): the demo program records from its simulated cushion on a desktop of
the test's own (Xvfb with openbox, a D-Bus session of its own), the window is
opened with Ctrl+Shift+S, and its figures are read as assistive technology
reads them: the readings per second above zero while the cushion streams,
then, after Disconnect is pressed through the same interface, the warning
"No reading for N s". The program ends with status 0 at the interrupt.

Usage: signalaccessibility.py ZELTO_DEMO. Exit status 77 (skipped) when
Xvfb, openbox, xdotool, dbus-run-session or python3-pyatspi is missing.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
NAME = "signalaccessibility"
TITLE = "ZELTO - Research Tool"
# Time for each step; a sanitizer build is several times slower.
STEP_SECONDS = 60


def say(message):
    print(f"{NAME}: {message}", flush=True)


def missing_programs():
    missing = [p for p in ("Xvfb", "openbox", "xdotool", "dbus-run-session") if not shutil.which(p)]
    try:
        import pyatspi  # noqa: F401  (only whether it is there)
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


def start_display():
    """Xvfb on a free display, then openbox; returns both processes."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as ready:
        number = ready.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    return server, manager


def wait_for(what, seconds, probe):
    """probe() until it returns something, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"not seen within {seconds} s: {what}")
        time.sleep(0.2)


def accessible_tree(pyatspi, application_name):
    """Every object of the application's tree, or [] while it is not on the bus."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.name == application_name:
            found = []
            stack = [application]
            while stack:
                node = stack.pop()
                found.append(node)
                stack.extend(c for c in (node.getChildAtIndex(j) for j in range(node.childCount))
                             if c is not None)
            return found
    return []


def figure(pyatspi, caption):
    """The accessible name of the label whose description is `caption`."""
    for node in accessible_tree(pyatspi, "zelto-demo"):
        try:
            if node.getRoleName() == "label" and node.description == caption:
                return node.name
        except Exception:  # an object that went away while it was read
            continue
    return None


def main():
    demo = os.path.abspath(sys.argv[1])
    missing = missing_programs()
    if missing:
        say("skipped: not installed: " + ", ".join(missing))
        return SKIPPED
    if os.environ.get("ZELTO_OWN_SESSION_BUS") != "1":
        # A session bus of the test's own, so no desktop's accessibility bus
        # is touched; the accessibility bus starts on it when first asked for.
        os.environ["ZELTO_OWN_SESSION_BUS"] = "1"
        return subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv])

    server, manager = start_display()
    work = tempfile.mkdtemp(prefix="zelto-signal-a11y-")
    program = None
    try:
        # The study connects to the one USB serial adapter at start, which the
        # demo's simulated cushion counts as.
        with open(os.path.join(work, "study.json"), "w", encoding="utf-8") as study:
            study.write('{"port": "auto"}\n')
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with open(os.path.join(work, "demo.err"), "wb") as errors:
            program = subprocess.Popen([demo], cwd=work, env=environment,
                                       stdout=subprocess.DEVNULL, stderr=errors)
        window = wait_for("the main window", STEP_SECONDS, lambda: subprocess.run(
            ["xdotool", "search", "--name", TITLE], capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=True,
                       stderr=subprocess.DEVNULL)

        import pyatspi
        rate_pattern = re.compile(r"Readings per second: (\d+)$")

        def streaming():
            # Ctrl+Shift+S until the window is there: a key sent before the
            # main window took the keyboard goes nowhere.
            rate = figure(pyatspi, "Readings per second")
            if rate is None:
                subprocess.run(["xdotool", "key", "ctrl+shift+s"], check=True)
                return None
            match = rate_pattern.match(rate)
            return rate if match and int(match.group(1)) > 0 else None

        say(f'while the cushion streams: "{wait_for("a readings-per-second figure above 0", STEP_SECONDS, streaming)}"')

        def disconnect_button():
            for node in accessible_tree(pyatspi, "zelto-demo"):
                if node.getRoleName() == "push button" and node.name == "Disconnect":
                    return node
            return None

        button = wait_for("the Disconnect button", STEP_SECONDS, disconnect_button)
        button.queryAction().doAction(0)
        quiet_pattern = re.compile(r"No reading for \d+ s$")

        def quiet():
            text = figure(pyatspi, "Time since the last reading")
            return text if text and quiet_pattern.match(text) else None

        say(f'after Disconnect: "{wait_for("No reading for N s", STEP_SECONDS, quiet)}"')

        program.send_signal(signal.SIGINT)
        status = program.wait(STEP_SECONDS)
        program = None
        if status != 0:
            with open(os.path.join(work, "demo.err"), encoding="utf-8", errors="replace") as errors:
                raise AssertionError(f"the demo ended with status {status}:\n{errors.read()}")
        say("passed")
        return 0
    except (AssertionError, RuntimeError, subprocess.SubprocessError) as failure:
        say(f"FAILED: {failure}")
        return 1
    finally:
        if program is not None:
            program.kill()
            program.wait()
        for process in (manager, server):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
