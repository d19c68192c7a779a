#!/usr/bin/env python3
"""Zelvo against a peer browser (Debian's surf), whole program, by hand.

    python3 bench/peers/compare.py --zelvo build/zelvo [--runs 5] [--quick]
                                   [--heavy] [--full-data] [--both-panes] [--idle 60]

Each run starts one browser on a fresh profile in a private X display, serves
it a ~50 KB page from 127.0.0.1 (--heavy: a page of a few MB with photos and a
script), and measures the time from launch until the page's last element (a
beacon image) is requested, until the page has drawn a frame while visible (a
second beacon, "on screen"), the memory (PSS) of the browser's whole process
tree, and its CPU use while idle. --full-data adds a Zelvo run per pair whose
profile holds full data files. Zelvo shows its top pane and loads its hidden
bottom pane only when shown; --both-panes starts it with the page's address
twice, so both panes show it. --services-delay S measures the end-to-end build
(tests/zelvo-e2e, every outside address on 127.0.0.1) with the maker's site, the
news and the photo of the day served from the end-to-end site, each answer S
seconds after its request, as over a real network; without it those services
cannot be reached at all. See docs/PERFORMANCE.md for what the numbers mean and
the goals they are held to.
"""

import argparse
import datetime
import json
import os
import platform
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import procs  # noqa: E402
from server import PageServer  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "e2e"))

# Zelvo's settings file, $XDG_CONFIG_HOME/zelvo/settings, holds key=value lines.
ZELVO_SETTINGS_DIR = "zelvo"
ZELVO_SETTINGS_FILE = "settings"
ZELVO_HOME_PAGE_KEY = "home_page"

# Zelvo's data files, in $XDG_DATA_HOME/zelvo: lines end in CR LF.
ZELVO_DATA_DIR = "zelvo"

# Goals (docs/PERFORMANCE.md).
GOAL_PSS_RATIO = 1.3
GOAL_IDLE_PERCENT = 0.20
GOAL_FULL_DATA_EXTRA_S = 0.05

NETNS_MARK = "ZELVO_BENCH_NETNS"


def log(msg):
    print(msg, flush=True)


# --- keeping every browser on loopback -------------------------------------

def enter_private_network(argv):
    """Reruns the harness in a network namespace of its own, where the only
    interface is loopback, so neither browser can reach another address."""
    if os.environ.get(NETNS_MARK) == "1":
        bring_loopback_up()
        return
    unshare = ["unshare", "--net"] + ([] if os.geteuid() == 0 else ["--map-root-user"])
    if shutil.which("unshare") is None or subprocess.call(
            unshare + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) != 0:
        sys.exit("compare.py: cannot make a private network namespace (unshare --net); "
                 "rerun with --no-netns only on a machine without outside network")
    env = dict(os.environ, **{NETNS_MARK: "1"})
    sys.exit(subprocess.call(unshare + [sys.executable, os.path.abspath(__file__)] + argv, env=env))


def bring_loopback_up():
    import fcntl
    import struct
    siocgifflags, siocsifflags, iff_up = 0x8913, 0x8914, 0x1
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        req = struct.pack("16sH22x", b"lo", 0)
        flags = struct.unpack("16sH22x", fcntl.ioctl(s, siocgifflags, req))[1]
        fcntl.ioctl(s, siocsifflags, struct.pack("16sH22x", b"lo", flags | iff_up))
    with open("/proc/net/dev") as f:
        names = [line.split(":")[0].strip() for line in f.readlines()[2:]]
    if names != ["lo"]:
        sys.exit("compare.py: the private network has interfaces besides lo: %s" % names)


# --- the private desktop ---------------------------------------------------

def read_line(stream_fd, deadline, what):
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream_fd], [], [], left)[0]:
            raise RuntimeError("%s did not start in time" % what)
        chunk = os.read(stream_fd, 256)
        if not chunk:
            raise RuntimeError("%s exited at start" % what)
        data += chunk
    return data.decode().strip()


