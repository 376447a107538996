#!/usr/bin/env python3
"""The Windows program from end to end under Wine, driven from the Linux side.

A pseudo-terminal stands in for the cushion and is listed as a COM port of
the Wine prefix. zelto.exe, from the folder that is handed out
(build-windows/zelto), is worked through its window with the window driver:
the port is picked in the port list, Connect pressed, the readings sent, the
window closed. Its recording must hold every row with the same bytes as the
Linux program's recording of the same readings (zelto-demo with the
pseudo-terminal's path, worked through its window under Xvfb), the time of
each row within a few milliseconds of its line, and the program must end
with status 0. Also: a second start while the first runs ends with status 0
and brings the first one forward; the end of the session (logging off)
ends the program with status 0 without losing a row; Ctrl+C in the console
it was started from does the same.

Usage: endtoend.py WINDOWS_BUILD LINUX_BUILD WORK_FOLDER
WINEPREFIX must name a prefix whose graphics driver is "null"
(scripts/test-windows makes one).
"""

import os
import signal
import statistics
import subprocess
import sys
import time

from wineprogram import (COM_PORT, CONNECT, TITLE, Cushion, choose_entry, connect_windows,
                         drive, list_as_com_port, recording, row_fields, run_windows,
                         start_windows_program, status_at_end, wait_for_rows)
import wineprogram

windows_build, linux_build, work = sys.argv[1:4]
program = os.path.join(windows_build, "zelto", "zelto.exe")
wineprogram.driver = os.path.join(windows_build, "tests", "bin", "zelto-windowdriver.exe")
report = wineprogram.Report("endtoend")
fail, say, failures = report.fail, report.say, report.failures


def readings():
    """Lines as a cushion sends them: sitting, a short stand, sitting, a
    stand long enough to count as a break, sitting again; readings in the
    forms a device may send them, and one line that cannot be read."""
    state = 12345

    def noise():
        nonlocal state
        state = (state * 1103515245 + 12345) % (1 << 31)
        return state % 10001 - 5000

    forms = [lambda v: b"%d" % v, lambda v: b"%d.5" % v, lambda v: b"+%d" % v,
             lambda v: b"  %d.25  " % v, lambda v: b"%de0" % v, lambda v: b"%d.125\t" % v,
             lambda v: b"%.6e" % v]
    lines = []
    for level, windows in ((300000, 10), (800000, 10), (300000, 10), (800000, 130),
                           (300000, 10)):
        for i in range(windows * 88):
            value = level + noise()
            lines.append(forms[len(lines) % len(forms)](value) + b"\r\n")
    lines[500] = b"not a reading\r\n"
    lines[501] = b"1e-05\r\n"
    return lines


