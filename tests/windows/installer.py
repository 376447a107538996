#!/usr/bin/env python3
"""The Windows installer under Wine, as a research assistant uses it.

In a fresh Wine prefix: a silent install with a broken study file stops
with the mistake and installs nothing; `setup.exe /S /STUDY=FILE` installs
per user (the programs under AppData\\Local\\Programs\\ZELTO, the Start menu
entry, the login start, the uninstall entry; nothing under Program Files or
HKLM\\Software) and puts the study file into Documents\\ZELTO. The installed
program, started as the login start starts it, records a pseudo-terminal
cushion into Documents\\ZELTO\\DATA and ends with status 0 when its window
is closed. zelto-report.exe answers --help, zelto-autostart.exe turns the
login start off and on. The silent uninstall removes the programs, the entry
and the login start and leaves Documents\\ZELTO as it was, byte for byte.

Usage: installer.py SETUP WINDOW_DRIVER WORK_FOLDER
WINEPREFIX must name a fresh prefix whose graphics driver is "null".
"""

import hashlib
import os
import re
import shlex
import sys
import time

from wineprogram import (Cushion, connect_windows, drive, list_as_com_port, recording,
                         row_fields, run_windows, start_windows_program, status_at_end,
                         wait_for_rows, TITLE)
import wineprogram

setup, wineprogram.driver, work = sys.argv[1:4]
prefix = os.environ["WINEPREFIX"]
user = os.environ.get("USER") or "root"
profile = os.path.join(prefix, "drive_c", "users", user)
installed = os.path.join(profile, "AppData", "Local", "Programs", "ZELTO")
start_menu_entry = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows",
                                "Start Menu", "Programs", "ZELTO Research Tool.lnk")
documents = os.path.join(profile, "Documents", "ZELTO")
run_key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
uninstall_key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZELTO"
report = wineprogram.Report("installer")
fail, say, failures = report.fail, report.say, report.failures


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def registry_value(key, name):
    """The value's data as `reg query` shows it, or None."""
    status, output = run_windows(["reg", "query", key, "/v", name])
    if status != 0:
        return None
    for line in output.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[0] == name.split()[0] and "REG_" in line:
            return line.split("REG_SZ", 1)[1].strip() if "REG_SZ" in line else parts[2]
    return None


def machine_state():
    """What an install must not change: Program Files and HKLM\\Software."""
    files = []
    for folder in ("Program Files", "Program Files (x86)"):
        root = os.path.join(prefix, "drive_c", folder)
        for base, _, names in os.walk(root):
            files += [os.path.relpath(os.path.join(base, n), root) for n in names]
    export = os.path.join(work, "hklm-software.reg")
    if os.path.exists(export):
        os.remove(export)
    run_windows(["reg", "export", r"HKLM\Software", windows_path(export), "/y"])
    with open(export, "rb") as f:
        registry = f.read().decode("utf-16", "replace")
    return sorted(files), registry


