#!/usr/bin/python3
"""A long session in the real window: does Zelvo stay lean over a day of use?

    python3 bench/session/long_session.py --program build/tests/zelvo-e2e --port 47811
                                          [--quick] [--json out.json] [--leave beacon|loaded]

Drives the end-to-end build of Zelvo (its outside addresses point at the
loopback site of tests/e2e) through the accessibility bus and X events, the
way the end-to-end suite does. Needs a display with a window manager and a
D-Bus session: run it through the README's test command, or wrap it:

    bench/window/run-on-own-display.sh python3 bench/session/long_session.py ...

The session splits the window, then mixes 300 page loads alternating between
the panes (every other one a page of a few MB with a dozen photos and a
script, the rest a 50 KB page with two pictures and a script), 200 news steps
across all categories, 100 merges each followed by a split, 200 Magic Bookmark
additions and deletions, and two new days (the site's news and photo change,
the sidebar is closed and opened). It reads the process tree's memory (PSS)
every 25 steps, and the window process's private memory, file descriptors
and threads before and after. --quick runs a few steps of each kind, for the
test suite's smoke run. The figures are printed against their goals (see
docs/PERFORMANCE.md) but never decide the exit status: only an error (a wait
that timed out, the program gone) does.
"""

import argparse
import datetime
import json
import os
import shutil
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench", "peers"))

import procs  # noqa: E402
import run_e2e  # noqa: E402
from zelvo_e2e import driver, scenarios, site  # noqa: E402
from zelvo_e2e.driver import check, do_action, mouse_at, showing, text_of, wait_for  # noqa: E402
from session_site import STORIES_PER_FEED, SessionSite  # noqa: E402

# Goals (docs/PERFORMANCE.md); reported, never asserted.
GOAL_PSS_RATIO = 1.15
GOAL_PRIVATE_GROWTH_MIB = 20
# The save thread starts with the first save (a Magic Bookmark, say) and lives
# as long as the window.
FIRST_USE_THREADS = ("zelvo save",)

FULL = {"loads": 300, "news": 200, "splits": 100, "magic": 200, "days": 2, "baseline_loads": 10,
        "every": 25, "settle": 10.0}
QUICK = {"loads": 8, "news": 6, "splits": 3, "magic": 4, "days": 1, "baseline_loads": 4,
         "every": 5, "settle": 2.0}

LOAD_TIMEOUT = 60.0


def log(msg):
    print(msg, flush=True)


class CachedZelvo(driver.Zelvo):
    """The window's controls live as long as the window: each is looked up in
    the accessibility tree once, not walked for on every step."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._found = {}

    def find(self, acc_id, root=None):
        if root is None and acc_id in self._found:
            return self._found[acc_id]
        node = super().find(acc_id, root)
        if root is None and node is not None:
            self._found[acc_id] = node
        return node


# --- measuring -----------------------------------------------------------------

def count_entries(path):
    try:
        return len(os.listdir(path))
    except OSError:
        return -1


def thread_names(pid):
    names = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm", encoding="utf-8", errors="replace") as f:
                name = f.read().strip()
        except OSError:
            continue
        names[name] = names.get(name, 0) + 1
    return names


def fd_kinds(pid):
    """Open descriptors by what they are: socket, pipe, anon_inode:[eventfd], a file's folder."""
    kinds = {}
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        kind = target.split(":[")[0] if ":[" in target else os.path.dirname(target) or target
        kinds[kind] = kinds.get(kind, 0) + 1
    return kinds


def snapshot(z):
    """The tree's memory and processes, the window process's fds and threads."""
    pid = z.process.pid
    rows = procs.memory(pid)
    window = next((r for r in rows if r[1] == pid), None)
    return {
        "pss_kib": sum(r[2] for r in rows),
        "private_kib": sum(r[3] for r in rows),
        "window_pss_kib": window[2] if window else 0,
        "window_private_kib": window[3] if window else 0,
        "processes": len(rows),
        "fds": count_entries(f"/proc/{pid}/fd"),
        "threads": count_entries(f"/proc/{pid}/task"),
        "rows": [list(r) for r in rows],
        "thread_names": thread_names(pid),
        "fd_kinds": fd_kinds(pid),
    }


def mib(kib):
    return kib / 1024.0