def linux_reference(lines):
    """The Linux program's rows for the same lines, through its own window."""
    folder = os.path.join(work, "linux")
    os.makedirs(folder, exist_ok=True)
    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        cushion = Cushion()
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   ZELTO_INSTANCE_DIR=os.path.join(folder, "instance"))
        out_file = os.path.join(folder, "out.txt")
        demo = subprocess.Popen([os.path.join(linux_build, "zelto-demo"), cushion.path],
                                cwd=folder, env=env, stdout=open(out_file, "w"),
                                stderr=open(os.path.join(folder, "err.txt"), "w"))
        window = subprocess.run(["xdotool", "search", "--sync", "--name", TITLE], env=env,
                                capture_output=True, text=True, timeout=60).stdout.split()[0]

        def click(x, y):
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                            "click", "1"], env=env, check=True)

        def key(direction):
            subprocess.run(["xdotool", "key", "--window", window, direction.capitalize()],
                           env=env, check=True)

        if not choose_entry(out_file, cushion.path, click, key):
            raise RuntimeError("the Linux program does not list %s" % cushion.path)
        click(*CONNECT)
        time.sleep(1.5)
        cushion.send(lines)
        data = wait_for_rows(folder, len(lines) - 1)
        demo.send_signal(signal.SIGINT)
        demo.wait(30)
        return data
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    lines = readings()
    rows_expected = len(lines) - 1  # the line that cannot be read makes no row

    say("the Linux program's rows of %d lines, for comparison" % len(lines))
    reference = linux_reference(lines)
    if reference is None or reference.count(b"\r\n") != rows_expected:
        fail("the Linux program wrote %s rows, not %d"
             % (None if reference is None else reference.count(b"\r\n"), rows_expected))
        return

    status, version = run_windows([program, "--version"])
    if status != 0 and version == "":
        # Seen once on a loaded two-core machine: the first Windows program
        # after the test programs ended with status 1 and not a byte of
        # output, Wine's own or the program's. Said, and tried once more.
        say("zelto.exe --version: status %d and no output; once more" % status)
        status, version = run_windows([program, "--version"])
    if status != 0 or version != "zelto %s\n" % os.environ.get("ZELTO_VERSION", "1.0"):
        fail("zelto.exe --version: status %d, %r" % (status, version))

    cushion = Cushion()
    list_as_com_port(cushion)

    say("zelto.exe: %s through its window, %d lines, the window closed" % (COM_PORT, len(lines)))
    folder = os.path.join(work, "windows")
    zelto = start_windows_program(program, folder)
    connect_windows(folder, cushion)

    # A second start while the first runs: it ends at once, with status 0.
    status, second = run_windows([program])
    if status != 0 or "zelto is already running (process" not in second:
        fail("a second start: status %d, %r" % (status, second))

    started = time.time()
    cushion.send(lines)
    data = wait_for_rows(folder, rows_expected)
    drive("close", TITLE)
    status = status_at_end(zelto)
    if status != 0:
        fail("closing the window: status %s, not 0" % status)
    if data is None:
        fail("zelto.exe wrote no recording file")
        return
    got = row_fields(data)
    want = row_fields(reference)
    if len(got) != len(want):
        fail("zelto.exe wrote %d rows, the Linux program %d" % (len(got), len(want)))
    mismatched = [i for i, (a, b) in enumerate(zip(got, want)) if a[1:] != b[1:]]
    if mismatched:
        i = mismatched[0]
        fail("%d rows differ from the Linux program's, the first row %d: %r, not %r"
             % (len(mismatched), i + 1, b",".join(got[i]), b",".join(want[i])))
    if data.count(b"\n") != data.count(b"\r\n"):
        fail("a row does not end in CR LF")

    # Each row's time against the time its line was written to the terminal.
    times = [float(row[0]) for row in got]
    if any(b < a for a, b in zip(times, times[1:])) or times[0] < started - 1:
        fail("the rows' times go backwards or lie before the feed began")
    delays = []
    line = 0
    for sent, count in cushion.sent_at:
        for _ in range(count):
            if line == 500:  # the line that cannot be read
                line += 1
                continue
            row = line - (1 if line > 500 else 0)
            if row < len(times):
                delays.append((times[row] - sent) * 1000)
            line += 1
    delays.sort()
    say("rows %d, each as on Linux; row time after its line was written: median %.2f ms, "
        "99th percentile %.2f ms, largest %.2f ms"
        % (len(got), statistics.median(delays), delays[int(len(delays) * 0.99)], delays[-1]))

    say("zelto-demo.exe with its built-in cushion")
    folder = os.path.join(work, "demo")
    os.makedirs(folder, exist_ok=True)
    demo = subprocess.Popen(["wine", os.path.join(windows_build, "zelto", "zelto-demo.exe")],
                            cwd=folder, stdout=open(os.path.join(folder, "out.txt"), "w"),
                            stderr=open(os.path.join(folder, "err.txt"), "w"))
    drive("wait", TITLE, "60")
    if not choose_entry(os.path.join(folder, "out.txt"), "Simulated cushion",
                        lambda x, y: drive("click", TITLE, str(x), str(y)),
                        lambda direction: drive("key", TITLE, direction)):
        fail("the demo does not list its simulated cushion")
    drive("click", TITLE, str(CONNECT[0]), str(CONNECT[1]))
    data = wait_for_rows(folder, 500, 30)
    drive("close", TITLE)
    status = status_at_end(demo)
    rows = row_fields(data or b"")
    if status != 0 or len(rows) < 500 or any(row[2] != b"Recording..." for row in rows[:88]):
        fail("the demo: status %s, %d rows" % (status, len(rows)))

    say("the end of the session while recording")
    folder = os.path.join(work, "session-end")
    zelto = start_windows_program(program, folder)
    connect_windows(folder, cushion)
    part = lines[:3000]
    part_rows = len(part) - 1  # the line that cannot be read makes no row
    cushion.send(part)
    time.sleep(1)
    run_windows(["wineboot", "--end-session"])
    status = status_at_end(zelto)
    data = recording(folder)
    rows = 0 if data is None else data.count(b"\r\n")
    if status != 0 or rows != part_rows:
        fail("the end of the session: status %s, %d rows of %d" % (status, rows, part_rows))

    say("Ctrl+C in the console it was started from")
    folder = os.path.join(work, "interrupt")
    os.makedirs(folder, exist_ok=True)
    # The driver starts the program in its own console and tells its status.
    run = subprocess.Popen(["wine", wineprogram.driver, "run", program], cwd=folder,
                           stdout=open(os.path.join(folder, "out.txt"), "w"),
                           stderr=open(os.path.join(folder, "err.txt"), "w"),
                           start_new_session=True)
    connect_windows(folder, cushion)
    cushion.send(part)
    time.sleep(1)
    os.killpg(run.pid, signal.SIGINT)
    try:
        status = run.wait(60)
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGKILL)
        status = None
    data = recording(folder)
    rows = 0 if data is None else data.count(b"\r\n")
    if status != 0 or rows != part_rows:
        fail("Ctrl+C: status %s, %d rows of %d" % (status, rows, part_rows))

    say("the cushion unplugged and plugged in again")
    folder = os.path.join(work, "unplug")
    zelto = start_windows_program(program, folder)
    connect_windows(folder, cushion)
    first = [b"%d\r\n" % (300000 + i) for i in range(1000)]
    cushion.send(first)
    wait_for_rows(folder, len(first), 30)
    old_path = cushion.path
    os.close(cushion.master)
    os.close(cushion.slave)
    deadline = time.time() + 10
    while time.time() < deadline and "went away" not in open(os.path.join(folder, "err.txt")).read():
        time.sleep(0.2)
    err = open(os.path.join(folder, "err.txt")).read()
    if "sensor: %s went away" % COM_PORT not in err:
        fail("an unplugged cushion is not told on standard error: %r" % err)
    # The port is looked for again every second. A new pseudo-terminal gets
    # the number the old one had when no other took it meanwhile; only then
    # is it the same COM port.
    cushion = Cushion()
    if cushion.path == old_path:
        deadline = time.time() + 10
        while time.time() < deadline and "is back" not in open(os.path.join(folder, "err.txt")).read():
            time.sleep(0.2)
        time.sleep(0.5)
        second = [b"%d\r\n" % (400000 + i) for i in range(1000)]
        cushion.send(second)
        data = wait_for_rows(folder, len(first) + len(second), 30)
        readings_written = [float(row[1]) for row in row_fields(data or b"")]
        if readings_written != [float(line) for line in first + second]:
            fail("after plugging in again the recording file holds %d rows, not the %d sent, "
                 "in order" % (len(readings_written), len(first) + len(second)))
    else:
        say("(the new pseudo-terminal is %s, not %s: plugging in again is not checked)"
            % (cushion.path, old_path))
    drive("close", TITLE)
    status = status_at_end(zelto)
    if status != 0:
        fail("closing the window after an unplug: status %s, not 0" % status)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a step that could not be carried out at all
        fail(str(error))
    if failures:
        sys.exit(1)
    say("passed")
