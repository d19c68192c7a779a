#!/usr/bin/python3
"""Does the engine alone keep the memory of the pages it has left?

    bench/window/run-on-own-display.sh /usr/bin/python3 \
        bench/session/left_while_loading.py [--leave beacon|loaded] [--loads 200]
        [--photos N] [--frames onscreen|none|loop] [--sites 1|2]

Not Zelvo: two bare WebKitGTK views in one window, WebKit's own settings, the
long session's pages (every other one a page of a few MB with a dozen photos)
from a loopback server, loaded alternately into the two views. With
--leave beacon the next page is asked for as soon as the page's last element
is requested, the way the long session goes on; with --leave loaded only once
the page has finished loading and 300 ms more have passed. --frames none
leaves out the pages' page-on-screen script, whose two animation-frame
callbacks are still pending when a page is left early; --frames loop puts in
its place a script that asks for a frame at every frame, as an animation does.
--sites 2 gives each view's pages two host names of the loopback address in
turn (127.0.0.1 and localhost), so every navigation goes to another site and
WebKit may move the view to another web process.
Prints the program's PSS (its web and network processes included) and its
number of processes every 25 loads and after a minute with nothing to do.

Needs python3-gi and gir1.2-webkit2-4.1. A measuring tool for
docs/PERFORMANCE.md, not part of the test suite.
"""

import argparse
import os
import socket
import sys
import time

sys.dont_write_bytecode = True

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

from session_site import SessionSite, page, site  # noqa: E402  (puts the harness's modules on the path)

import procs  # noqa: E402


LOAD_TIMEOUT = 30.0  # seconds a page may take to reach the point where the next is asked for

# What each page runs in place of the page-on-screen script (None: that script).
FRAME_SCRIPTS = {
    "onscreen": None,
    "none": "",
    "loop": "<script>(function frame(){requestAnimationFrame(frame);})();</script>",
}


# Two sites on the one loopback server.
HOSTS = ("127.0.0.1", "localhost")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def memory_line():
    rows = procs.memory(os.getpid())
    return f"PSS {sum(r[2] for r in rows) / 1024.0:7.1f} MiB in {len(rows)} processes"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--leave", choices=("beacon", "loaded"), default="beacon")
    ap.add_argument("--loads", type=int, default=200)
    ap.add_argument("--photos", type=int, default=page.HEAVY_PHOTOS, help="photos on a heavy page")
    ap.add_argument("--frames", choices=sorted(FRAME_SCRIPTS), default="onscreen",
                    help="the pages' animation frames: the page-on-screen script's two (onscreen), "
                    "none, or a script that asks for one every frame (loop)")
    ap.add_argument("--sites", type=int, choices=(1, 2), default=1,
                    help="host names each view's pages take in turn")
    ap.add_argument("--swap", action="store_true",
                    help="a new web process for each navigation to another site")
    args = ap.parse_args()
    page.HEAVY_PHOTOS = args.photos
    site.use_port(free_port())
    the_site = SessionSite(FRAME_SCRIPTS[args.frames])
    the_site.site.start()

    window = Gtk.Window(default_width=1600, default_height=1000)
    paned = Gtk.Paned(orientation=Gtk.Orientation.VERTICAL, position=500)
    context = WebKit2.WebContext(process_swap_on_cross_site_navigation_enabled=args.swap)
    views = [WebKit2.WebView(web_context=context), WebKit2.WebView(web_context=context)]
    paned.pack1(views[0], True, True)
    paned.pack2(views[1], True, True)
    window.add(paned)
    window.show_all()

    state = {"k": 0, "scheduled": False, "since": time.monotonic(), "failed": False}
    pages = []  # the two pages on show
    started = time.monotonic()

    def next_load():
        state["scheduled"] = False
        k = state["k"]
        if k and (k % 25 == 0 or k == 10):
            print(f"loads {k:4d}: {memory_line()}", flush=True)
        if k >= args.loads:
            Gtk.main_quit()
            return False
        if k >= 2:
            the_site.drop_page(pages.pop(0))
        pages.append(the_site.put_page(k))
        host = HOSTS[(k // 2) % args.sites]
        views[k % 2].load_uri(site.BASE.replace("127.0.0.1", host) + pages[-1])
        state["k"] = k + 1
        state["since"] = time.monotonic()
        return False

    def watch():
        if time.monotonic() - state["since"] < LOAD_TIMEOUT:
            return True
        print(f"page {state['k'] - 1} did not get on within {LOAD_TIMEOUT:.0f} s", file=sys.stderr)
        state["failed"] = True
        Gtk.main_quit()
        return False

    def schedule(delay_ms):
        if not state["scheduled"]:
            state["scheduled"] = True
            GLib.timeout_add(delay_ms, next_load)

    def on_resource(view, resource, request):
        if args.leave == "beacon" and request.get_uri().split("?")[0].endswith(page.BEACON_PATH):
            schedule(0)

    def on_load_changed(view, event):
        if args.leave == "loaded" and event == WebKit2.LoadEvent.FINISHED and view is views[(state["k"] - 1) % 2]:
            schedule(300)

    for view in views:
        view.connect("resource-load-started", on_resource)
        view.connect("load-changed", on_load_changed)
    schedule(1000)
    watching = GLib.timeout_add_seconds(1, watch)
    Gtk.main()
    if not state["failed"]:
        GLib.source_remove(watching)
    if state["failed"]:
        return 1
    print(f"{args.loads} loads in {time.monotonic() - started:.0f} s "
          f"(leaving each page at: {args.leave}, animation frames: {args.frames}, sites: {args.sites}, swap: {args.swap})")
    end = time.monotonic() + 60
    while time.monotonic() < end:  # a minute with nothing to do, the loop still running
        Gtk.main_iteration_do(False)
        time.sleep(0.01)
    print(f"a minute later: {memory_line()}", flush=True)
    the_site.site.stop()


if __name__ == "__main__":
    sys.exit(main())