class Desktop:
    """Xvfb with openbox and a private D-Bus session bus, ended by stop()."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.children = []
        self.env = {}

    def start(self):
        r, w = os.pipe()
        xvfb = self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24",
                            "-nolisten", "tcp"], pass_fds=(w,))
        os.close(w)
        display = ":" + read_line(r, time.monotonic() + 15, "Xvfb")
        os.close(r)
        self.env = {"DISPLAY": display, "HOME": self.workdir}
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout.fileno(),
                                                         time.monotonic() + 10, "dbus-daemon")
        self._spawn(["openbox", "--sm-disable"])
        self._wait_for_window_manager()
        return self.env

    def _spawn(self, argv, **kw):
        env = dict(os.environ, **self.env)
        out = kw.pop("stdout", subprocess.DEVNULL)
        p = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL, **kw)
        self.children.append((argv[0], p))
        return p

    def _wait_for_window_manager(self):
        deadline = time.monotonic() + 10
        env = dict(os.environ, **self.env)
        while time.monotonic() < deadline:
            if shutil.which("xprop") is None:
                time.sleep(0.5)
                return
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                 capture_output=True, text=True, timeout=5).stdout
            if "window id" in out:
                return
            time.sleep(0.1)
        log("warning: openbox did not take the screen within 10 s")

    def stop(self):
        for _, p in reversed(self.children):
            if p.poll() is None:
                p.terminate()
        for _, p in reversed(self.children):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


# --- one run ----------------------------------------------------------------

def write_full_data(data_home):
    """What a long-time user has: 52 bookmarks, 10,000 Magic Bookmarks and
    8 MB of notes (10,000 lines, just under the 8 MiB the notes file may hold)."""
    d = os.path.join(data_home, ZELVO_DATA_DIR)
    os.makedirs(d, exist_ok=True)

    def put(name, lines):
        with open(os.path.join(d, name), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("utf-8"))

    captions = []
    for k in range(52):
        captions += ["Site %d" % k, "http://www.site%d.example/" % k]
    put("CaptionsQV.dll", captions)
    magic = []
    for i in range(10000):
        magic += ["Bookmark %d" % i, "http://site%d.example/page" % i]
    put("MBQV.dll", magic)
    put("MBCounter.dll", [" 9999 "])
    line = ("Note %05d: " % 0) + "caf\u00e9 " * 130
    put("NotesQV.dll", [("Note %05d: " % i) + line[11:] for i in range(10000)])
    put("ZipQV.dll", ["10001"])


class Browser:
    def __init__(self, name, command, settings_home_page, full_data=False, both_panes=False):
        self.name = name
        self.command = command
        self.settings_home_page = settings_home_page  # Zelvo: home page via its settings
        self.full_data = full_data
        self.both_panes = both_panes  # Zelvo: the address twice, one for each pane

    def argv(self, url):
        if self.both_panes:
            return list(self.command) + [url, url]
        return list(self.command) if self.settings_home_page else list(self.command) + [url]

    def prepare_profile(self, env, url):
        if self.settings_home_page:
            d = os.path.join(env["XDG_CONFIG_HOME"], ZELVO_SETTINGS_DIR)
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, ZELVO_SETTINGS_FILE), "w", encoding="utf-8") as f:
                f.write("%s=%s\n" % (ZELVO_HOME_PAGE_KEY, url))
        if self.full_data:
            write_full_data(env["XDG_DATA_HOME"])


def profile_env(base_env, root):
    env = dict(os.environ, **base_env)
    for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                     ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[var] = os.path.join(root, sub)
        os.makedirs(env[var], mode=0o700)
    for var in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "SESSION_MANAGER"):
        env.pop(var, None)
    env.update(GDK_BACKEND="x11", NO_AT_BRIDGE="1", LANG=env.get("LANG") or "C.UTF-8")
    return env


def tail(path, lines=8):
    try:
        with open(path, "rb") as f:
            text = f.read()[-4000:].decode("utf-8", "replace")
    except OSError:
        return ""
    return "\n".join("    | " + line for line in text.splitlines()[-lines:])


def wait_for_beacon(server, run, proc, deadline, what="beacon"):
    """Monotonic time when the beacon came, or None."""
    while time.monotonic() < deadline:
        t = server.wait_beacon(run, min(0.2, max(0.0, deadline - time.monotonic())), what)
        if t is not None:
            return t
        if proc.poll() is not None:
            return None
    return server.wait_beacon(run, 0, what)


def idle_wakeups(proc, report_path):
    """Ends the program (it writes its stall report at SIGTERM) and returns
    what woke its main loop during the idle window."""
    os.kill(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        return "  (no wake-up report: the program did not end at SIGTERM)"
    try:
        with open(report_path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return "  (no wake-up report was written)"
    start = text.find("[after SIGUSR2 #1] wake-ups")
    if start < 0:
        return "  (the report has no idle window)"
    end = text.find("\n\n", start)
    return "\n".join("    " + line for line in text[start:None if end < 0 else end].splitlines())


def binary_stamp(path):
    st = os.stat(path)
    return (st.st_mtime_ns, st.st_size)


def run_once(browser, run, server, desktop_env, opts, measure=True):
    url = server.url(run)
    root = tempfile.mkdtemp(prefix="zelvo-bench-%s-" % browser.name)
    result = {"browser": browser.name, "run": run, "ok": False}
    label = "run %2d" % run if measure else "warm-up"
    proc = None
    try:
        env = profile_env(desktop_env, root)
        browser.prepare_profile(env, url)
        stall_report = os.path.join(root, "stalls.txt")
        wakeups = opts.wakeups and browser.settings_home_page and measure
        if wakeups:
            env["ZELVO_STALL_REPORT"] = stall_report
        logpath = os.path.join(root, "output.log")
        with open(logpath, "wb") as out:
            started = time.monotonic()
            proc = subprocess.Popen(browser.argv(url), env=env, stdout=out, stderr=out,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
        beacon = wait_for_beacon(server, run, proc, started + opts.beacon_timeout)
        page = server.first_request(run, "page")
        result["page_request_s"] = None if page is None else round(page - started, 3)
        if beacon is None:
            why = ("exited with status %s" % proc.returncode if proc.poll() is not None
                   else "no beacon within %g s" % opts.beacon_timeout)
            result["failure"] = why
            log("  %-6s %s: FAILED, %s (page %s)" % (
                browser.name, label, why,
                "never requested" if page is None else "requested after %.2f s" % (page - started)))
            if proc.poll() is None and measure:
                # What the window costs even without the page: memory and idle CPU.
                result["processes"] = procs.memory(proc.pid)
                result["pss_kib_at_deadline"] = sum(r[2] for r in result["processes"])
                cpu, per_pid = procs.idle_cpu_percent(proc.pid, opts.idle)
                result["idle_cpu_percent_after_deadline"] = round(cpu, 3)
                result["idle_cpu_by_pid"] = per_pid
                log("  %-6s run %2d: after the deadline PSS %.1f MiB in %d process(es), idle CPU %.2f %%" % (
                    browser.name, run, result["pss_kib_at_deadline"] / 1024.0,
                    len(result["processes"]), cpu))
            out_tail = tail(logpath)
            if out_tail:
                log("  its output ends with:\n" + out_tail)
            return result
        result["launch_s"] = round(beacon - started, 3)
        onscreen = wait_for_beacon(server, run, proc, started + opts.beacon_timeout, "onscreen")
        result["onscreen_s"] = None if onscreen is None else round(onscreen - started, 3)
        if not measure:
            result["ok"] = True
            log("  %-6s warm-up: beacon %.3f s" % (browser.name, result["launch_s"]))
            return result
        time.sleep(opts.settle)
        result["processes"] = procs.memory(proc.pid)
        result["pss_kib"] = sum(r[2] for r in result["processes"])
        result["private_kib"] = sum(r[3] for r in result["processes"])
        if wakeups:
            os.kill(proc.pid, signal.SIGUSR2)  # the idle window starts a scenario of its own
        cpu, per_pid = procs.idle_cpu_percent(proc.pid, opts.idle)
        result["idle_cpu_percent"] = round(cpu, 3)
        result["idle_cpu_by_pid"] = per_pid
        # Read before the wake-up report ends the program on purpose.
        ended_status = proc.poll()
        if wakeups:
            result["wakeups"] = idle_wakeups(proc, stall_report)
            log(result["wakeups"])
        # Two when both of Zelvo's panes loaded the home page.
        result["beacons"] = server.request_count(run, "beacon")
        result["ok"] = ended_status is None and onscreen is not None
        if ended_status is not None:
            result["failure"] = "exited during the idle window (status %s)" % ended_status
        elif onscreen is None:
            result["failure"] = "the page never reported a frame drawn while visible"
        log("  %-10s run %2d: beacon %.3f s (x%d), on screen %s s, PSS %.1f MiB in %d process(es), "
            "idle CPU %.2f %%%s" % (
            browser.name, run, result["launch_s"], result["beacons"], fmt(result["onscreen_s"], "%.3f"),
            result["pss_kib"] / 1024.0,
            len(result["processes"]), cpu, "" if result["ok"] else " -- " + result["failure"]))
        return result
    finally:
        if proc is not None:
            procs.kill_tree(proc.pid)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        shutil.rmtree(root, ignore_errors=True)


# --- the report ---------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else None


def fmt(value, pattern):
    return "-" if value is None else pattern % value


def summarize(results, names):
    med = {}
    log("\n%-10s %7s %18s %12s %10s %13s %12s" % ("browser", "ok", "launch->beacon s", "on screen s",
                                                  "PSS MiB", "private MiB", "idle CPU %"))
    for name in names:
        ok = [r for r in results if r["browser"] == name and r["ok"]]
        total = sum(1 for r in results if r["browser"] == name)
        m = {"launch_s": median([r["launch_s"] for r in ok]),
             "onscreen_s": median([r["onscreen_s"] for r in ok]),
             "pss_mib": median([r["pss_kib"] / 1024.0 for r in ok]),
             "private_mib": median([r["private_kib"] / 1024.0 for r in ok]),
             "idle_cpu_percent": median([r["idle_cpu_percent"] for r in ok])}
        med[name] = m
        log("%-10s %3d/%-3d %18s %12s %10s %13s %12s  (medians)" % (
            name, len(ok), total, fmt(m["launch_s"], "%.3f"), fmt(m["onscreen_s"], "%.3f"),
            fmt(m["pss_mib"], "%.1f"),
            fmt(m["private_mib"], "%.1f"), fmt(m["idle_cpu_percent"], "%.2f")))
    return med


def pair_ratios(results):
    """Each pair's figures side by side; returns whether Zelvo's beacon and
    page on screen came no later than surf's in every pair (None: no pair)."""
    log("\nPairs (zelvo / surf, each pair run back to back):")
    by_run = {}
    for r in results:
        by_run.setdefault(r["pair"], {})[r["browser"]] = r
    first_every_time = None
    for pair in sorted(by_run):
        z, s = by_run[pair].get("zelvo"), by_run[pair].get("surf")
        if not (z and s and z["ok"] and s["ok"]):
            log("  pair %d: -- (a run failed)" % pair)
            first_every_time = False
            continue
        cpu = ("%.2fx" % (z["idle_cpu_percent"] / s["idle_cpu_percent"])
               if s["idle_cpu_percent"] > 0 else "%.2f%% vs 0" % z["idle_cpu_percent"])
        first = z["launch_s"] <= s["launch_s"] and z["onscreen_s"] <= s["onscreen_s"]
        first_every_time = first if first_every_time is None else first_every_time and first
        log("  pair %d: launch %+.3f s, on screen %+.3f s%s, PSS %.2fx, idle CPU %s" % (
            pair, z["launch_s"] - s["launch_s"], z["onscreen_s"] - s["onscreen_s"],
            "" if first else " (surf first)", z["pss_kib"] / s["pss_kib"], cpu))
        full = by_run[pair].get("zelvo-full")
        if full and full["ok"]:
            log("          full data files: launch %+.3f s, on screen %+.3f s against empty ones" % (
                full["launch_s"] - z["launch_s"], full["onscreen_s"] - z["onscreen_s"]))
    return first_every_time


