#!/usr/bin/python3
"""Does the engine alone keep the memory of pages left while they load?

    bench/window/run-on-own-display.sh /usr/bin/python3 \
        bench/session/left_while_loading.py [--leave beacon|loaded] [--loads 200]
        [--photos N] [--no-frame-callbacks]

Not Zelvo: two bare WebKitGTK views in one window, WebKit's own settings, the
long session's pages (every other one a page of a few MB with a dozen photos)
from a loopback server, loaded alternately into the two views. With
--leave beacon the next page is asked for as soon as the page's last element
is requested, the way the long session goes on; with --leave loaded only once
the page has finished loading and 300 ms more have passed.
--no-frame-callbacks leaves out the pages' page-on-screen script, whose
animation-frame callbacks are still pending when a page is left early. Prints the
program's PSS (its web and network processes included) every 25 loads and
after a minute with nothing to do.

Needs python3-gi and gir1.2-webkit2-4.1. A measuring tool for
docs/PERFORMANCE.md, not part of the test suite.
"""

import argparse
import http.server
import os
import sys
import threading
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "peers"))

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

import page  # noqa: E402
import procs  # noqa: E402

PHOTO_VARIANTS = 10  # as in the long session: the caches keep seeing new pictures


def serve(heavy_photos, frame_callbacks):
    page.HEAVY_PHOTOS = heavy_photos
    files = {page.PNG_PATH: ("image/png", page.make_png()), page.GIF_PATH: ("image/gif", page.make_gif())}
    photos = [page.make_photo(i) for i in range(heavy_photos)]
    for v in range(PHOTO_VARIANTS):
        for i, photo in enumerate(photos):
            files[f"{page.PHOTO_PREFIX}{v}-{i}.png"] = ("image/png", photo)
    heavy, light = page.make_heavy_page(0), page.make_page(0)
    if not frame_callbacks:
        script = page.onscreen_script(0).encode()
        heavy, light = heavy.replace(script, b""), light.replace(script, b"")

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            path = self.path.split("?")[0]
            if path.startswith("/long/"):
                kind, k = path[len("/long/"):].split(".")[0].split("-")
                body = (heavy if kind == "heavy" else light).replace(b"?run=0", f"?run={k}".encode())
                body = body.replace(page.PHOTO_PREFIX.encode(),
                                    f"{page.PHOTO_PREFIX}{int(k) % PHOTO_VARIANTS}-".encode())
                kind = "text/html"
            elif path in files:
                kind, body = files[path]
            elif path in (page.BEACON_PATH, page.ONSCREEN_PATH):
                kind, body = "image/gif", page.BEACON_GIF
            else:
                kind, body = "text/plain", b""
            self.send_response(200 if body else 404)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def pss_mib():
    return sum(r[2] for r in procs.memory(os.getpid())) / 1024.0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--leave", choices=("beacon", "loaded"), default="beacon")
    ap.add_argument("--loads", type=int, default=200)
    ap.add_argument("--photos", type=int, default=page.HEAVY_PHOTOS, help="photos on a heavy page")
    ap.add_argument("--no-frame-callbacks", action="store_true",
                    help="pages without their page-on-screen script (two animation frames, then a picture)")
    args = ap.parse_args()
    port = serve(args.photos, not args.no_frame_callbacks)

    window = Gtk.Window(default_width=1600, default_height=1000)
    paned = Gtk.Paned(orientation=Gtk.Orientation.VERTICAL, position=500)
    views = [WebKit2.WebView(), WebKit2.WebView()]
    paned.pack1(views[0], True, True)
    paned.pack2(views[1], True, True)
    window.add(paned)
    window.show_all()

    state = {"k": 0, "scheduled": False}
    started = time.monotonic()

    def next_load():
        state["scheduled"] = False
        k = state["k"]
        if k and (k % 25 == 0 or k == 10):
            print(f"loads {k:4d}: PSS {pss_mib():7.1f} MiB", flush=True)
        if k >= args.loads:
            Gtk.main_quit()
            return False
        kind = "heavy" if k % 2 == 0 else "light"
        views[k % 2].load_uri(f"http://127.0.0.1:{port}/long/{kind}-{k}.html")
        state["k"] = k + 1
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
    Gtk.main()
    print(f"{args.loads} loads in {time.monotonic() - started:.0f} s (leaving each page at: {args.leave}"
          f"{', no frame callbacks' if args.no_frame_callbacks else ''})")
    end = time.monotonic() + 60
    while time.monotonic() < end:  # a minute with nothing to do, the loop still running
        Gtk.main_iteration_do(False)
        time.sleep(0.01)
    print(f"a minute later: PSS {pss_mib():7.1f} MiB", flush=True)


if __name__ == "__main__":
    main()
