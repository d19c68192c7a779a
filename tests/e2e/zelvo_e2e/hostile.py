"""Hostile input end to end: what the site sends and what the data files hold
is built to hurt, and the program must live through it. Each scenario checks
that the program stays up, that its window answers within a second while the
load is running, and that the user's data files come through a normal close
intact.
"""

import os
import secrets
import time

import gi
import pyatspi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

from . import site  # noqa: E402
from .driver import XK_ESCAPE, Failure, check, do_action, extents, key, mouse, pump, text_of, walk  # noqa: E402
from .scenarios import CAPTION_TAIL, caption, HOME_TITLE  # noqa: E402

STATUS = "/site/ZelvoStatus.htm"
TOP_FEED = "/rss/topstories"
MIB = 1 << 20
PROBE_DEADLINE = 1.0
SITE = site.BASE.encode()

# Data files a user could have; none of these is rewritten by a start and close.
KNOWN_FILES = {
    "CaptionsQV.dll": b"Local one\r\n" + SITE + b"/first.htm\r\n"
                      + b"Local two\r\n" + SITE + b"/second.htm\r\n",
    "NotesQV.dll": b"hostile notes\r\nsecond line\r\n",
    "ZipQV.dll": b"90210\r\n",
    "MBCounter.dll": b" 0 \r\n",
    "MBQV.dll": b"Local first\r\n" + SITE + b"/first.htm\r\n",
}

# NUL bytes, text that is not UTF-8 and a 10 MiB line.
DAMAGED_FILES = {
    "CaptionsQV.dll": (b"Nul\x00 caption\r\n" + SITE + b"/fi\x00rst.htm\r\n\x00\x00\r\n") * 3,
    "NotesQV.dll": b"first\x00 line\r\n\xff bad\r\n" + b"a" * (10 * MIB),
    "ZipQV.dll": b"9\xe9\x0021\r\n",
    "MBCounter.dll": b"\x00 0 \x00\r\n",
    "MBQV.dll": b"Caf\xe9 \x00page\r\n" + SITE + b"/first.htm\r\n",
}
# The exit save writes the zip code back as it was read: NUL bytes dropped, a
# file that is not UTF-8 read as Windows-1252. Notes larger than Zelvo reads
# (8 MiB, or a line over 1 MiB) were loaded only in part, so their file is
# left as it was while the user has not edited them.
DAMAGED_NOTES_SAVED = DAMAGED_FILES["NotesQV.dll"]
DAMAGED_ZIP_SAVED = "9\u00e921\r\n".encode("utf-8")


def write_data_files(profile, files):
    os.makedirs(profile.data_dir, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(profile.data_dir, name), "wb") as f:
            f.write(content)


def check_files(profile, want):
    for name, content in want.items():
        got = profile.data_file(name)
        check(got == content, f"{name} changed: {len(got)} bytes starting {got[:80]!r}, "
                              f"want {len(content)} bytes starting {content[:80]!r}")


def jpeg(width=64, height=48):
    picture = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, False, 8, width, height)
    picture.fill(0x336699FF)
    ok, data = picture.save_to_bufferv("jpeg", [], [])
    check(ok, "could not make a JPEG")
    return bytes(data)


def jpeg_declaring(width, height):
    """A small JPEG whose frame header claims another size."""
    data = bytearray(jpeg())
    sof = data.index(b"\xff\xc0")
    data[sof + 5:sof + 9] = height.to_bytes(2, "big") + width.to_bytes(2, "big")
    return bytes(data)


def feed_with_doctype(title, doctype, item_title, description):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE rss [{doctype}]>\n'
            f'<rss version="2.0"><channel><title>{title}</title>'
            f"<item><title>{item_title}</title><link>{site.BASE}/story/{title}/1.htm</link>"
            f"<description>{description}</description></item>"
            f"<item><title>{title} plain story (AP)</title><description>plain</description></item>"
            f"</channel></rss>")


def external_entity_feed(secret_path):
    return feed_with_doctype("World", f'<!ENTITY xxe SYSTEM "file://{secret_path}">',
                             "World &xxe; story (AP)", "Leak: &xxe; end.")


def billion_laughs_feed():
    levels = ['<!ENTITY lol0 "lol">'] + [
        f'<!ENTITY lol{k} "{("&lol%d;" % (k - 1)) * 10}">' for k in range(1, 10)]
    return feed_with_doctype("US", "".join(levels), "US &lol9; story (AP)", "&lol9;")


def probe(z):
    """One round trip into the program's main loop: the window's place on
    screen and the text of a label are never answered from a cache (the
    controls are looked up once, outside the timing: a walk of the whole
    tree takes hundreds of round trips)."""
    if getattr(z, "probed", None) is None:
        z.probed = (z.control("frmZelvo"), z.control("labelCategory"))
    window, label = z.probed
    started = time.monotonic()
    window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    label.queryText().getText(0, -1)
    took = time.monotonic() - started
    check(took < PROBE_DEADLINE, f"the main window took {took:.2f} s to answer")
    return took


