"""How the desktop reaches Zelvo: the command line, a second start while one
runs, and links opened with xdg-open after an install."""

import os
import re
import shutil
import subprocess
import sys
import time

from . import site
from .driver import check, showing, text_of, wait_for
from .scenarios import caption, expect_arrangement

APP_ID = "org.zelvo.Zelvo"


def address_text(z, box_id):
    return text_of(z.address_entry(box_id))


def run_to_end(ctx, args, env=None, timeout=10):
    """Runs the program to its end; returns (status, stdout, stderr)."""
    full_env = ctx.new_profile().env()
    full_env.update(env or {})
    result = subprocess.run([ctx.program] + args, env=full_env, capture_output=True, timeout=timeout,
                            stdin=subprocess.DEVNULL, check=False)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def program_output(ctx):
    with open(os.path.join(ctx.workdir, "program-output.txt"), encoding="utf-8", errors="replace") as f:
        return f.read()


def wm_class_of(pid):
    """WM_CLASS of the top-level windows of a process, read from the X server."""
    listing = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], capture_output=True, text=True,
                             timeout=5, check=False).stdout
    classes = []
    for window in re.findall(r"0x[0-9a-f]+", listing):
        props = subprocess.run(["xprop", "-id", window, "_NET_WM_PID", "WM_CLASS"], capture_output=True,
                               text=True, timeout=5, check=False).stdout
        if re.search(rf"_NET_WM_PID\(CARDINAL\) = {pid}\b", props):
            found = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', props)
            if found:
                classes.append(found.groups())
    return classes


def terminal_options(ctx):
    # No display: these must not need one, and must not open a window.
    no_display = {"DISPLAY": "", "WAYLAND_DISPLAY": ""}
    status, out, err = run_to_end(ctx, ["--version"], no_display)
    check(status == 0 and re.fullmatch(r"Zelvo \d+\.\d+\.\d+\n", out), f"--version: {status} {out!r} {err!r}")
    status, out, err = run_to_end(ctx, ["--help"], no_display)
    check(status == 0 and out.startswith("Usage:") and "--version" in out, f"--help: {status} {out!r} {err!r}")
    status, out, err = run_to_end(ctx, ["--frobnicate", f"{site.BASE}/first.htm"], no_display)
    check(status == 2 and "unknown option --frobnicate" in err and out == "", f"bad option: {status} {err!r}")


def start_with_one_address(ctx):
    address = f"{site.BASE}/first.htm"
    z = ctx.launch(args=[address])
    wait_for("the start-up splash", lambda: ctx.seen_window(z, "frmSplash"), 20)
    window = z.main_window()
    wait_for("the first page's caption", lambda: window.name == caption("First Local Page"), 20)
    check(address_text(z, "Add1") == address, f"Add1 shows {address_text(z, 'Add1')!r}")
    expect_arrangement(z, "top", "Split", None)
    # The bottom pane still goes home.
    wait_for("the bottom pane's home page", lambda: address_text(z, "Add2") == f"{site.BASE}/home.htm")
    # The desktop matches the window to its launcher by this class.
    classes = wm_class_of(z.process.pid)
    check(classes and all(c[1] == APP_ID for c in classes), f"WM_CLASS of the windows: {classes}")
    # What Zelvo switches off in the toolkit for its own start stays out of the
    # programs it starts (here the page's web process).
    pages = [pid for pid, name in children_of(z.process.pid) if name.startswith("WebKitWebProc")]
    check(pages, "no web process under Zelvo")
    for pid in pages:
        with open(f"/proc/{pid}/environ", "rb") as f:
            names = [entry.split(b"=", 1)[0] for entry in f.read().split(b"\0")]
        check(b"GDK_GL" not in names, f"web process {pid} inherited GDK_GL")


def start_with_three_addresses(ctx):
    first, second, third = (f"{site.BASE}/{name}" for name in ("first.htm", "second.htm", "third.htm"))
    z = ctx.launch(args=[first, second, third])
    window = z.main_window()
    expect_arrangement(z, "both", "Merge", "Merge")
    wait_for("the top pane's address", lambda: address_text(z, "Add1") == first, 20)
    wait_for("the bottom pane's address", lambda: address_text(z, "Add2") == second, 20)
    wait_for("the first page's caption", lambda: window.name == caption("First Local Page"), 20)
    wait_for("the second page to be fetched", lambda: ctx.site.requested("/second.htm"), 20)
    check(not ctx.site.requested("/third.htm"), "the third address was opened")
    notices = [line for line in program_output(ctx).splitlines() if "third.htm" in line]
    check(len(notices) == 1 and "ignoring" in notices[0], f"notices about the third address: {notices}")


