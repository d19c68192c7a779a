"""The end-to-end scenarios, in the order they run."""

import os
import stat
import time

import pyatspi

from . import site
from .driver import (XK_END, XK_ESCAPE, XK_RETURN, Failure, Skip, check, click, do_action, extents, has_state, key, mouse_at, showing, text_of,
                     wait_for, walk)

CAPTION_TAIL = " - brought to you by Velmarch Software"
HOME_TITLE = "Zelvo Home"


def caption(title):
    return title + CAPTION_TAIL


def started(ctx, profile=None):
    """A fresh run that has finished starting: the home page is in the caption."""
    z = ctx.launch(profile)
    window = z.main_window()
    wait_for("the home page's caption", lambda: window.name == caption(HOME_TITLE), 20)
    return z


def require(z, acc_id, feature):
    if z.find(acc_id) is None:
        raise Skip(f"{feature} not in this build yet (no control {acc_id})")


def check_crlf(data, name):
    check(data.endswith(b"\r\n"), f"{name} does not end with CR LF: {data!r}")
    check(b"\n" not in data.replace(b"\r\n", b"") and b"\r" not in data.replace(b"\r\n", b""),
          f"{name} has a line break other than CR LF: {data!r}")


def start_and_close(ctx):
    z = ctx.launch()
    wait_for("the start-up splash", lambda: ctx.seen_window(z, "frmSplash"), 20)
    window = z.main_window()
    # While the home page loads the follow timer shows "Working on it".
    check(window.name in ("Zelvo", "Working on it") or window.name.endswith(CAPTION_TAIL),
          f"unexpected main window caption {window.name!r}")
    wait_for("the home page's caption", lambda: window.name == caption(HOME_TITLE), 20)
    notes = z.control("txtNotes")
    notes.queryEditableText().setTextContents("first line\nsecond line")
    wait_for("the notes text", lambda: text_of(notes) == "first line\nsecond line")

    z.close_main_window()
    wait_for("the exit splash", lambda: ctx.seen_window(z, "splash"), 5)
    closed_at = ctx.now()
    z.wait_exit(6)
    check(ctx.now() - closed_at < 5.0, "Zelvo took more than 5 s to end after the exit splash")
    check(z.process.returncode == 0, f"Zelvo ended with status {z.process.returncode}")
    notes_file = z.profile.data_file("NotesQV.dll")
    check_crlf(notes_file, "NotesQV.dll")
    check(notes_file == b"first line\r\nsecond line\r\n", f"NotesQV.dll holds {notes_file!r}")
    zip_file = z.profile.data_file("ZipQV.dll")
    check_crlf(zip_file, "ZipQV.dll")
    check(zip_file.strip() == b"10001", f"ZipQV.dll holds {zip_file!r}")


def address_list(z, box_id):
    box = z.control(box_id)
    return [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_MENU_ITEM]


def navigate_from_address_box(ctx):
    z = started(ctx)
    before = address_list(z, "Add1")
    address = f"{site.BASE}/first.htm"
    z.type_address("Add1", address)
    window = z.main_window()
    wait_for("the new page's caption", lambda: window.name == caption("First Local Page"))
    wait_for("the address list to grow", lambda: len(address_list(z, "Add1")) == len(before) + 1)
    check(address_list(z, "Add1")[-1] == address, f"address list is {address_list(z, 'Add1')}")
    check(ctx.site.requested("/first.htm"), "the site never served /first.htm")


