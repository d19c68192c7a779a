"""What a browser's process tree costs: memory (PSS) and CPU time, from /proc.

A browser is its launched process plus every descendant (WebKit's web and
network processes included), plus anything left in the session the harness
started it in, which catches helpers that double-fork away from the tree.
"""

import os
import signal
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


class ProcInfo:
    __slots__ = ("pid", "ppid", "sid", "start", "cpu_ticks", "name", "state")

    def __init__(self, pid, ppid, sid, start, cpu_ticks, name, state):
        self.pid, self.ppid, self.sid = pid, ppid, sid
        self.start, self.cpu_ticks, self.name, self.state = start, cpu_ticks, name, state

    @property
    def key(self):
        # A pid alone may be reused within a run; with its start time it may not.
        return (self.pid, self.start)


def read_stat(pid):
    """The process's stat fields, or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            raw = f.read().decode("utf-8", "replace")
    except OSError:
        return None
    # The command name is in parentheses and may itself hold ") ".
    close = raw.rfind(")")
    fields = raw[close + 2:].split()
    # fields[0] is field 3 (state); field N is fields[N - 3].
    return ProcInfo(pid, int(fields[1]), int(fields[3]), int(fields[19]),
                    int(fields[11]) + int(fields[12]), raw[raw.find("(") + 1:close], fields[0])


def alive(pid):
    info = read_stat(pid)
    return info is not None and info.state != "Z"


def process_name(pid, fallback):
    """argv[0]'s base name: /proc's own name is cut at 15 characters."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv0 = f.read().split(b"\0", 1)[0].decode("utf-8", "replace")
    except OSError:
        return fallback
    return os.path.basename(argv0) or fallback


def all_processes():
    procs = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            info = read_stat(int(entry))
            if info:
                procs[info.pid] = info
    return procs


def tree(root_pid):
    """The root, its descendants, and its session's other processes."""
    procs = all_processes()
    children = {}
    for p in procs.values():
        children.setdefault(p.ppid, []).append(p.pid)
    found, todo = set(), [root_pid]
    while todo:
        pid = todo.pop()
        if pid in procs and pid not in found:
            found.add(pid)
            todo.extend(children.get(pid, ()))
    found.update(p.pid for p in procs.values() if p.sid == root_pid)
    return [procs[pid] for pid in sorted(found)]


def pss_and_private_kib(pid):
    """(PSS, private) in KiB, or None when the process is gone. Private memory
    (USS) does not depend on what else maps the same libraries; PSS does."""
    values = {}
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("Pss", "Private_Clean", "Private_Dirty"):
                    values[key] = int(rest.split()[0])
    except (OSError, ValueError):
        return None
    if "Pss" not in values:
        return None
    return values["Pss"], values.get("Private_Clean", 0) + values.get("Private_Dirty", 0)


def memory(root_pid):
    """[(name, pid, PSS KiB, private KiB)] of the tree, largest first."""
    rows = []
    for p in tree(root_pid):
        kib = pss_and_private_kib(p.pid)
        if kib is not None:
            rows.append((process_name(p.pid, p.name), p.pid) + kib)
    rows.sort(key=lambda r: -r[2])
    return rows


def idle_cpu_percent(root_pid, seconds, poll=1.0):
    """CPU time the tree uses over `seconds`, as a percentage of one core.

    The tree is sampled every `poll` seconds so a process that starts in the
    window counts from its start, and one that ends counts up to its last
    sample. Returns (percent, {pid: percent}).
    """
    first, last = {}, {}
    for p in tree(root_pid):
        first[p.key] = last[p.key] = p.cpu_ticks
    t0 = time.monotonic()
    deadline = t0 + seconds
    while True:
        time.sleep(max(0.0, min(poll, deadline - time.monotonic())))
        for p in tree(root_pid):
            first.setdefault(p.key, 0)  # new in the window: all its time counts
            last[p.key] = p.cpu_ticks
        if time.monotonic() >= deadline:
            break
    elapsed = time.monotonic() - t0
    per_pid = {}
    for key in last:
        per_pid[key[0]] = per_pid.get(key[0], 0.0) + 100.0 * (last[key] - first[key]) / CLK_TCK / elapsed
    return sum(per_pid.values()), per_pid


def kill_tree(root_pid, grace=2.0):
    """Ends the tree: SIGTERM, then SIGKILL for what is left after `grace`."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = [p.pid for p in tree(root_pid)]
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline and any(alive(pid) for pid in pids):
            time.sleep(0.05)