def second_start_hands_over(ctx):
    profile = ctx.new_profile()
    first = ctx.launch(profile)
    window = first.main_window()
    wait_for("the home page's caption", lambda: window.name == caption("Zelvo Home"), 20)

    address = f"{site.BASE}/second.htm"
    started_at = time.monotonic()
    second = ctx.launch(profile, args=[address])
    second.process.wait(10)
    check(second.process.returncode == 0, f"the second start ended with {second.process.returncode}")
    check(time.monotonic() - started_at < 5, "the second start took 5 s or more")
    wait_for("the handed-over page's caption", lambda: window.name == caption("Second Local Page"), 20)
    check(address_text(first, "Add1") == address, f"Add1 shows {address_text(first, 'Add1')!r}")
    check(not ctx.ever_seen(second, "frmSplash"), "the second start showed a splash")

    # Two addresses show both panes; a plain start only brings the window up.
    third = ctx.launch(profile, args=[f"{site.BASE}/first.htm", "two words"])
    third.process.wait(10)
    check(third.process.returncode == 0, f"the third start ended with {third.process.returncode}")
    expect_arrangement(first, "both", "Merge", "Merge")
    wait_for("the top pane's page", lambda: window.name == caption("First Local Page"), 20)
    wait_for("the words to be searched for in the bottom pane",
             lambda: ctx.site.requested("/search?hl=en&q=two%20words"), 20)
    plain = ctx.launch(profile)
    plain.process.wait(10)
    check(plain.process.returncode == 0, f"a plain second start ended with {plain.process.returncode}")
    check(first.running(), "the first Zelvo ended")
    check(showing(first.find("frmZelvo")), "the main window is gone")


def second_start_during_the_start_up_splash(ctx):
    profile = ctx.new_profile()
    first = ctx.launch(profile)
    wait_for("the start-up splash", lambda: ctx.seen_window(first, "frmSplash"), 20)
    address = f"{site.BASE}/second.htm"
    second = ctx.launch(profile, args=[address])
    second.process.wait(10)
    check(second.process.returncode == 0, f"the second start ended with {second.process.returncode}")
    # The address waits for the load sequence, then replaces the home page.
    window = first.main_window()
    wait_for("the handed-over page's caption", lambda: window.name == caption("Second Local Page"), 30)
    check(address_text(first, "Add1") == address, f"Add1 shows {address_text(first, 'Add1')!r}")


def words_typed_are_searched(ctx):
    z = ctx.launch()
    window = z.main_window()
    wait_for("the home page's caption", lambda: window.name == caption("Zelvo Home"), 20)
    for typed, path in (("hello world", "/search?hl=en&q=hello%20world"),
                        ("turtle", "/search?hl=en&q=turtle"),
                        ("C++ & more", "/search?hl=en&q=C%2B%2B%20%26%20more")):
        since = ctx.now()
        z.type_address("Add1", typed)
        wait_for(f"a search for {typed!r}", lambda: ctx.site.requested(path, since), 15)
    # An address without a scheme is still completed, not searched for.
    since = ctx.now()
    z.type_address("Add1", f"127.0.0.1:{site.PORT}/first.htm")
    wait_for("the first page's caption", lambda: window.name == caption("First Local Page"), 15)
    check(not ctx.site.requested("/search", since), "an address was searched for")


def start_while_the_exit_splash_shows(ctx):
    profile = ctx.new_profile()
    first = ctx.launch(profile)
    window = first.main_window()
    wait_for("the home page's caption", lambda: window.name == caption("Zelvo Home"), 20)
    first.close_main_window()
    wait_for("the exit splash", lambda: ctx.seen_window(first, "splash"), 5)
    address = f"{site.BASE}/first.htm"
    second = ctx.launch(profile, args=[address])
    first.wait_exit(8)
    check(first.process.returncode == 0, f"the first Zelvo ended with {first.process.returncode}")
    # The second start waited, then started as always, with its address.
    second_window = second.main_window(30)
    check(ctx.seen_window(second, "frmSplash"), "the second start showed no start-up splash")
    wait_for("the first page's caption", lambda: second_window.name == caption("First Local Page"), 20)


def start_when_the_running_one_leaves_the_bus(ctx):
    profile = ctx.new_profile()
    stand_in = os.path.join(os.path.dirname(os.path.abspath(__file__)), "leaving_primary.py")
    leaving = subprocess.Popen([sys.executable, stand_in], env=profile.env(), stdout=subprocess.PIPE,
                               stdin=subprocess.DEVNULL)
    try:
        check(leaving.stdout.readline().strip() == b"ready", "the stand-in for a running Zelvo did not start")
        z = ctx.launch(profile, args=[f"{site.BASE}/first.htm"])
        # The hand-over failed, so this start tried again and now runs on its own.
        window = z.main_window(30)
        wait_for("the first page's caption", lambda: window.name == caption("First Local Page"), 20)
        leaving.wait(10)
    finally:
        if leaving.poll() is None:
            leaving.kill()
        leaving.wait(5)


