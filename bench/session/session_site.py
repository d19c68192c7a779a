"""The loopback site of the long session: the end-to-end site with the
session's pages (every other one a page of a few MB with photos), a day's
news and a day's photo. Kept apart from the driver so that a program with no
accessibility client (left_while_loading.py) can serve the same pages."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench", "peers"))

import page  # noqa: E402
from zelvo_e2e import site  # noqa: E402

PHOTO_VARIANTS = 10  # photo addresses per heavy page slot: the caches see new pictures
LOADED_PATH = "/loaded.gif"  # asked for by a page's load event, when every picture is in
LOADED_SCRIPT = (f"<script>addEventListener('load',function(){{new Image().src='{LOADED_PATH}?run=0'}})"
                 "</script>\n</body>")
STORIES_PER_FEED = 20


def news_feed(title, day):
    """A category's feed on `day`: the stories change with the day."""
    items = "".join(
        f"<item><title>Day {day}: {title} story {k} from the news desk (AP)</title>"
        f"<link>{site.BASE}/story/{title}/{day}/{k}.htm</link>"
        f"<description>&lt;p&gt;{title}, day {day}: " + "words of the story " * 40 +
        f"&lt;/p&gt;</description><pubDate>Mon, 06 May 2024 10:{k:02}:00 GMT</pubDate></item>"
        for k in range(1, STORIES_PER_FEED + 1))
    return (f'<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>'
            f"<title>{title}</title>{items}</channel></rss>")


class SessionSite:
    """The end-to-end site with the session's pages, a day's news and photo."""

    def __init__(self, frame_script=None):
        self.site = site.Site()
        print("making the pages and pictures ...", flush=True)
        photos = [page.make_photo(i) for i in range(page.HEAVY_PHOTOS)]
        for v in range(PHOTO_VARIANTS):
            for i, photo in enumerate(photos):
                self.site.pages[f"{page.PHOTO_PREFIX}{v}-{i}.png"] = ("image/png", photo)
        self.site.pages[page.PNG_PATH] = ("image/png", page.make_png())
        self.site.pages[page.GIF_PATH] = ("image/gif", page.make_gif())
        for path in (page.BEACON_PATH, page.ONSCREEN_PATH, LOADED_PATH):
            self.site.pages[path] = ("image/gif", page.BEACON_GIF)
        self._heavy = page.make_heavy_page(0).replace(b"\n</body>", LOADED_SCRIPT.encode(), 1)
        self._light = page.make_page(0).replace(b"\n</body>", LOADED_SCRIPT.encode(), 1)
        if frame_script is not None:  # in place of the page-on-screen script; see left_while_loading.py
            script = page.onscreen_script(0).encode()
            self._heavy = self._heavy.replace(script, frame_script.encode())
            self._light = self._light.replace(script, frame_script.encode())
        self._day_photos = {}
        self.day = 0
        self.new_day()

    def new_day(self):
        """Tomorrow's news in every category and a new photo of the day."""
        self.day += 1
        for path, title in site.FEEDS.items():
            self.site.pages[f"/rss/{path}"] = ("application/rss+xml", news_feed(title, self.day))
        picture = self._day_photos.setdefault(self.day, page.make_photo(100 + self.day, 800, 600))
        for feed_path in site.photo_paths():
            self.site.override(site.picture_path(feed_path), ("image/png", picture))

    def put_page(self, k):
        """Page `k` of the session; its last element asks for the beacon `k`."""
        path = f"/long/{'heavy' if k % 2 == 0 else 'light'}-{k}.html"
        body = self._heavy if k % 2 == 0 else self._light
        body = body.replace(b"?run=0", f"?run={k}".encode())
        body = body.replace(page.PHOTO_PREFIX.encode(), f"{page.PHOTO_PREFIX}{k % PHOTO_VARIANTS}-".encode())
        self.site.pages[path] = ("text/html", body)
        return path

    def drop_page(self, path):
        self.site.pages.pop(path, None)

    def beacon_seen(self, k):
        want = f"{page.BEACON_PATH}?run={k}"
        return any(p == want for p in self.site.requested(page.BEACON_PATH))

    def loaded_seen(self, k):
        want = f"{LOADED_PATH}?run={k}"
        return any(p == want for p in self.site.requested(LOADED_PATH))
