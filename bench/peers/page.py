"""The test page the browsers load, and the two pictures it shows.

Everything is generated from a fixed seed, so every run and every machine
serves the same bytes; nothing is read from disk.
"""

import random
import struct
import zlib

BEACON_PATH = "/beacon.gif"
# Asked for once the page has drawn a frame while visible.
ONSCREEN_PATH = "/onscreen.gif"
PAGE_PATH = "/page.html"
PNG_PATH = "/img/chart.png"
GIF_PATH = "/img/badge.gif"
# The heavy page's photos: /img/photo-K.png for K below HEAVY_PHOTOS.
PHOTO_PREFIX = "/img/photo-"
HEAVY_PHOTOS = 12

# The smallest valid GIF: one transparent pixel.
BEACON_GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
              b"!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
              b"\x00\x02\x02D\x01\x00;")

_WORDS = ("river market winter signal harbour garden copper lantern village "
          "morning station archive meadow council quarter theatre orchard "
          "journal bridge museum valley engine harvest letter season canal "
          "gallery festival weather island library compass").split()


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def make_png(width=480, height=240):
    """An RGB bar chart on a soft gradient, as PNG bytes."""
    rng = random.Random(7)
    bars = [rng.randint(height // 5, height - 20) for _ in range(12)]
    bar_w = width // len(bars)
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")  # filter type: none
        for x in range(width):
            bar = bars[min(x // bar_w, len(bars) - 1)]
            if x % bar_w > 4 and height - y <= bar:
                row += bytes((40, 90 + (x // bar_w) * 12, 160))
            else:
                row += bytes((235 - y // 8, 240 - y // 12, 250))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(b"".join(rows), 6))
            + _png_chunk(b"IEND", b""))


def _gif_lzw(pixels, min_code_size=7):
    """LZW data that never grows the code table: a clear code every 100 pixels
    keeps every code 8 bits wide, which any decoder accepts."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    for i, p in enumerate(pixels):
        if i % 100 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def make_photo(index, width=400, height=300):
    """A noisy picture that does not compress, about 350 KB of PNG, as a
    photo on a news page weighs."""
    rng = random.Random(1000 + index)
    rows = []
    for y in range(height):
        noise = rng.randbytes(width * 3)
        row = bytearray(b"\x00")
        for x in range(width):
            base = (x * 255 // width + y // 2 + index * 20) % 256
            row += bytes(((base + noise[3 * x]) % 256, (base // 2 + noise[3 * x + 1]) % 256,
                          (255 - base + noise[3 * x + 2]) % 256))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(b"".join(rows), 6))
            + _png_chunk(b"IEND", b""))


def make_gif(width=160, height=60):
    """A striped badge with 128 palette colours, as GIF bytes."""
    palette = bytearray()
    for i in range(128):
        palette += bytes((i * 2, 255 - i * 2, (i * 5) % 256))
    pixels = [((x // 8 + y // 6) * 9) % 128 for y in range(height) for x in range(width)]
    header = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF6, 0, 0)
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return header + bytes(palette) + image + _gif_lzw(pixels) + b";"


def _sentence(rng):
    words = [rng.choice(_WORDS) for _ in range(rng.randint(8, 18))]
    return " ".join(words).capitalize() + "."


def _paragraphs(rng, count):
    return "\n".join(
        "<p>" + " ".join(_sentence(rng) for _ in range(rng.randint(3, 6))) + "</p>"
        for _ in range(count))


def _table(rng, rows):
    out = ["<table>", "<thead><tr><th>#</th><th>Place</th><th>Visitors</th>"
           "<th>Change</th><th>Note</th></tr></thead>", "<tbody>"]
    for i in range(rows):
        out.append("<tr><td>%d</td><td>%s %s</td><td>%d</td><td>%+.1f%%</td><td>%s</td></tr>" % (
            i + 1, rng.choice(_WORDS).title(), rng.choice(_WORDS), rng.randint(100, 99999),
            rng.uniform(-20, 20), _sentence(rng)))
    out.append("</tbody></table>")
    return "\n".join(out)


_STYLE = """body{font-family:sans-serif;margin:0 auto;max-width:60em;color:#222}
header{background:#234;color:#fff;padding:1em}nav a{margin-right:1em;color:#cde}
table{border-collapse:collapse;width:100%}td,th{border:1px solid #ccc;padding:2px 6px}
tr:nth-child(even){background:#f4f6f8}figure{float:right;margin:0 0 1em 1em}"""


def onscreen_script(run):
    """Asks for ONSCREEN_PATH after the first frame drawn while the page is
    visible: a page loaded behind a splash waits until it is shown."""
    return ("<script>(function(){function beacon(){requestAnimationFrame(function(){"
            "requestAnimationFrame(function(){new Image().src='%s?run=%d';});});}"
            "if(document.visibilityState==='visible'){beacon();return;}"
            "document.addEventListener('visibilitychange',function shown(){"
            "if(document.visibilityState!=='visible')return;"
            "document.removeEventListener('visibilitychange',shown);beacon();});})();</script>"
            % (ONSCREEN_PATH, run))


def make_heavy_page(run):
    """A few MB: about 1 MB of text and tables, HEAVY_PHOTOS photos of about
    350 KB each and a script that works through the text; the beacons end it."""
    rng = random.Random(43)
    parts = ["<header><h1>The Valley Courier, weekend edition</h1></header>"]
    for i in range(HEAVY_PHOTOS):
        parts.append('<h2>%s</h2>\n<figure><img src="%s%d.png" width="400" height="300" alt="Photo %d">'
                     "<figcaption>%s</figcaption></figure>\n%s\n%s" % (
                         _sentence(rng), PHOTO_PREFIX, i, i, _sentence(rng), _paragraphs(rng, 60),
                         _table(rng, 60)))
    parts.append('<footer><p id="stamp">Printed at the harbour office.</p></footer>')
    parts.append("<script>var words=0;document.querySelectorAll('p').forEach(function(p){"
                 "words+=p.textContent.split(' ').length;});"
                 "document.getElementById('stamp').textContent+=' '+words+' words';</script>")
    parts.append(onscreen_script(run))
    parts.append('<img src="%s?run=%d" width="1" height="1" alt="">' % (BEACON_PATH, run))
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>The Valley Courier</title><style>%s</style></head>\n<body>\n%s\n</body></html>\n"
            % (_STYLE, "\n".join(parts))).encode("utf-8")


def make_page(run):
    """About 50 KB of HTML; the beacon for `run` is the body's last element."""
    rng = random.Random(42)
    nav = " ".join('<a href="#s%d">%s</a>' % (i, w.title()) for i, w in enumerate(_WORDS[:8]))
    sections = []
    for i in range(6):
        sections.append('<h2 id="s%d">%s</h2>\n%s' % (i, _sentence(rng), _paragraphs(rng, 7)))
    body = "\n".join([
        "<header><h1>The Valley Courier</h1><nav>%s</nav></header>" % nav,
        '<figure><img src="%s" width="480" height="240" alt="Visitors by month">'
        "<figcaption>Visitors by month</figcaption></figure>" % PNG_PATH,
        sections[0], sections[1],
        '<p><img src="%s" width="160" height="60" alt="Badge"></p>' % GIF_PATH,
        _table(rng, 160),
        "\n".join(sections[2:]),
        '<footer><p id="stamp">Printed at the harbour office.</p></footer>',
        "<script>document.getElementById('stamp').textContent += ' ' + document.title;</script>",
        onscreen_script(run),
        '<img src="%s?run=%d" width="1" height="1" alt="">' % (BEACON_PATH, run),
    ])
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>The Valley Courier</title><style>%s</style></head>\n<body>\n%s\n</body></html>\n"
            % (_STYLE, body)).encode("utf-8")