def probe_until(z, what, condition, timeout, every=1.0):
    """Probes the window about once a second until `condition` holds."""
    end = time.monotonic() + timeout
    times = []
    while True:
        check(z.running(), f"Zelvo ended with status {z.process.returncode} while waiting for {what}")
        times.append(probe(z))
        pump()
        if condition():
            return times
        if time.monotonic() >= end:
            raise Failure(f"timed out after {timeout:g} s waiting for {what} "
                          f"({len(times)} probes, slowest {max(times):.2f} s)")
        time.sleep(every)


def close_normally(ctx, z, timeout=8):
    z.close_main_window()
    z.wait_exit(timeout)
    check(z.process.returncode == 0, f"Zelvo ended with status {z.process.returncode}")


def texts_on_screen(z):
    out = []
    for window in z.windows():
        for node in walk(window):
            try:
                out.append(node.name or "")
                out.append(text_of(node))
            except Exception:
                pass
    return out


def check_not_shown(z, token):
    leaked = [t[:120] for t in texts_on_screen(z) if token in t]
    check(not leaked, f"the local file's content shows in the window: {leaked}")


def never_answers(ctx):
    """Status page, feed and photo accepted and never answered: the program
    waits out each time limit with a live window and closes while the last
    photo is still pending."""
    today, last_year = site.photo_paths()
    for path in (STATUS, TOP_FEED, today, last_year):
        ctx.site.override(path, site.Hold())
    profile = ctx.new_profile()
    write_data_files(profile, KNOWN_FILES)
    started = ctx.now()
    z = ctx.launch(profile)
    window = z.main_window()
    times = probe_until(z, "the feed request", lambda: ctx.site.requested(TOP_FEED, started), 20)
    times += probe_until(z, "the home page", lambda: window.name == caption(HOME_TITLE), 20)
    times += probe_until(z, "the retried photo", lambda: ctx.site.requested(last_year, started), 75)
    check(len(ctx.site.requested(TOP_FEED, started)) == 2, "the feed was not asked for twice")
    check(len(times) >= 20, f"only {len(times)} probes while the site held every answer")
    # The photo of last year is still pending: closing must not wait for it past its limit.
    close_normally(ctx, z, timeout=20)
    check_files(profile, KNOWN_FILES)


