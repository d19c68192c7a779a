#!/usr/bin/python3
"""Runs Zelvo's end-to-end scenarios against the end-to-end build of the program.

Needs a display with a window manager and a D-Bus session (the README's test
command gives both). Prints one line per scenario and a final
"N passed, M failed, K skipped"; exits non-zero when a scenario failed.
Screenshots, accessibility tree dumps and program output of failed scenarios
are kept in a folder named in the failure message.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zelvo_e2e import desktop, driver, hostile, scenarios, site  # noqa: E402
from zelvo_e2e.driver import Skip, pyatspi, showing, walk  # noqa: E402


class Context:
    """What a scenario gets: the site, fresh profiles and runs of the program."""

    def __init__(self, program, the_site, workdir, seen, build_dir=None):
        self.program = program
        self.build_dir = build_dir
        self.site = the_site
        self.workdir = workdir
        self.runs = []
        self._seen = seen
        self._profiles = 0

    @staticmethod
    def now():
        return time.monotonic()

    def new_profile(self):
        self._profiles += 1
        return driver.Profile(os.path.join(self.workdir, f"profile{self._profiles}"))

    def launch(self, profile=None, args=(), env=None):
        z = driver.Zelvo(self.program, profile or self.new_profile(),
                         os.path.join(self.workdir, "program-output.txt"), args, env)
        self.runs.append(z)
        return z.start()

    def close_and_wait(self, z):
        z.close_main_window()
        z.wait_exit(8)

    def ever_seen(self, z, acc_id):
        """Whether a window of this run with that id showed, even after the run ended."""
        return (z.process.pid, acc_id) in self._seen

    def seen_window(self, z, acc_id):
        """Whether a window of this run with that id is, or was, on screen."""
        if (z.process.pid, acc_id) in self._seen:
            return True
        return any(w.accessibleId == acc_id and showing(w) for w in z.windows())

    def menu_item(self, z, name):
        for window in z.windows():
            for node in walk(window):
                if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name in (name, "_" + name) \
                        and showing(node):
                    return node
        return None

    def message_box(self, z):
        for window in z.windows():
            if window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(window):
                return window
        return None

    def stop_all(self):
        for z in self.runs:
            z.stop()


def watch_windows(seen):
    """Records every window that shows, so short-lived splashes are not missed."""

    def on_event(event):
        try:
            source = event.source
            if source.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) and source.accessibleId:
                seen.add((source.get_process_id(), source.accessibleId))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_event, "window:create", "window:activate",
                                           "object:state-changed:showing")


def keep_artefacts(ctx, name, artefacts):
    folder = os.path.join(artefacts, name)
    os.makedirs(folder, exist_ok=True)
    driver.screenshot(os.path.join(folder, "screen.png"))
    for i, z in enumerate(ctx.runs):
        if z.running():
            try:
                with open(os.path.join(folder, f"accessibility-tree-{i}.txt"), "w") as out:
                    driver.dump_tree(z.app(2), out)
            except Exception as e:
                print(f"    (no tree dump of run {i}: {e})")
    log = os.path.join(ctx.workdir, "program-output.txt")
    if os.path.exists(log):
        shutil.copy(log, os.path.join(folder, "program-output.txt"))
    with open(os.path.join(folder, "traceback.txt"), "w") as out:
        traceback.print_exc(file=out)
    return folder


def run_one(scenario, program, the_site, artefacts, seen, build_dir):
    workdir = tempfile.mkdtemp(prefix=f"zelvo-e2e-{scenario.__name__}-")
    ctx = Context(program, the_site, workdir, seen, build_dir)
    started = time.monotonic()
    try:
        scenario(ctx)
        outcome, detail = "PASS", ""
    except Skip as e:
        outcome, detail = "SKIP", f" ({e})"
    except Exception as e:
        folder = keep_artefacts(ctx, scenario.__name__, artefacts)
        outcome, detail = "FAIL", f": {type(e).__name__}: {e}\n    artefacts: {folder}"
    finally:
        ctx.stop_all()
        the_site.reset()
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"{outcome} {scenario.__name__} [{time.monotonic() - started:.1f} s]{detail}", flush=True)
    return outcome


def print_tree(program):
    the_site = site.Site()
    the_site.start()
    workdir = tempfile.mkdtemp(prefix="zelvo-e2e-tree-")
    ctx = Context(program, the_site, workdir, set())
    try:
        z = scenarios.started(ctx)
        driver.dump_tree(z.app(), sys.stdout)
        print("Named controls without a readable name:")
        for node in walk(z.app()):
            if node.accessibleId and not node.accessibleId.isdigit() and not (node.name or "").strip():
                print(f"  {node.accessibleId} ({node.getRoleName()})")
    finally:
        ctx.stop_all()
        the_site.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


SUITES = {"main": scenarios.SCENARIOS, "hostile": hostile.SCENARIOS, "desktop": desktop.SCENARIOS}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the zelvo-e2e binary")
    parser.add_argument("--tree", action="store_true",
                        help="start the program, print its accessibility tree and the named "
                             "controls without a readable name, and stop")
    parser.add_argument("--suite", choices=sorted(SUITES), default="main",
                        help="which scenarios: the everyday ones (main), hostile input (hostile) "
                             "or the desktop's ways in (desktop: command line, second start, xdg-open)")
    parser.add_argument("--port", type=int, default=site.PORT,
                        help="the loopback port the program was built to use (ZELVO_E2E_PORT)")
    parser.add_argument("--build-dir", help="the build tree, for scenarios that install from it")
    parser.add_argument("scenario", nargs="*", help="run only these scenarios")
    args = parser.parse_args()
    site.use_port(args.port)
    for var in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(var):
            sys.exit(f"e2e: {var} is unset; run through the README's test command (Xvfb, D-Bus, openbox)")
    if not os.access(args.program, os.X_OK):
        sys.exit(f"e2e: {args.program} is not an executable program")
    if args.tree:
        return print_tree(args.program)
    chosen = [s for s in SUITES[args.suite] if not args.scenario or s.__name__ in args.scenario]

    the_site = site.Site()
    the_site.start()
    seen = set()
    watch_windows(seen)
    artefacts = tempfile.mkdtemp(prefix="zelvo-e2e-artefacts-")
    outcomes = [run_one(s, args.program, the_site, artefacts, seen, args.build_dir) for s in chosen]
    the_site.stop()
    passed, failed, skipped = (outcomes.count(o) for o in ("PASS", "FAIL", "SKIP"))
    if not failed:
        shutil.rmtree(artefacts, ignore_errors=True)
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
