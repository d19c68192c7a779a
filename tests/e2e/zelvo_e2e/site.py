"""The loopback site the end-to-end build of Zelvo talks to.

Every outside address of that build points at http://127.0.0.1:47811; this
module serves the pages, feeds and status page it asks for and records the
requests, so a scenario can wait for a fetch to happen.
"""

import errno
import http.server
import threading
import time

PORT = 47811
BASE = f"http://127.0.0.1:{PORT}"


def page(title, body=""):
    return (f"<html><head><title>{title}</title></head>"
            f"<body><h1>{title}</h1>{body}</body></html>")


def feed(category, count=3):
    # Titles end like the news service's, in a source in parentheses, which
    # the headline line leaves out.
    items = "".join(
        f"<item><title>{category} story {k} from the news desk (AP)</title>"
        f"<link>{BASE}/story/{category.replace(' ', '')}/{k}.htm</link>"
        f"<description>&lt;b&gt;{category}&lt;/b&gt; text of story {k}.</description>"
        f"<pubDate>Mon, 06 May 2024 10:0{k}:00 GMT</pubDate></item>"
        for k in range(1, count + 1))
    return (f'<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>'
            f"<title>{category}</title>{items}</channel></rss>")


FEEDS = {
    "topstories": "Top", "world": "World", "us": "US", "tech": "Tech",
    "business": "Business", "politics": "Politics", "sports": "Sports",
    "entertainment": "Entertainment", "health": "Health",
    "oddlyenough": "Odd", "science": "Science", "oped": "OpEd",
}

# One white pixel, enough for the photo of the day.
GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04"
       b"\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


class Site:
    """Pages by path; a path not listed gets a small page titled after it."""

    def __init__(self):
        self.pages = {
            "/home.htm": ("text/html", page("Zelvo Home")),
            "/site/ZelvoStatus.htm": ("text/html", page("Status", "<P>123</P>")),
            "/site/ZelvoUses.htm": ("text/html", page("Uses")),
            "/site/ZelvoHelp/ZelvoHelp4Pro.htm": ("text/html", page("Zelvo Help")),
            "/first.htm": ("text/html", page("First Local Page")),
            "/second.htm": ("text/html", page("Second Local Page")),
        }
        for path, name in FEEDS.items():
            self.pages[f"/rss/{path}"] = ("application/rss+xml", feed(name))
        self.requests = []
        self._lock = threading.Lock()
        self._server = None

    def start(self):
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site._record(self.path)
                kind, body = site.lookup(self.path)
                data = body if isinstance(body, bytes) else body.encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        try:
            self._server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
        except OSError as e:
            if e.errno == errno.EADDRINUSE:
                raise SystemExit(f"e2e: port {PORT} on 127.0.0.1 is taken; the end-to-end "
                                 "build of Zelvo needs it for its loopback site") from e
            raise
        self._server.daemon_threads = True
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def stop(self):
        if self._server:
            self._server.shutdown()
            self._server.server_close()

    def lookup(self, path):
        bare = path.split("?", 1)[0]
        if bare in self.pages:
            return self.pages[bare]
        if bare.startswith("/images/"):
            return "image/gif", GIF
        return "text/html", page("Page " + bare)

    def _record(self, path):
        with self._lock:
            self.requests.append((time.monotonic(), path))

    def requested(self, prefix, since=0.0):
        with self._lock:
            return [p for t, p in self.requests if t >= since and p.startswith(prefix)]