def wait_for_process(text, seconds, gone=False):
    """Whether a zelto.exe whose command line holds `text` runs (with `gone`:
    no longer runs) within `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        running = False
        for pid in os.listdir("/proc"):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    command = f.read().replace(b"\0", b" ")
            except OSError:
                continue
            if b"zelto.exe" in command and text.encode() in command:
                running = True
        if running != gone:
            return True
        time.sleep(0.5)
    return False


def tree_digest(folder):
    """Every file below `folder` with the SHA-256 of its bytes."""
    result = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                result[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return result


def main():
    os.makedirs(work, exist_ok=True)
    broken = os.path.join(work, "broken-study.json")
    with open(broken, "w") as f:
        f.write('{\n  "language": "xx"\n}\n')
    study = os.path.join(work, "study.json")
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "docs",
                           "study-example.json"), "rb") as f:
        study_bytes = f.read()
    with open(study, "wb") as f:
        f.write(study_bytes)

    say("a silent install with a broken study file")
    status, output = run_windows([setup, "/S", "/STUDY=" + windows_path(broken)])
    if status != 2 or not re.search(r"line 2, column \d+: the language \"xx\"", output):
        fail("a broken study file: status %d, %r" % (status, output))
    if os.path.exists(installed) or os.path.exists(start_menu_entry):
        fail("a broken study file left something installed")

    before = machine_state()
    say("a silent install with a study file")
    status, output = run_windows([setup, "/S", "/STUDY=" + windows_path(study)])
    if status != 0:
        fail("the silent install: status %d, %r" % (status, output))
    for name in ("zelto.exe", "zelto-report.exe", "zelto-autostart.exe", "Uninstall.exe",
                 "Qt6Core.dll", "platforms/qwindows.dll", "fonts/Roboto-Medium.ttf",
                 "licence.txt"):
        if not os.path.isfile(os.path.join(installed, name)):
            fail("not installed: %s" % name)
    if not os.path.isfile(start_menu_entry):
        fail("no Start menu entry %s" % start_menu_entry)
    else:
        # A shell link holds its target and arguments as UTF-16 text.
        with open(start_menu_entry, "rb") as f:
            link = f.read()
        for text in ("zelto.exe", "--start-in", "Documents\\ZELTO"):
            if text.encode("utf-16-le") not in link and text.encode() not in link:
                fail("the Start menu entry does not hold %r" % text)
    if machine_state() != before:
        fail("the install changed Program Files or HKLM\\Software")
    login = registry_value(run_key, "ZELTO Research Tool")
    if not login or "zelto.exe" not in login or "Documents\\ZELTO" not in login:
        fail("the login start is %r" % login)
    if registry_value(uninstall_key, "DisplayName") != "ZELTO Research Tool":
        fail("no uninstall entry under HKCU")
    if not os.path.isfile(os.path.join(documents, "study.json")):
        fail("the study file is not in Documents\\ZELTO")
    else:
        with open(os.path.join(documents, "study.json"), "rb") as f:
            if f.read() != study_bytes:
                fail("Documents\\ZELTO\\study.json is not the study file's bytes")

    status, output = run_windows([os.path.join(installed, "zelto-report.exe"), "--help"])
    if status != 0 or not output.startswith("Usage: zelto-report"):
        fail("zelto-report.exe --help: status %d, %r" % (status, output[:200]))

    if login:
        say("the next login starts the installed program")
        cushion = Cushion()
        # A new wineserver and wineboot: Wine's start of a session, which
        # runs the login start.
        list_as_com_port(cushion)
        if not wait_for_process("--start-in", 60):
            fail("the login start did not start the program")
        else:
            drive("wait", TITLE, "60")
            drive("close", TITLE)
            if not wait_for_process("--start-in", 60, gone=True):
                fail("the program started at login did not end when its window was closed")

        say("the installed program, started as the login start starts it, records a cushion")
        arguments = shlex.split(login.replace("\\", "/"))
        program = arguments[0].replace("/", "\\")
        extra = [a.replace("/", "\\") for a in arguments[1:]]
        logs = os.path.join(work, "program")
        zelto = start_windows_program(program, logs, *extra)
        connect_windows(logs, cushion)
        lines = [b"%d\r\n" % (300000 + i) for i in range(2000)]
        cushion.send(lines)
        data = wait_for_rows(documents, len(lines), 60)
        drive("close", TITLE)
        status = status_at_end(zelto)
        rows = row_fields(data or b"")
        if status != 0 or len(rows) != len(lines):
            with open(os.path.join(logs, "err.txt"), errors="replace") as f:
                errors = f.read()[-2000:]
            fail("the installed program: status %s, %d rows of %d in Documents\\ZELTO\\DATA;"
                 " its standard error: %r" % (status, len(rows), len(lines), errors))

    autostart = os.path.join(installed, "zelto-autostart.exe")
    status, output = run_windows([autostart, "disable"])
    if status != 0 or registry_value(run_key, "ZELTO Research Tool") is not None:
        fail("zelto-autostart disable: status %d, %r" % (status, output))
    status, output = run_windows([autostart, "enable"])
    if status != 0 or registry_value(run_key, "ZELTO Research Tool") != login:
        fail("zelto-autostart enable: status %d, %r" % (status, output))

    say("the silent uninstall")
    data_before = tree_digest(documents)
    status, output = run_windows([os.path.join(installed, "Uninstall.exe"), "/S"])
    # The uninstaller copies itself away and returns at once.
    deadline = time.time() + 60
    while time.time() < deadline and os.path.exists(installed):
        time.sleep(0.5)
    if os.path.exists(installed):
        fail("the uninstall left %s: %s" % (installed, os.listdir(installed)))
    if os.path.exists(start_menu_entry):
        fail("the uninstall left the Start menu entry")
    if registry_value(run_key, "ZELTO Research Tool") is not None:
        fail("the uninstall left the login start")
    if registry_value(uninstall_key, "DisplayName") is not None:
        fail("the uninstall left its entry")
    if tree_digest(documents) != data_before or not data_before:
        fail("the uninstall changed Documents\\ZELTO")


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a step that could not be carried out at all
        fail(str(error))
    if failures:
        sys.exit(1)
    say("passed")
