"""The page server: 127.0.0.1 on a free port, in a thread, recording when each
run's page and beacon are requested."""

import http.server
import sys
import threading
import time
import urllib.parse

import page


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 60  # an idle keep-alive connection ends its thread

    def do_GET(self):
        self._serve(with_body=True)

    def do_HEAD(self):
        self._serve(with_body=False)

    def _serve(self, with_body):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query)
        try:
            run = int(query.get("run", ["-1"])[0])
        except ValueError:
            run = -1
        body, kind = self.server.owner.content(parts.path, run)
        if body is None:
            body, kind = b"not here\n", "text/plain"
            self.send_response(404)
        else:
            self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, *args):
        pass


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser killed at the end of its run drops its open connections.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


class PageServer:
    def __init__(self, heavy=False):
        self._heavy = heavy
        self._photos = [page.make_photo(i) for i in range(page.HEAVY_PHOTOS)] if heavy else []
        self._png = page.make_png()
        self._gif = page.make_gif()
        self._lock = threading.Condition()
        self._requests = {}  # (run, "page" | "beacon") -> [monotonic times]
        self._httpd = None
        self._thread = None

    def start(self):
        self._httpd = _Server(("127.0.0.1", 0), _Handler)
        self._httpd.owner = self
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()

    def url(self, run):
        return "http://127.0.0.1:%d%s?run=%d" % (self._httpd.server_address[1], page.PAGE_PATH, run)

    def make_page(self, run):
        return page.make_heavy_page(run) if self._heavy else page.make_page(run)

    def page_size(self):
        """Bytes of the page with everything it shows."""
        return len(self.make_page(0)) + sum(len(p) for p in self._photos) + (
            0 if self._heavy else len(self._png) + len(self._gif))

    def content(self, path, run):
        now = time.monotonic()
        if path == page.PAGE_PATH:
            self._record(run, "page", now)
            return self.make_page(run), "text/html; charset=utf-8"
        if path == page.BEACON_PATH:
            self._record(run, "beacon", now)
            return page.BEACON_GIF, "image/gif"
        if path == page.ONSCREEN_PATH:
            self._record(run, "onscreen", now)
            return page.BEACON_GIF, "image/gif"
        if path.startswith(page.PHOTO_PREFIX) and path.endswith(".png"):
            try:
                return self._photos[int(path[len(page.PHOTO_PREFIX):-4])], "image/png"
            except (ValueError, IndexError):
                return None, None
        if path == page.PNG_PATH:
            return self._png, "image/png"
        if path == page.GIF_PATH:
            return self._gif, "image/gif"
        return None, None

    def _record(self, run, what, when):
        with self._lock:
            self._requests.setdefault((run, what), []).append(when)
            self._lock.notify_all()

    def first_request(self, run, what):
        with self._lock:
            times = self._requests.get((run, what))
            return times[0] if times else None

    def request_count(self, run, what):
        with self._lock:
            return len(self._requests.get((run, what), ()))

    def wait_beacon(self, run, timeout, what="beacon"):
        """The time of the run's first `what` request, waiting up to `timeout`."""
        with self._lock:
            self._lock.wait_for(lambda: (run, what) in self._requests, timeout)
            times = self._requests.get((run, what))
            return times[0] if times else None