def goals(med, first_every_time):
    z, s = med["zelvo"], med["surf"]
    log("\nGoals:")

    def line(text, value, limit, fits):
        verdict = "not measured" if value is None or limit is None else ("met" if fits else "NOT met")
        log("  %-60s %s" % (text, verdict))

    line("beacon and page on screen no later than surf, every pair", first_every_time, True,
         bool(first_every_time))
    full = med.get("zelvo-full")
    if full:
        lim = None if z["onscreen_s"] is None else z["onscreen_s"] + GOAL_FULL_DATA_EXTRA_S
        line("full data files: on screen <= empty + %.2f s (median %s s)" % (
            GOAL_FULL_DATA_EXTRA_S, fmt(full["onscreen_s"], "%.3f")), full["onscreen_s"], lim,
             full["onscreen_s"] is not None and lim is not None and full["onscreen_s"] <= lim)
    lim = None if s["pss_mib"] is None else s["pss_mib"] * GOAL_PSS_RATIO
    line("PSS <= %.1f x surf (%s MiB)" % (GOAL_PSS_RATIO, fmt(lim, "%.1f")),
         z["pss_mib"], lim, z["pss_mib"] is not None and lim is not None and z["pss_mib"] <= lim)
    line("idle CPU <= %.2f %% of one core (median)" % GOAL_IDLE_PERCENT, z["idle_cpu_percent"],
         GOAL_IDLE_PERCENT,
         z["idle_cpu_percent"] is not None and z["idle_cpu_percent"] <= GOAL_IDLE_PERCENT)


