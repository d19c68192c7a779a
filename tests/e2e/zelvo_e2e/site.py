"""The loopback site the end-to-end build of Zelvo talks to.

Every outside address of that build points at http://127.0.0.1:PORT (47811
unless the build was configured with another ZELVO_E2E_PORT, which the test
command then passes on in the environment); this
module serves the pages, feeds and status page it asks for and records the
requests, so a scenario can wait for a fetch to happen. A scenario may put a
hostile answer on a path (`Site.override`): a huge generated body, a
connection that never answers, a body that trickles in.
"""

import datetime
import errno
import http.server
import os
import socket
import threading
import time

PORT = int(os.environ.get("ZELVO_E2E_PORT", "47811"))
BASE = f"http://127.0.0.1:{PORT}"


def use_port(port):
    """Serves on `port`, the one the program under test was built with."""
    global PORT, BASE
    PORT = port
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


FEATURED_PREFIX = "/api/rest_v1/feed/featured/"


def photo_path(date):
    """The featured-content feed of a date, as the program builds it."""
    return f"{FEATURED_PREFIX}{date.year:04}/{date.month:02}/{date.day:02}"


def picture_path(feed_path):
    """The picture that the site's feed at `feed_path` names."""
    return "/images/" + feed_path[len(FEATURED_PREFIX):].replace("/", "-") + ".gif"


def photo_paths():
    """Today's featured-content feed, then yesterday's (the program's retry)."""
    today = datetime.date.today()
    return photo_path(today), photo_path(today - datetime.timedelta(days=1))


def featured_feed(feed_path):
    """A day's featured content as the service writes it, naming a picture on this site."""
    picture = BASE + picture_path(feed_path)
    return ('{"tfa":{"title":"Article"},"image":{"title":"File:Pixel.gif",'
            f'"thumbnail":{{"source":"{picture}","width":1,"height":1}},'
            f'"image":{{"source":"{picture}","width":1,"height":1}},'
            f'"file_page":"{BASE}/wiki/File:Pixel.gif",'
            '"artist":{"text":"Test Artist"},"description":{"text":"One white pixel"}}}')


class Route:
    """A path's answer that is more than a fixed body."""

    def serve(self, handler, site):
        raise NotImplementedError


class Generated(Route):
    """A body of `size` bytes made on the fly from a head and a repeated
    part, streamed in chunks so it is never held in memory. Without
    `declare_length` the body just ends when the connection closes."""

    def __init__(self, kind, size, head, repeat, declare_length=False):
        self.kind, self.size, self.head, self.repeat = kind, size, head, repeat
        self.declare_length = declare_length
        self.served = []  # bytes sent per request, for checks that the reader stopped early

    def chunks(self, chunk_size=1 << 16):
        left = self.size
        head = self.head[:left]
        left -= len(head)
        block = self.repeat * max(1, chunk_size // len(self.repeat))
        yield head
        while left > 0:
            part = block[:left]
            left -= len(part)
            yield part

    def serve(self, handler, site):
        handler.send_response(200)
        handler.send_header("Content-Type", self.kind)
        if self.declare_length:
            handler.send_header("Content-Length", str(self.size))
        handler.send_header("Connection", "close")
        handler.end_headers()
        self.served.append(0)
        for part in self.chunks():
            handler.wfile.write(part)
            self.served[-1] += len(part)


class Hold(Route):
    """Accepts, reads the request, then keeps the socket open and silent
    until the site lets held connections go."""

    def serve(self, handler, site):
        site.wait_released(None)


class Gate(Route):
    """Holds a small answer back until the test opens the gate."""

    def __init__(self, kind, body):
        self.kind, self.body = kind, body.encode("utf-8")
        self._open = threading.Event()

    def open(self):
        self._open.set()

    def serve(self, handler, site):
        while not self._open.wait(0.05):
            if site.wait_released(0):
                return
        handler.send_response(200)
        handler.send_header("Content-Type", self.kind)
        handler.send_header("Content-Length", str(len(self.body)))
        handler.end_headers()
        handler.wfile.write(self.body)


class Refuse(Route):
    """Answers at once with an HTTP error, as a service that is down does."""

    def __init__(self, status=503):
        self.status = status

    def serve(self, handler, site):
        handler.send_response(self.status)
        handler.send_header("Content-Length", "0")
        handler.end_headers()


class Trickle(Route):
    """A small answer whose body comes one byte every `interval` seconds."""

    def __init__(self, kind, body, interval=1.0):
        self.kind, self.body, self.interval = kind, body.encode("utf-8"), interval

    def serve(self, handler, site):
        handler.send_response(200)
        handler.send_header("Content-Type", self.kind)
        handler.send_header("Content-Length", str(len(self.body)))
        handler.end_headers()
        handler.wfile.flush()
        for i in range(len(self.body)):
            handler.wfile.write(self.body[i:i + 1])
            handler.wfile.flush()
            if site.wait_released(self.interval):
                return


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
        # Seconds before each answer, as over a network (the harness's --services-delay).
        self.answer_delay = 0.0
        self._overrides = {}
        self._released = threading.Event()
        self._lock = threading.Lock()
        self._server = None

    def override(self, path, answer):
        """Answers `path` with `answer`, a (kind, body) pair or a Route."""
        with self._lock:
            self._overrides[path] = answer

    def reset(self):
        """Drops the overrides and lets held and trickling connections go."""
        with self._lock:
            self._overrides.clear()
            released, self._released = self._released, threading.Event()
        released.set()

    def wait_released(self, timeout):
        with self._lock:
            event = self._released
        return event.wait(timeout)

    def start(self):
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site._record(self.path)
                if site.answer_delay:
                    time.sleep(site.answer_delay)
                answer = site.lookup(self.path)
                if isinstance(answer, Route):
                    try:
                        answer.serve(self, site)
                    except (BrokenPipeError, ConnectionResetError, socket.timeout):
                        pass  # the program gave up on the answer, as it should
                    self.close_connection = True
                    return
                kind, body = answer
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
        self._server.block_on_close = False
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def stop(self):
        self.reset()
        if self._server:
            self._server.shutdown()
            self._server.server_close()

    def lookup(self, path):
        bare = path.split("?", 1)[0]
        with self._lock:
            if bare in self._overrides:
                return self._overrides[bare]
        if bare in self.pages:
            return self.pages[bare]
        if bare.startswith("/images/"):
            return "image/gif", GIF
        if bare.startswith(FEATURED_PREFIX):
            return "application/json", featured_feed(bare)
        return "text/html", page("Page " + bare)

    def _record(self, path):
        with self._lock:
            self.requests.append((time.monotonic(), path))

    def requested(self, prefix, since=0.0):
        with self._lock:
            return [p for t, p in self.requests if t >= since and p.startswith(prefix)]