def without_a_session_bus(ctx):
    z = ctx.launch(env={"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/zelvo-no-bus"})
    wait_for("the notice about the missing bus", lambda: "no session bus" in program_output(ctx), 15)
    time.sleep(2)
    check(z.running(), f"Zelvo without a bus ended with {z.process.returncode}")


def xdg_open_after_install(ctx):
    check(ctx.build_dir, "no --build-dir given")
    prefix = os.path.join(ctx.workdir, "prefix")
    subprocess.run(["cmake", "--install", ctx.build_dir, "--prefix", prefix], check=True, timeout=60,
                   stdout=subprocess.DEVNULL)
    # The installed launcher runs the build whose outside sites are all this
    # test's loopback site, so no test reaches beyond 127.0.0.1.
    shutil.copy(ctx.program, os.path.join(prefix, "bin", "zelvo"))
    profile = ctx.new_profile()
    env = profile.env()
    for var in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION", "BROWSER"):
        env.pop(var, None)
    env["PATH"] = os.path.join(prefix, "bin") + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    env["XDG_DATA_DIRS"] = os.path.join(prefix, "share") + os.pathsep + "/usr/share"
    subprocess.run(["xdg-mime", "default", f"{APP_ID}.desktop", "x-scheme-handler/https"], env=env, check=True,
                   timeout=20)
    subprocess.run(["xdg-mime", "default", f"{APP_ID}.desktop", "x-scheme-handler/http"], env=env, check=True,
                   timeout=20)
    query = subprocess.run(["xdg-mime", "query", "default", "x-scheme-handler/http"], env=env, capture_output=True,
                           text=True, timeout=20, check=False).stdout.strip()
    check(query == f"{APP_ID}.desktop", f"xdg-mime's default for http is {query!r}")

    log = open(os.path.join(ctx.workdir, "program-output.txt"), "ab")
    opener = subprocess.Popen(["xdg-open", f"{site.BASE}/first.htm"], env=env, stdout=log, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL)
    try:
        window = wait_for("Zelvo started by xdg-open", lambda: find_started(ctx, profile), 30)
        z = window[0]
        wait_for("the first page's caption", lambda: window[1].name == caption("First Local Page"), 30)
        # A second link goes to the running Zelvo.
        second = subprocess.run(["xdg-open", f"{site.BASE}/second.htm"], env=env, stdout=log,
                                stderr=subprocess.STDOUT, timeout=20, check=False)
        check(second.returncode == 0, f"the second xdg-open ended with {second.returncode}")
        wait_for("the second page's caption", lambda: window[1].name == caption("Second Local Page"), 20)
        check(z.running(), "the running Zelvo ended")
    finally:
        log.close()
        for p in zelvo_processes(prefix):
            p.terminate()
        try:
            opener.wait(10)
        except subprocess.TimeoutExpired:
            opener.kill()


def children_of(pid):
    """(pid, name) of every process started by `pid`, directly or not."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            parents[int(entry)] = (int(stat[stat.rindex(")") + 2:].split()[1]), name)
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        for child, (ppid, name) in parents.items():
            if ppid == parent:
                found.append((child, name))
                frontier.append(child)
    return found


def zelvo_processes(prefix):
    """The processes running the installed program, as psutil-free handles."""
    program = os.path.realpath(os.path.join(prefix, "bin", "zelvo"))

    class Handle:
        def __init__(self, pid):
            self.pid = pid

        def terminate(self):
            try:
                os.kill(self.pid, 15)
            except ProcessLookupError:
                pass

    handles = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.path.realpath(f"/proc/{entry}/exe") == program:
                    handles.append(Handle(int(entry)))
            except OSError:
                continue
    return handles


def find_started(ctx, profile):
    """The Zelvo that xdg-open started, with its main window, once it shows."""
    from .driver import Zelvo
    prefix_program = None
    for p in zelvo_processes(os.path.join(ctx.workdir, "prefix")):
        prefix_program = p
    if prefix_program is None:
        return None
    z = Zelvo(ctx.program, profile, os.devnull)
    z.process = _Attached(prefix_program.pid)
    try:
        return z, z.main_window(1)
    except AssertionError:
        return None


class _Attached:
    """A process this test did not start itself, as far as driver.Zelvo needs it."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        return None if os.path.exists(f"/proc/{self.pid}") else 0


SCENARIOS = [
    terminal_options,
    start_with_one_address,
    start_with_three_addresses,
    second_start_hands_over,
    second_start_during_the_start_up_splash,
    words_typed_are_searched,
    start_while_the_exit_splash_shows,
    start_when_the_running_one_leaves_the_bus,
    without_a_session_bus,
    xdg_open_after_install,
]