def process_table(results, name):
    runs = [r for r in results if r["browser"] == name and r.get("processes")]
    if not runs:
        log("\nNo process table for %s: no run got that far." % name)
        return
    last = runs[-1]
    label = "" if last["ok"] else " (failed run, measured at its deadline)"
    cpu = last.get("idle_cpu_by_pid", {})
    log("\nWhere the memory goes, %s run %d%s:" % (name, last["run"], label))
    log("  %-26s %7s %9s %13s %11s" % ("process", "pid", "PSS MiB", "private MiB", "idle CPU %"))
    for proc_name, pid, pss, private in last["processes"]:
        log("  %-26s %7d %9.1f %13.1f %11s" % (proc_name, pid, pss / 1024.0, private / 1024.0,
                                              fmt(cpu.get(pid), "%.2f")))
    log("  %-26s %7s %9.1f %13.1f %11s" % (
        "total", "", sum(r[2] for r in last["processes"]) / 1024.0,
        sum(r[3] for r in last["processes"]) / 1024.0, fmt(sum(cpu.values()) if cpu else None, "%.2f")))


def machine_info(zelvo_path):
    def pkg(name):
        try:
            return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                                  capture_output=True, text=True, timeout=10).stdout or "?"
        except (OSError, subprocess.TimeoutExpired):
            return "?"

    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_kib = int(f.readline().split()[1])
    with open(zelvo_path, "rb") as f:
        links_webkit = b"libwebkit2gtk" in f.read()
    st = os.stat(zelvo_path)
    return {
        "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        "cpu": cpu, "cores": os.cpu_count(), "memory_gib": round(mem_kib / 1048576.0, 1),
        "kernel": platform.release(), "webkitgtk": pkg("libwebkit2gtk-4.1-0"), "surf": pkg("surf"),
        "zelvo": zelvo_path, "zelvo_built": datetime.datetime.fromtimestamp(st.st_mtime).strftime(
            "%Y-%m-%d %H:%M"), "zelvo_links_webkit": links_webkit,
    }