# --- the session's steps ---------------------------------------------------------

class Session:
    def __init__(self, ctx, z, the_site, sizes, leave_loaded=False):
        self.ctx, self.z, self.site, self.sizes = ctx, z, the_site, sizes
        self.leave_loaded = leave_loaded
        self.loads = 0
        self.magic_added = 0
        self.news_steps = 0
        self.story_steps = 0
        self.splits = 0
        self.retyped = 0
        self.curve = []
        self.steps = 0

    def load(self):
        k = self.loads
        box = ("Add1", "Add2")[k % 2]
        path = self.site.put_page(k)
        try:
            since = time.monotonic()
            self.z.type_address(box, site.BASE + path)
            try:
                wait_for(f"the request for page {k}", lambda: self.site.site.requested(path, since), 15)
            except driver.Failure:
                # Seen once in 800 steps: Return reached the focused entry but no load began.
                self.retyped += 1
                log(f"  page {k}: no request 15 s after Return in {box} "
                    f"({box} shows {text_of(self.z.address_entry(box))!r}); typing it again")
                self.z.type_address(box, site.BASE + path)
            wait_for(f"the beacon of page {k} in {box}", lambda: self.site.beacon_seen(k), LOAD_TIMEOUT)
            if self.leave_loaded:
                wait_for(f"the load event of page {k} in {box}", lambda: self.site.loaded_seen(k), LOAD_TIMEOUT)
                time.sleep(0.3)
        finally:
            self.site.drop_page(path)
        self.loads += 1

    def news(self):
        category, headline = self.z.control("labelCategory"), self.z.control("NewHead")
        before_category, before_headline = text_of(category), text_of(headline)
        self.news_steps += 1
        if self.news_steps % 3 == 0:
            # The story step is not reset by a category step, and wraps: after
            # n steps the list shows story n % STORIES_PER_FEED + 1, which may be
            # the one already shown.
            self.story_steps += 1
            expected = f" story {self.story_steps % STORIES_PER_FEED + 1} "
            do_action(self.z.shown("cmdNewStory"), "click")
            wait_for(f"the next story ({expected.strip()})", lambda: expected in text_of(headline), 30)
            return
        do_action(self.z.shown("cmdright"), "click")
        wait_for("the next category's story",
                 lambda: text_of(category) != before_category and " story " in text_of(headline)
                 and text_of(headline) != before_headline, 20)
        # Stepping to a category fetches its feed: the day's news is there.
        check(text_of(headline).startswith(f"Day {self.site.day}:"),
              f"day {self.site.day}'s news is not shown: {text_of(headline)!r}")

    def split(self):
        # From both panes, merge into one (either way in turn), then split again.
        self.splits += 1
        button = ("cmdSplit", "cmdMergeUp")[self.splits % 2]
        do_action(self.z.control(button), "click")
        scenarios.expect_arrangement(self.z, "top", "Split", None) if button == "cmdSplit" else \
            scenarios.expect_arrangement(self.z, "bottom", None, "Split")
        do_action(self.z.control(button), "click")
        scenarios.expect_arrangement(self.z, "both", "Merge", "Merge")

    def magic(self):
        if self.magic_added == 0:
            before = len(scenarios.magic_bookmark_items(self.z))
            do_action(self.z.shown("cmdTop"), "click")
            wait_for("the new Magic Bookmark", lambda: len(scenarios.magic_bookmark_items(self.z)) == before + 1)
            self.magic_added = 1
            return
        items = scenarios.magic_bookmark_items(self.z)
        check(items, "the Magic Bookmarks list is empty")
        item = items[-1]
        # A click now and then goes astray on a busy machine: try it again.
        for attempt in range(3):
            mouse_at(item, "b1c")
            try:
                wait_for("the Magic Bookmark to be selected",
                         lambda: item.getState().contains(driver.pyatspi.STATE_SELECTED))
                break
            except driver.Failure:
                if attempt == 2:
                    raise
        mouse_at(item, "b3c")
        delete = wait_for("the Delete menu item", self.delete_item)
        do_action(delete, "click")
        wait_for("the Magic Bookmark to go", lambda: len(scenarios.magic_bookmark_items(self.z)) == len(items) - 1)
        self.magic_added = 0

    def delete_item(self):
        """The list's shown menu item mnuDelete; the main window's own tree,
        which cannot hold it, is not walked."""
        for window in self.z.windows():
            if window.getRole() == driver.pyatspi.ROLE_FRAME:
                continue
            for node in driver.walk(window):
                if showing(node) and (node.accessibleId == "mnuDelete" or (
                        node.getRole() == driver.pyatspi.ROLE_MENU_ITEM and node.name in ("Delete", "_Delete"))):
                    return node
        return None

    def new_day(self):
        """The program loads the photo and the first feed once per run and
        fetches a category's feed when it is stepped to: a new day reaches it
        through those fetches, and closing and opening the sidebar shows it."""
        self.site.new_day()
        mouse_at(self.z.shown("SideArrowLeft"), "b1c")
        wait_for("the sidebar to close", lambda: not showing(self.z.find("FrameSidebar")))
        mouse_at(self.z.shown("SideArrowRight"), "b1c")
        self.z.shown("FrameSidebar")

    def sample(self, settle):
        time.sleep(settle)
        s = snapshot(self.z)
        s["step"] = self.steps
        s["loads"] = self.loads
        self.curve.append({k: v for k, v in s.items() if k not in ("rows", "thread_names", "fd_kinds")})
        log(f"  step {self.steps:4d} (loads {self.loads:3d}): PSS {mib(s['pss_kib']):7.1f} MiB, "
            f"window private {mib(s['window_private_kib']):6.1f} MiB, {s['processes']} processes, "
            f"{s['fds']} fds, {s['threads']} threads")
        return s


