"""Working Windows programs under Wine from the Linux side, for the tests of
the Windows build (tests/windows/endtoend.py, scripts/check-package-windows):
a pseudo-terminal as the cushion, listed as a COM port of the Wine prefix;
the program's window worked with the window driver (zelto-windowdriver.exe)
as a participant works it; its recording read back.

WINEPREFIX must name a prefix whose graphics driver is "null".
"""

import os
import subprocess
import tempfile
import time
import tty

TITLE = "ZELTO - Research Tool"
# The main window's layout, in its client area: Connect, and the rows of
# "None" and the first port in the port list. An entry is as wide as its
# name, so each row is tried at a few places.
CONNECT = (90, 77)
ENTRY_PLACES = [(x, y) for y in (234, 204) for x in (90, 60, 120, 40, 140)]
COM_PORT = "COM9"


class Report:
    """What a test says, each line under the test's name, and the failures
    it collects; the test fails at its end when there are any."""

    def __init__(self, name):
        self.name = name
        self.failures = []

    def say(self, message):
        print(f"{self.name}: {message}", flush=True)

    def fail(self, message):
        self.failures.append(message)
        print(f"{self.name}: FAILED: {message}", flush=True)


# The window driver, zelto-windowdriver.exe; set by the test that uses this.
driver = None


def run_windows(args, timeout=60):
    """A Windows program to its end; its output goes to a file, never to a
    pipe, which the wineserver it may start would hold open."""
    with tempfile.TemporaryFile() as out:
        status = subprocess.run(["wine"] + args, stdout=out, stderr=subprocess.STDOUT,
                                timeout=timeout).returncode
        out.seek(0)
        return status, out.read().decode("utf-8", "replace")


def drive(*args):
    status, output = run_windows([driver] + list(args))
    if status != 0:
        raise RuntimeError("window driver %s: %s" % (" ".join(args), output.strip()))


class Cushion:
    """A pseudo-terminal: the program opens its slave side as the port."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.sent_at = []  # (time sent, lines in that write)

    def send(self, lines, per_write=20, pause=0.01):
        for i in range(0, len(lines), per_write):
            chunk = lines[i:i + per_write]
            data = b"".join(chunk)
            while data:
                data = data[os.write(self.master, data):]
            self.sent_at.append((time.time(), len(chunk)))
            time.sleep(pause)


def recording(folder):
    data_folder = os.path.join(folder, "DATA")
    files = sorted(f for f in os.listdir(data_folder) if f.endswith("_recording.csv")) \
        if os.path.isdir(data_folder) else []
    if len(files) != 1:
        return None
    with open(os.path.join(data_folder, files[0]), "rb") as f:
        return f.read()


def wait_for_rows(folder, count, seconds=120):
    deadline = time.time() + seconds
    while time.time() < deadline:
        data = recording(folder)
        if data is not None and data.count(b"\r\n") >= count:
            return data
        time.sleep(0.2)
    return recording(folder)


def choose_entry(output_file, name, click, key):
    """Clicks an entry of the port list, so the list has the keyboard, then
    goes through it with the arrow keys until the program says it chose
    `name` (each choice prints the entry's name)."""
    def output():
        with open(output_file, encoding="utf-8", errors="replace") as f:
            return f.read().split("\n")

    for place in ENTRY_PLACES:
        before = len(output())
        click(*place)
        time.sleep(0.4)
        if any(line.startswith("You toggled number") for line in output()[before - 1:]):
            break
    else:
        return False
    for direction in ["down"] * 12 + ["up"] * 24:
        if name in [line.strip() for line in output()[-3:]]:
            return True
        key(direction)
        time.sleep(0.3)
    return False


def status_at_end(process, seconds=60):
    """The exit status, or None when the process had to be killed."""
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        return None


def start_windows_program(program, folder, *extra):
    """Starts `program` with its working folder `folder`; its standard output
    and error go to out.txt and err.txt there."""
    os.makedirs(folder, exist_ok=True)
    out = open(os.path.join(folder, "out.txt"), "w")
    err = open(os.path.join(folder, "err.txt"), "w")
    return subprocess.Popen(["wine", program] + list(extra), cwd=folder, stdout=out, stderr=err)


def opened_elsewhere(path):
    """Whether a process other than this one has `path` open."""
    own = str(os.getpid())
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or pid == own:
            continue
        try:
            fds = os.listdir("/proc/%s/fd" % pid)
        except OSError:
            continue
        for fd in fds:
            try:
                if os.readlink("/proc/%s/fd/%s" % (pid, fd)) == path:
                    return True
            except OSError:
                pass
    return False


def connect_windows(output_folder, cushion):
    """Picks COM_PORT in the program's port list, presses Connect and waits
    until the program has the cushion's port open; `output_folder` holds the
    program's out.txt."""
    drive("wait", TITLE, "60")
    if not choose_entry(os.path.join(output_folder, "out.txt"), COM_PORT,
                        lambda x, y: drive("click", TITLE, str(x), str(y)),
                        lambda direction: drive("key", TITLE, direction)):
        raise RuntimeError("%s is not in the port list" % COM_PORT)
    drive("click", TITLE, str(CONNECT[0]), str(CONNECT[1]))
    # A loaded machine may take seconds to open the port; what is sent
    # before the open is set up is cleared with the driver's buffer.
    deadline = time.time() + 60
    while not opened_elsewhere(cushion.path):
        if time.time() > deadline:
            raise RuntimeError("the program did not open %s" % COM_PORT)
        time.sleep(0.1)
    # The set-up after the open, and the port's silence watch: 50 ms.
    time.sleep(1.5)


def list_as_com_port(cushion):
    run_windows(["reg", "add", r"HKLM\Software\Wine\Ports", "/v", COM_PORT, "/d", cushion.path,
                 "/f"])
    # The ports are read when the wineserver starts. One is started here,
    # with outputs of its own: one started by the program would write its
    # state dump into the program's standard error when it ends.
    subprocess.run(["wineserver", "-k"])
    subprocess.run(["wineserver", "-w"])
    subprocess.run(["wineserver", "-p"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run_windows(["wineboot"])


def row_fields(data):
    rows = data.split(b"\r\n")
    if rows and rows[-1] == b"":
        rows.pop()
    return [row.split(b",") for row in rows]