def oversized(ctx):
    """A 50 MiB status page, a 100 MiB feed, a photo claiming 60000 x 60000
    pixels then a truncated one, over data files with NUL bytes, text that is
    not UTF-8 and a 10 MiB line."""
    today, last_year = site.photo_paths()
    status = site.Generated("text/html", 50 * MIB, b"<html><body><P>", b"<P>123</P>\n")
    big_feed = site.Generated("application/rss+xml", 100 * MIB,
                              b'<?xml version="1.0"?><rss version="2.0"><channel><title>Big</title>',
                              b"<item><title>Big story (AP)</title><description>x</description></item>")
    ctx.site.override(STATUS, status)
    ctx.site.override(TOP_FEED, big_feed)
    ctx.site.override(site.picture_path(today), ("image/jpeg", jpeg_declaring(60000, 60000)))
    whole = jpeg(640, 480)
    ctx.site.override(site.picture_path(last_year), ("image/jpeg", whole[:len(whole) // 2]))
    profile = ctx.new_profile()
    write_data_files(profile, DAMAGED_FILES)
    started = ctx.now()
    z = ctx.launch(profile)
    window = z.main_window()
    times = probe_until(z, "the retried photo", lambda: ctx.site.requested(site.picture_path(last_year), started), 60)
    times += probe_until(z, "the home page", lambda: window.name.endswith(CAPTION_TAIL), 20)
    for _ in range(3):
        times.append(probe(z))
        time.sleep(0.5)
    category, headline = z.control("labelCategory"), z.control("NewHead")
    check(text_of(category) == "Top Stories", f"category shows {text_of(category)!r}")
    check(not text_of(headline).startswith("Big story"), "a story of the cut-off feed is shown")
    for answer in (status, big_feed):
        check(answer.served and max(answer.served) < answer.size,
              f"the program read a {answer.size} byte answer whole (served {answer.served})")
    close_normally(ctx, z)
    want = dict(DAMAGED_FILES, **{"NotesQV.dll": DAMAGED_NOTES_SAVED, "ZipQV.dll": DAMAGED_ZIP_SAVED})
    check_files(profile, want)


def entities_and_trickle(ctx):
    """A status page and feed that trickle in a byte a second, then a feed
    naming a local file in an external entity and a billion-laughs feed. The
    file's content must show nowhere."""
    token = "SECRET-" + secrets.token_hex(8)
    secret_path = os.path.join(ctx.workdir, "secret.txt")
    with open(secret_path, "w", encoding="utf-8") as f:
        f.write(token)
    ctx.site.override(STATUS, site.Trickle("text/html", site.page("Status", "<P>123</P>")))
    ctx.site.override(TOP_FEED, site.Trickle("application/rss+xml", site.feed("Top")))
    ctx.site.override("/rss/world", ("application/rss+xml", external_entity_feed(secret_path)))
    ctx.site.override("/rss/us", ("application/rss+xml", billion_laughs_feed()))
    today, last_year = site.photo_paths()
    profile = ctx.new_profile()
    write_data_files(profile, KNOWN_FILES)
    started = ctx.now()
    z = ctx.launch(profile)
    z.main_window()
    probe_until(z, "the photo", lambda: ctx.site.requested(today, started), 50)
    category, headline = z.control("labelCategory"), z.control("NewHead")
    do_action(z.shown("cmdright"), "click")
    probe_until(z, "the World News category", lambda: text_of(category) == "World News", 10, every=0.3)
    probe_until(z, "a World News story", lambda: text_of(headline).startswith("World"), 10, every=0.3)
    check_not_shown(z, token)
    # libxml2 may refuse the whole billion-laughs feed or keep its entities
    # unexpanded; either way the program keeps answering and shows a short headline.
    do_action(z.shown("cmdright"), "click")
    probe_until(z, "the U.S. News category", lambda: text_of(category) == "U.S. News", 10, every=0.3)
    probe_until(z, "the U.S. News feed", lambda: ctx.site.requested("/rss/us", started), 10, every=0.3)
    for _ in range(5):
        probe(z)
        time.sleep(0.3)
    check(len(text_of(headline)) < 200, f"the headline is {len(text_of(headline))} characters long")
    check_not_shown(z, token)
    news_page = os.path.join(profile.data_dir, "VelmarchFeeds.html")
    with open(news_page, "rb") as f:
        check(token.encode() not in f.read(), "the local file's content is in VelmarchFeeds.html")
    close_normally(ctx, z)
    check_files(profile, KNOWN_FILES)


def hostile_page(ctx):
    """A page that words the engine's own widgets to hurt: a 2 MB title for
    its tooltip, and suggestions for its field of 200 KB each, wider than the
    X server can draw. The pointer rests on the page and the user types into
    the field: the program stays up and answers throughout."""
    words = "word " * 400000
    suggestions = "".join(f"<option>{'word ' * 40000}{k}</option>" for k in range(3))
    body = (f"<div title='{words}' style='position:fixed;left:0;top:60px;right:0;bottom:0'></div>"
            "<input list=d oninput='fetch(\"/typed/\" + this.value)' "
            "style='position:fixed;left:0;top:0;width:300px;height:40px'>"
            f"<datalist id=d>{suggestions}</datalist>")
    ctx.site.override("/hostile.htm", ("text/html", site.page("Hostile", body)))
    z = ctx.launch(args=[f"{site.BASE}/hostile.htm"])
    window = z.main_window()
    probe_until(z, "the hostile page", lambda: window.name == caption("Hostile"), 30)
    x, y, w, h = extents(z.shown("brw1Frame"))  # the page fills it
    mouse(x + w // 2, y + h // 2, "abs")
    time.sleep(0.1)
    mouse(x + w // 2 + 10, y + h // 2 + 10, "abs")  # still, over the titled part: the tooltip comes
    for _ in range(4):
        probe(z)
        time.sleep(0.5)
    mouse(x + 20, y + 20, "b1c")
    time.sleep(0.3)
    for c in "wo":
        key(ord(c))
    probe_until(z, "the page to have the typed text", lambda: ctx.site.requested("/typed/wo"), 20, every=0.5)
    for _ in range(3):
        probe(z)
        time.sleep(0.5)
    key(XK_ESCAPE)
    close_normally(ctx, z)


def greedy_page(ctx):
    """A page that fills 50 MB arrays as fast as it can, up to 6 GB. The
    program ends its process at the cap (half the machine's memory, at most
    4 GB), the pane says so in its caption, and the window answers
    throughout."""
    grow = ("<script>const held = []; const grow = setInterval(() => {"
            " held.push(new Uint8Array(50e6).fill(1)); if (held.length == 120) clearInterval(grow); }, 20);"
            "</script>")
    ctx.site.override("/greedy.htm", ("text/html", site.page("Greedy", grow)))
    z = ctx.launch(args=[f"{site.BASE}/greedy.htm"])
    window = z.main_window()
    probe_until(z, "the page's process to be ended", lambda: window.name == caption("This page stopped"), 30,
                every=0.5)
    close_normally(ctx, z)


SCENARIOS = [
    hostile_page,
    greedy_page,
    oversized,
    entities_and_trickle,
    never_answers,
]