def typing_while_a_page_loads(ctx):
    """A load that ends while the user types in the address box leaves their
    text alone; after Enter the box follows the pane again, and Esc takes
    typing back."""
    z = started(ctx)
    window = z.main_window()
    gate = site.Gate("text/html", site.page("Slow Local Page"))
    ctx.site.override("/slow.htm", gate)
    slow = f"{site.BASE}/slow.htm"
    z.type_address("Add1", slow)
    wait_for("the slow page's request", lambda: ctx.site.requested("/slow.htm"))
    entry = z.address_entry("Add1")
    key(XK_END)  # the focus came with the text selected
    for c in "/more":
        key(ord(c))
    typed = slow + "/more"
    wait_for("the typing to show", lambda: text_of(entry) == typed)

    gate.open()
    wait_for("the slow page's caption", lambda: window.name == caption("Slow Local Page"))
    wait_for("the address list to take the slow page", lambda: slow in address_list(z, "Add1"))
    time.sleep(0.5)  # the pane's follow timer ticks every millisecond
    check(text_of(entry) == typed, f"Add1 shows {text_of(entry)!r}, not what was typed")

    key(XK_RETURN)
    wait_for("the typed page's caption", lambda: window.name == caption("Page /slow.htm/more"))
    # Back keeps the focus in the box; the typing was sent, so the box follows.
    back = next(n for n in walk(z.control("tb1.Back")) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    click(back)
    wait_for("the slow page's caption again", lambda: window.name == caption("Slow Local Page"))
    check(has_state(entry, pyatspi.STATE_FOCUSED), "Add1 lost the focus")
    wait_for("the box to follow the page", lambda: text_of(entry) == slow)

    # Esc takes back what was typed.
    key(XK_END)
    for c in "/x":
        key(ord(c))
    wait_for("the new typing to show", lambda: text_of(entry) == slow + "/x")
    key(XK_ESCAPE)
    wait_for("Esc to put the page's address back", lambda: text_of(entry) == slow)


def arrangement(z):
    """Which panes are on screen, read from the panes and their address boxes."""
    panes = []
    for n in ("1", "2"):
        box, browser = showing(z.find("Add" + n)), z.find("brw" + n)
        states = browser.getState().getStates()
        # The web view reports its own states only in some WebKit versions.
        check(not states or showing(browser) == box, f"brw{n} and Add{n} disagree about being shown")
        panes.append(box)
    return {(True, False): "top", (True, True): "both", (False, True): "bottom"}.get(tuple(panes), "none")


def expect_arrangement(z, want, split_caption, merge_caption):
    # A start that shares the machine with other work can take a good while
    # to show; what is checked is the arrangement, not how soon it comes.
    wait_for(f"the {want} arrangement", lambda: arrangement(z) == want, 20)
    for acc_id, want_caption in (("cmdSplit", split_caption), ("cmdMergeUp", merge_caption)):
        button = z.find(acc_id)
        if want_caption is None:
            check(not showing(button), f"{acc_id} is shown in the {want} arrangement")
            continue
        try:
            wait_for(f"{acc_id} captioned {want_caption}",
                     lambda: showing(button) and button.name == want_caption, 20)
        except Failure as failure:
            fresh = z.find(acc_id)
            raise Failure(f"{failure}; it reads shown={showing(button)} name={button.name!r}, "
                          f"found again shown={showing(fresh)} name={fresh.name if fresh else None!r}")


def split_and_merge(ctx):
    z = started(ctx)
    expect_arrangement(z, "top", "Split", None)
    do_action(z.control("cmdSplit"), "click")
    expect_arrangement(z, "both", "Merge", "Merge")
    do_action(z.control("cmdMergeUp"), "click")
    expect_arrangement(z, "bottom", None, "Split")
    do_action(z.control("cmdMergeUp"), "click")
    expect_arrangement(z, "both", "Merge", "Merge")
    do_action(z.control("cmdSplit"), "click")
    expect_arrangement(z, "top", "Split", None)


def free_point(frame):
    """A point inside `frame` that none of its shown children covers."""
    fx, fy, fw, fh = extents(frame)
    # The bookmark labels, their clickable boxes and the bar's title; not the
    # inner panels that fill the whole bar.
    covered = [extents(c) for c in walk(frame)
               if c != frame and showing(c) and (c.getRole() == pyatspi.ROLE_LABEL or c.name)]
    for x in range(fx + fw - 3, fx + 2, -7):
        for y in (fy + fh // 2, fy + 3, fy + fh - 4):
            if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in covered):
                return x, y
    raise Failure(f"no free point in {frame.accessibleId}")


def store_and_follow_bookmark(ctx):
    profile = ctx.new_profile()
    z = started(ctx, profile)
    require(z, "BookmarkLabel0", "The bookmark bars")
    address = f"{site.BASE}/second.htm"
    z.type_address("Add1", address)
    window = z.main_window()
    wait_for("the second page's caption", lambda: window.name == caption("Second Local Page"))
    mouse_at(z.shown("BM1"), "b3c", free_point(z.find("BM1")))
    label = z.control("BookmarkLabel0")
    wait_for("label 0 to get a caption", lambda: text_of(label) != "")
    stored = text_of(label)
    ctx.close_and_wait(z)

    z = started(ctx, profile)
    label = z.shown("BookmarkLabel0")
    wait_for("label 0 to keep its caption", lambda: text_of(label) == stored)
    mouse_at(label, "b1c")
    window = z.main_window()
    wait_for("the bookmarked page's caption", lambda: window.name == caption("Second Local Page"))


def magic_bookmark_items(z):
    return [n for n in walk(z.control("MBlist"))
            if n.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM) and n.name]