# --- the outside services, for the end-to-end build ----------------------------

def start_services(delay_s):
    """The end-to-end site on its loopback port, every answer held `delay_s`."""
    from zelvo_e2e import site  # noqa: E402 (only this option needs the end-to-end suite)

    services = site.Site()
    services.answer_delay = delay_s
    services.start()
    log("Outside services: the end-to-end site on %s, every answer %g s after its request"
        % (site.BASE, delay_s))
    return services


# --- main ---------------------------------------------------------------------

def parse_args(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--zelvo", required=True, help="the Zelvo binary to measure")
    ap.add_argument("--surf", default="surf", help="the peer browser (default: surf)")
    ap.add_argument("--runs", type=int, default=5, help="runs of each browser (default 5)")
    ap.add_argument("--quick", action="store_true",
                    help="1 run each, no warm-up, a 5 s idle window: a sanity check only")
    ap.add_argument("--beacon-timeout", type=float, default=30.0, help="seconds (default 30)")
    ap.add_argument("--settle", type=float, default=5.0,
                    help="seconds after the beacon before memory is read (default 5)")
    ap.add_argument("--idle", type=float, default=20.0,
                    help="seconds of idleness over which CPU is measured (default 20)")
    ap.add_argument("--no-warmup", dest="warmup", action="store_false",
                    help="skip the uncounted first launch of each browser")
    ap.add_argument("--heavy", action="store_true",
                    help="serve a page of a few MB with photos and a script instead of ~50 KB")
    ap.add_argument("--full-data", action="store_true",
                    help="also run Zelvo with full data files in each pair")
    ap.add_argument("--both-panes", action="store_true",
                    help="start Zelvo with the page in both panes, both shown")
    ap.add_argument("--wakeups", action="store_true",
                    help="Zelvo runs with its stall watch and reports what woke its main loop while "
                         "idle (the watch's own sampler costs CPU: idle figures are then not comparable)")
    ap.add_argument("--json", help="also write every run's numbers to this file")
    ap.add_argument("--services-delay", type=float, metavar="S",
                    help="serve the maker's site, the news and the photo of the day to the end-to-end "
                         "build (--zelvo build/tests/zelvo-e2e) from loopback, each answer S seconds late")
    ap.add_argument("--no-netns", action="store_true",
                    help="do not isolate the browsers on a loopback-only network")
    args = ap.parse_args(argv)
    if args.quick:
        args.runs, args.idle, args.warmup = 1, 5.0, False
    if args.runs < 1:
        ap.error("--runs must be at least 1")
    if args.services_delay is not None and args.services_delay < 0:
        ap.error("--services-delay must not be negative")
    return args


def check_tools(args):
    missing = [t for t in ("Xvfb", "openbox", "dbus-daemon", args.surf) if shutil.which(t) is None]
    if missing:
        sys.exit("compare.py: missing %s (apt-get install xvfb openbox dbus surf)" % ", ".join(missing))
    if not os.access(args.zelvo, os.X_OK):
        sys.exit("compare.py: %s is not an executable file" % args.zelvo)


def main(argv):
    args = parse_args(argv)
    args.zelvo = os.path.abspath(args.zelvo)
    check_tools(args)
    if not args.no_netns:
        enter_private_network(argv)
    info = machine_info(args.zelvo)
    log("Zelvo %(zelvo)s (built %(zelvo_built)s, links WebKitGTK: %(zelvo_links_webkit)s)" % info)
    log("%(date)s, %(cpu)s, %(cores)s cores, %(memory_gib)s GiB, Linux %(kernel)s, "
        "WebKitGTK %(webkitgtk)s, surf %(surf)s" % info)
    browsers = [Browser("zelvo", [args.zelvo], True, both_panes=args.both_panes)]
    if args.full_data:
        browsers.append(Browser("zelvo-full", [args.zelvo], True, full_data=True, both_panes=args.both_panes))
    browsers.append(Browser("surf", [args.surf], False))
    stamp = binary_stamp(args.zelvo)
    workdir = tempfile.mkdtemp(prefix="zelvo-bench-desktop-")
    desktop, server, results = Desktop(workdir), PageServer(heavy=args.heavy), []
    services = None
    try:
        desktop_env = desktop.start()
        server.start()
        if args.services_delay is not None:
            services = start_services(args.services_delay)
        log("Display %s, page %s (%d bytes), %d runs each, beacon deadline %g s, settle %g s, "
            "idle window %g s" % (desktop_env["DISPLAY"], server.url(0), server.page_size(),
                                  args.runs, args.beacon_timeout, args.settle, args.idle))
        run = 0
        for browser in browsers if args.warmup else ():
            # Not counted: brings both programs and their libraries into the page cache.
            run += 1
            run_once(browser, run, server, desktop_env, args, measure=False)
        for pair in range(1, args.runs + 1):
            for browser in browsers:
                run += 1
                r = run_once(browser, run, server, desktop_env, args)
                r["pair"] = pair
                if binary_stamp(args.zelvo) != stamp:
                    r["zelvo_binary_changed"] = True
                    log("warning: %s was replaced during the session; the runs mix two builds"
                        % args.zelvo)
                results.append(r)
                time.sleep(1.0)
    except KeyboardInterrupt:
        log("interrupted; reporting the runs so far")
    finally:
        if services:
            services.stop()
        server.stop()
        desktop.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    med = summarize(results, [b.name for b in browsers])
    goals(med, pair_ratios(results))
    process_table(results, "zelvo")
    process_table(results, "surf")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"machine": info, "medians": med, "runs": results}, f, indent=1)
    return 0 if all(r["ok"] for r in results) and results else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