def schedule(sizes):
    """After the first loads, the steps of each kind spread evenly over the
    session, and the new days at even intervals among them."""
    counts = {"load": sizes["loads"] - sizes["baseline_loads"], "news": sizes["news"],
              "split": sizes["splits"], "magic": sizes["magic"]}
    total = sum(counts.values())
    done = dict.fromkeys(counts, 0)
    steps = []
    for i in range(total):
        kind = max(counts, key=lambda c: (counts[c] * (i + 1) / total - done[c], counts[c]))
        done[kind] += 1
        steps.append(kind)
    for d in range(sizes["days"], 0, -1):
        steps.insert(total * d // (sizes["days"] + 1), "day")
    return steps


def run(args, sizes):
    site.use_port(args.port)
    the_site = SessionSite()
    the_site.site.start()
    workdir = tempfile.mkdtemp(prefix="zelvo-long-session-")
    ctx = run_e2e.Context(args.program, the_site.site, workdir, set())
    profile = ctx.new_profile()
    z = CachedZelvo(args.program, profile, os.path.join(workdir, "program-output.txt"))
    ctx.runs.append(z)
    result = {"sizes": sizes, "leave": args.leave, "date": datetime.datetime.now().isoformat(timespec="seconds")}
    started = time.monotonic()
    try:
        z.start()
        window = z.main_window()
        wait_for("the home page's caption", lambda: window.name == scenarios.caption(scenarios.HOME_TITLE), 30)
        headline = z.control("NewHead")
        wait_for("the first news story", lambda: text_of(headline).startswith("Day 1:"), 30)
        do_action(z.control("cmdSplit"), "click")
        scenarios.expect_arrangement(z, "both", "Merge", "Merge")
        session = Session(ctx, z, the_site, sizes, leave_loaded=args.leave == "loaded")

        session.load()
        session.steps += 1
        log("after the first load:")
        first = session.sample(sizes["settle"])
        for _ in range(sizes["baseline_loads"] - 1):
            session.load()
            session.steps += 1
        log(f"after the first {sizes['baseline_loads']} loads:")
        baseline = session.sample(sizes["settle"])

        actions = {"load": session.load, "news": session.news, "split": session.split,
                   "magic": session.magic, "day": session.new_day}
        plan = schedule(sizes)
        for kind in plan:
            actions[kind]()
            session.steps += 1
            if session.steps % sizes["every"] == 0:
                session.sample(1.0)
        if session.magic_added:
            session.magic()
        log("at the end:")
        final = session.sample(sizes["settle"])
        check(z.running(), "Zelvo ended during the session")
        result.update(first=first, baseline=baseline, final=final, curve=session.curve,
                      minutes=(time.monotonic() - started) / 60.0, steps=session.steps,
                      retyped=session.retyped)
        report(result)
        ctx.close_and_wait(z)
        return result, 0
    except Exception as e:
        log(f"long session: error: {type(e).__name__}: {e}")
        for acc_id in ("labelCategory", "NewHead"):
            try:
                log(f"  {acc_id} shows {text_of(z.find(acc_id))!r}")
            except Exception:
                pass
        traceback.print_exc()
        log_path = os.path.join(workdir, "program-output.txt")
        if os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                log("program output (last lines):\n" + "".join(f.readlines()[-30:]))
        return result, 1
    finally:
        ctx.stop_all()
        the_site.site.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def report(r):
    first, base, final = r["first"], r["baseline"], r["final"]
    ratio = final["pss_kib"] / base["pss_kib"] if base["pss_kib"] else float("nan")
    growth = mib(final["window_private_kib"] - base["window_private_kib"])
    log("")
    log(f"{r['steps']} steps in {r['minutes']:.1f} min; addresses typed again: {r['retyped']}")
    verdict = lambda ok: "met" if ok else "NOT met"  # noqa: E731
    log(f"total PSS: {mib(base['pss_kib']):.1f} MiB after {r['sizes']['baseline_loads']} loads, "
        f"{mib(final['pss_kib']):.1f} MiB at the end: {ratio:.3f} x (goal <= {GOAL_PSS_RATIO}) "
        f"{verdict(ratio <= GOAL_PSS_RATIO)}")
    log(f"window private memory: {mib(base['window_private_kib']):.1f} -> "
        f"{mib(final['window_private_kib']):.1f} MiB, {growth:+.1f} MiB (goal <= +{GOAL_PRIVATE_GROWTH_MIB}) "
        f"{verdict(growth <= GOAL_PRIVATE_GROWTH_MIB)}")
    log(f"processes: {first['processes']} after the first load, {final['processes']} at the end "
        f"{verdict(first['processes'] == final['processes'])}")
    # Threads the window starts on first use and keeps: not a leak.
    started_later = sum(max(0, final["thread_names"].get(name, 0) - first["thread_names"].get(name, 0))
                        for name in FIRST_USE_THREADS)
    for what, allowed in (("fds", 0), ("threads", started_later)):
        log(f"window {what}: {first[what]} after the first load, {base[what]} after "
            f"{r['sizes']['baseline_loads']}, {final[what]} at the end"
            f"{f' ({allowed} started on first use)' if allowed else ''} "
            f"{verdict(final[what] <= first[what] + allowed)}")
    for what in ("thread_names", "fd_kinds"):
        changed = {k: (first[what].get(k, 0), final[what].get(k, 0))
                   for k in set(first[what]) | set(final[what]) if first[what].get(k, 0) != final[what].get(k, 0)}
        if changed:
            log(f"  {what} that changed since the first load (then, now): {changed}")
    log("processes at the end (name, pid, PSS KiB, private KiB):")
    for row in final["rows"]:
        log(f"  {row[0]:<24} {row[1]:>7} {row[2]:>9} {row[3]:>9}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the zelvo-e2e binary")
    parser.add_argument("--port", type=int, default=site.PORT,
                        help="the loopback port the program was built to use (ZELVO_E2E_PORT)")
    parser.add_argument("--quick", action="store_true", help="a few steps of each kind (the smoke run)")
    parser.add_argument("--json", help="also write the figures and the curve to this file")
    parser.add_argument("--leave", choices=("beacon", "loaded"), default="beacon",
                        help="go on to the next page when the last element is asked for (the default), "
                             "or 300 ms after the page's load event, as a reader would")
    args = parser.parse_args()
    for var in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(var):
            sys.exit(f"long session: {var} is unset; run it through the README's test command "
                     "or bench/window/run-on-own-display.sh")
    if not os.access(args.program, os.X_OK):
        sys.exit(f"long session: {args.program} is not an executable program")
    result, status = run(args, QUICK if args.quick else FULL)
    if args.json:
        with open(args.json + ".tmp", "w", encoding="utf-8") as f:
            json.dump(result, f, indent=1)
        os.replace(args.json + ".tmp", args.json)
    return status


if __name__ == "__main__":
    sys.exit(main())