def magic_bookmarks(ctx):
    z = started(ctx)
    require(z, "MBlist", "Magic Bookmarks")
    address = f"{site.BASE}/first.htm"
    z.type_address("Add1", address)
    window = z.main_window()
    wait_for("the first page's caption", lambda: window.name == caption("First Local Page"))
    do_action(z.shown("cmdTop"), "click")
    item = wait_for("a Magic Bookmark in the list", lambda: (magic_bookmark_items(z) or [None])[0])
    # The save runs on a thread of its own and lands a moment after the list shows it.
    wait_for("MBQV.dll to hold the new entry", lambda: b"first.htm" in z.profile.data_file("MBQV.dll"))

    z.type_address("Add1", f"{site.BASE}/second.htm")
    wait_for("the second page's caption", lambda: window.name == caption("Second Local Page"))
    mouse_at(item, "b1c")
    mouse_at(item, "b1d")
    wait_for("the Magic Bookmark to open", lambda: window.name == caption("First Local Page"))

    mouse_at(item, "b3c")
    delete = wait_for("the Delete menu item", lambda: ctx.menu_item(z, "Delete"))
    do_action(delete, "click")
    wait_for("the list to be empty", lambda: not magic_bookmark_items(z))
    wait_for("MBQV.dll to lose the entry", lambda: b"first.htm" not in z.profile.data_file("MBQV.dll"))


def news_categories_and_stories(ctx):
    z = started(ctx)
    require(z, "labelCategory", "The news area")
    category, headline = z.control("labelCategory"), z.control("NewHead")
    wait_for("the first category", lambda: text_of(category) == "Top Stories", 20)
    wait_for("the first story", lambda: text_of(headline).startswith("Top story"), 20)
    do_action(z.shown("cmdright"), "click")
    wait_for("the next category", lambda: text_of(category) == "World News")
    wait_for("a World News story", lambda: text_of(headline).startswith("World story"))
    first = text_of(headline)
    do_action(z.shown("cmdNewStory"), "click")
    wait_for("the next story", lambda: text_of(headline) not in ("", first))


def news_kept_for_a_start_without_the_service(ctx):
    """A second start with the news service down shows the stories of the
    first; a category never fetched says it is unavailable."""
    profile = ctx.new_profile()
    z = started(ctx, profile)
    require(z, "labelCategory", "The news area")
    headline = z.control("NewHead")
    wait_for("the first story", lambda: text_of(headline).startswith("Top story"), 20)
    first = text_of(headline)
    ctx.close_and_wait(z)
    kept = os.path.join(profile.dirs["XDG_CACHE_HOME"], "zelvo", "news")
    check(os.path.isdir(kept) and os.listdir(kept), f"no kept copy in {kept}")
    check(stat.S_IMODE(os.stat(kept).st_mode) == 0o700, f"{kept} is not private")

    for path in site.FEEDS:
        ctx.site.override(f"/rss/{path}", site.Refuse())
    z = started(ctx, profile)
    category, headline = z.control("labelCategory"), z.control("NewHead")
    wait_for("the kept story", lambda: text_of(headline) == first, 30)
    do_action(z.shown("cmdright"), "click")
    wait_for("the next category", lambda: text_of(category) == "World News")
    wait_for("the unavailable news", lambda: text_of(headline) == "News unavailable")


def status_panel(z):
    for acc_id in ("Status", "StatusBar1.Status", "StatusBar1Status"):
        node = z.find(acc_id)
        if node is not None:
            return node
    raise Skip("The status bar commands not in this build yet (no Status panel)")


def status_bar_update_check(ctx):
    z = started(ctx)
    panel = status_panel(z)
    wait_for("the update status", lambda: "Zelvo is up to date" in text_of(panel), 20)
    click_or_press(panel)
    box = wait_for("a message box", lambda: ctx.message_box(z))
    texts = [text_of(n) for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL]
    check("No updates are available. Zelvo is up to date!" in texts, f"message box says {texts}")
    ok = wait_for("its OK button", lambda: next(
        (n for n in walk(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name in ("OK", "_OK")), None))
    do_action(ok, "click")
    wait_for("the message box to close", lambda: not ctx.message_box(z))


def click_or_press(acc):
    try:
        do_action(acc, "click", "press", "activate")
    except (Failure, NotImplementedError):
        mouse_at(acc, "b1c")


def layout_extents(ctx):
    z = started(ctx)
    window_x, window_y, window_w, window_h = extents(z.find("frmZelvo"))
    for acc_id in ("Add1", "tb1", "cmdSplit", "BM1"):
        x, y, w, h = extents(z.shown(acc_id))
        check(w > 0 and h > 0, f"{acc_id} has no size on screen: {(x, y, w, h)}")
        check(window_x <= x and x + w <= window_x + window_w and window_y <= y and
              y + h <= window_y + window_h, f"{acc_id} at {(x, y, w, h)} lies outside the window")
    ax, _, aw, _ = extents(z.find("Add1"))
    bx, _, _, _ = extents(z.find("BM1"))
    check(ax + aw <= bx + 2, "the top bookmark bar overlaps the address box")


SCENARIOS = [
    start_and_close,
    navigate_from_address_box,
    typing_while_a_page_loads,
    layout_extents,
    split_and_merge,
    store_and_follow_bookmark,
    magic_bookmarks,
    news_categories_and_stories,
    news_kept_for_a_start_without_the_service,
    status_bar_update_check,
]
