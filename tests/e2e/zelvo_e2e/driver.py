"""Starts the end-to-end build of Zelvo and drives it the way a user would.

Controls are found by their accessible ids, which are the control names
("Add1", "cmdSplit", "BookmarkLabel0"). Input goes through AT-SPI actions,
editable text and generated key and mouse events; what the program shows is
read back through AT-SPI. Every wait has a deadline and polls a condition.
"""

import os
import shutil
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

from . import site  # noqa: E402

XK_RETURN = 0xFF0D
XK_END = 0xFF57
XK_ESCAPE = 0xFF1B
MOD1_MASK = 1 << 3  # Alt
XK_F4 = 0xFFC1


class Failure(AssertionError):
    pass


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, timeout=10.0, interval=0.05):
    """Polls `condition` until it gives a true value, which is returned."""
    end = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = condition()
            if value:
                return value
        except (Failure, Skip):
            raise
        except Exception as e:  # an accessible that vanished between two calls
            last_error = e
        if time.monotonic() >= end:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)


# Web content lives in another process and can be large; controls never sit inside it.
_OPAQUE_ROLES = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME}


def walk(root):
    """Every node under root. A node that goes away while the tree is walked
    (the window keeps changing while a page loads) is skipped with its children."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            opaque = node.getRole() in _OPAQUE_ROLES
            children = [] if opaque else [node.getChildAtIndex(i) for i in range(node.childCount)]
        except GLib.GError:
            continue
        yield node
        stack.extend(reversed(children))


def has_state(acc, state):
    return acc.getState().contains(state)


def showing(acc):
    return acc is not None and has_state(acc, pyatspi.STATE_SHOWING)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def text_of(acc):
    """The text a control shows: its own text, else the text of the labels
    inside it (a clickable box or button keeps a fixed accessible name), else
    its name."""
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        pass
    labels = [n for n in walk(acc) if n != acc and n.getRole() == pyatspi.ROLE_LABEL]
    if labels:
        return " ".join(text_of(n) for n in labels)
    return acc.name or ""


def do_action(acc, *names):
    action = acc.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(available):
        if name in names:
            check(action.doAction(i), f"action {name} of {describe(acc)} failed")
            return
    raise Failure(f"{describe(acc)} offers none of {names}; it offers {available}")


def click(acc):
    do_action(acc, "click", "press", "activate")


def mouse(x, y, event):
    pyatspi.Registry.generateMouseEvent(int(x), int(y), event)


def mouse_at(acc, event, point=None):
    x, y, w, h = extents(acc)
    px, py = point if point else (x + w // 2, y + h // 2)
    mouse(px, py, event)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def describe(acc):
    try:
        return f"[{acc.getRoleName()} id={acc.accessibleId!r} name={acc.name!r}]"
    except Exception:
        return "[gone]"


def dump_tree(root, out):
    for node in walk(root):
        depth, parent = 0, node.parent
        while parent is not None and parent != root.parent and depth < 60:
            depth, parent = depth + 1, parent.parent
        try:
            states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
            place = extents(node) if node.getRole() != pyatspi.ROLE_APPLICATION else None
        except Exception:
            states, place = [], None
        out.write(f"{'  ' * depth}{describe(node)} {place} {' '.join(states)}\n")


class Profile:
    """A private HOME and XDG folders, with the settings file pointing home at the site."""

    def __init__(self, root):
        self.root = root
        self.dirs = {}
        for var in ("HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            self.dirs[var] = os.path.join(root, var.lower())
            os.makedirs(self.dirs[var], exist_ok=True)
        config = os.path.join(self.dirs["XDG_CONFIG_HOME"], "zelvo")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "settings"), "w", encoding="utf-8") as f:
            f.write(f"home_page={site.BASE}/home.htm\n")

    @property
    def data_dir(self):
        return os.path.join(self.dirs["XDG_DATA_HOME"], "zelvo")

    def data_file(self, name):
        with open(os.path.join(self.data_dir, name), "rb") as f:
            return f.read()

    def env(self):
        env = dict(os.environ)
        env.update(self.dirs)
        env.pop("NO_AT_BRIDGE", None)
        env.pop("GTK_A11Y", None)
        env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
        env["GSETTINGS_BACKEND"] = "memory"
        return env


class Zelvo:
    """One run of the program over a profile."""

    def __init__(self, program, profile, log_path, args=(), env=None):
        self.program = program
        self.profile = profile
        self.log_path = log_path
        self.args = list(args)
        self.extra_env = env or {}
        self.process = None
        self._app = None

    def start(self):
        log = open(self.log_path, "ab")
        env = self.profile.env()
        env.update(self.extra_env)
        self.process = subprocess.Popen([self.program] + self.args, env=env, stdout=log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()
        self._app = None
        return self

    def running(self):
        return self.process is not None and self.process.poll() is None

    def app(self, timeout=20.0):
        if self._app is None:
            self._app = wait_for("Zelvo on the accessibility bus", self._find_app, timeout)
        return self._app

    def _find_app(self):
        check(self.running(), f"Zelvo exited early with status {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def find(self, acc_id, root=None):
        for node in walk(root or self.app()):
            try:
                if node.accessibleId == acc_id:
                    return node
            except GLib.GError:
                continue  # gone since the walk reached it
        return None

    def control(self, acc_id, timeout=10.0, root=None):
        return wait_for(f"control {acc_id}", lambda: self.find(acc_id, root), timeout)

    def shown(self, acc_id, timeout=10.0):
        return wait_for(f"control {acc_id} on screen",
                        lambda: (lambda a: a if showing(a) else None)(self.find(acc_id)), timeout)

    def windows(self):
        app = self.app()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def main_window(self, timeout=30.0):
        return self.shown("frmZelvo", timeout)

    def address_entry(self, box_id):
        box = self.control(box_id)
        for node in walk(box):
            if node.getRole() == pyatspi.ROLE_TEXT:
                return node
        raise Failure(f"{box_id} has no text entry")

    def type_address(self, box_id, text):
        entry = self.address_entry(box_id)
        # With the focus in the box the text is the user's: a load that ends
        # meanwhile leaves it alone.
        entry.queryComponent().grabFocus()
        wait_for(f"{box_id} to have the focus", lambda: has_state(entry, pyatspi.STATE_FOCUSED))
        entry.queryEditableText().setTextContents(text)
        wait_for(f"{box_id} to show {text!r}", lambda: text_of(entry) == text)
        key(XK_RETURN)

    def close_main_window(self):
        """Alt+F4, the window manager's close, on the focused main window."""
        self.address_entry("Add1").queryComponent().grabFocus()
        wait_for("the main window to be active",
                 lambda: has_state(self.find("frmZelvo"), pyatspi.STATE_ACTIVE))
        pyatspi.Registry.generateKeyboardEvent(MOD1_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
        try:
            key(XK_F4)
        finally:
            pyatspi.Registry.generateKeyboardEvent(MOD1_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)

    def wait_exit(self, timeout):
        return wait_for("Zelvo to end", lambda: not self.running(), timeout)

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)


def screenshot(path):
    if shutil.which("import") is None:
        return False
    result = subprocess.run(["import", "-window", "root", path], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=20, check=False)
    return result.returncode == 0
