"""Headless Chromium driven over the DevTools protocol, a static file
server on 127.0.0.1 for the page, and a visit to the page in them: what
the web tests and benchmarks share. Runs on Debian's python3 with
python3-websocket."""

import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get("VORL_CHROMIUM", "/usr/bin/chromium")

# One deadline for the whole test, generous, that every wait for the page
# shares, rather than a guess at each wait: a loaded machine is slow
# everywhere, and a wait that ends sooner ends when its state comes.
# VORL_TIME_FACTOR (raised by `scripts/test.sh --busy`) scales it, and
# the few waits that give a time of their own.
TIME_FACTOR = max(1.0, float(os.environ.get("VORL_TIME_FACTOR") or 1))
TEST_SECONDS = 600 * TIME_FACTOR
TEST_DEADLINE = time.time() + TEST_SECONDS


def give_up_at(seconds=None):
    """When a wait gives up: the test's deadline, or seconds (scaled by
    the time factor) from now when a wait gives a time of its own."""
    if seconds is None:
        return TEST_DEADLINE
    return time.time() + seconds * TIME_FACTOR


def poll(condition, what, seconds=None, step=0.1):
    """Calls condition until it gives a true value, which it returns; fails
    with what at the deadline."""
    until = give_up_at(seconds)
    while True:
        value = condition()
        if value:
            return value
        if time.time() > until:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


def read_json(port, path):
    """The browser's answer at path of its debugging port, asked again
    until the test's deadline: a loaded browser may be slow to answer, or
    refuse while it starts."""
    until = give_up_at()
    while True:
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=10) as reply:
                return json.load(reply)
        except (OSError, ValueError) as error:  # refused, reset, timed out, cut short
            if time.time() > until:
                raise RuntimeError("chromium does not answer %s: %s" % (path, error))
            time.sleep(0.2)


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402


class Server:
    """Serves folder on 127.0.0.1 at a free port, in a thread, as
    `bash scripts/web.sh serve` does (with gzip)."""

    def __init__(self, folder):
        self.httpd = web_serve.server(folder, 0, quiet=True)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path="index.html"):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


# The port of a browser that several tests share (scripts/web.sh starts
# one with `cdp.py hold`): each test then gets a context of its own in
# it, with storage as fresh as a new profile's, and windows of its own.
SHARED_PORT = os.environ.get("VORL_BROWSER_PORT")

CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1"]


def launch(profile, width, height):
    """A headless Chromium on profile, and its debugging port."""
    args = [CHROMIUM] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile,
                                          "--window-size=%d,%d" % (width, height), "about:blank"]
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(profile, "DevToolsActivePort")
    until = give_up_at(30)
    while time.time() < until:
        if process.poll() is not None:
            raise RuntimeError("chromium ended with status %d" % process.returncode)
        try:
            with open(path) as f:
                first = f.readline().strip()
            if first:
                return process, int(first)
        except OSError:
            pass
        time.sleep(0.1)
    process.kill()
    raise RuntimeError("chromium gives no debugging port")


def page_socket_url(port, target):
    """The debugging address of a page (target None: the first page), once
    the browser lists it."""
    until = give_up_at()
    while time.time() < until:
        found = [t for t in read_json(port, "/json/list")
                 if t.get("type") == "page" and (target is None or t.get("id") == target)]
        if found:
            return found[0]["webSocketDebuggerUrl"]
        time.sleep(0.1)
    raise RuntimeError("chromium shows no page")


class Connection:
    """One debugging socket: calls answered in order, events kept."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass


class Browser:
    """A fresh headless Chromium with one page, driven over the protocol;
    with VORL_BROWSER_PORT, a fresh context of the shared browser."""

    def __init__(self, width=800, height=700):
        self.profile = None
        self.process = None
        self.root = None
        self.context = None
        if SHARED_PORT:
            self.port = int(SHARED_PORT)
            self.root = Connection(read_json(self.port, "/json/version")["webSocketDebuggerUrl"])
            self.context = self.root.call("Target.createBrowserContext")["browserContextId"]
            self._connect(page_socket_url(self.port, self._create_target(width, height)))
            return
        self.profile = tempfile.mkdtemp(prefix="vorl-chromium-")
        self.process, self.port = launch(self.profile, width, height)
        self._connect(page_socket_url(self.port, None))

    def _create_target(self, width=800, height=700):
        """A page in this test's context, in a window of its own, so that
        no test's page is a hidden tab behind another's."""
        return self.root.call("Target.createTarget", url="about:blank", browserContextId=self.context,
                              newWindow=True, width=width, height=height)["targetId"]

    def _connect(self, url):
        self.connection = Connection(url)
        self.events = self.connection.events
        self.call("Page.enable")
        self.call("Runtime.enable")

    @property
    def socket(self):
        return self.connection.socket

    def new_tab(self):
        """Another page of the same browser (its profile, its storage), on
        about:blank, driven as this one is."""
        if self.context:
            target = self._create_target()
        else:
            target = self.call("Target.createTarget", url="about:blank")["targetId"]
        return Tab(self, target, page_socket_url(self.port, target))

    def call(self, method, **params):
        # Downloads and permissions are the test's own context's.
        if self.context and method in ("Browser.setDownloadBehavior", "Browser.grantPermissions",
                                       "Browser.setPermission", "Browser.resetPermissions"):
            params["browserContextId"] = self.context
        return self.connection.call(method, **params)

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=wait)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None, what=None):
        """The value of expression once it is true, until the test's
        deadline (or timeout seconds, scaled)."""
        return poll(lambda: self.evaluate(expression), what or expression, timeout, 0.05)

    def wait_event(self, method, timeout=None):
        """The next event of this kind (taken from those already come, or
        read as it comes), for one that blocks the page, such as a box."""
        until = give_up_at(timeout)
        while True:
            for event in self.events:
                if event.get("method") == method:
                    self.events.remove(event)
                    return event.get("params", {})
            if time.time() > until:
                raise AssertionError("timed out waiting for " + method)
            self.socket.settimeout(max(0.1, min(60, until - time.time())))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self.socket.settimeout(60)
            if "method" in message:
                self.events.append(message)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def key(self, key, code=None, key_code=0, modifiers=0, text=None):
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code,
                "modifiers": modifiers}
        down = dict(base, type="keyDown")
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", **dict(base, type="keyUp"))

    def mouse(self, kind, x, y, button="none", buttons=0, count=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=count)

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.connection.close()
        if self.root:
            try:
                self.root.call("Target.disposeBrowserContext", browserContextId=self.context)
            finally:
                self.root.close()
            return
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab(Browser):
    """A page made by Browser.new_tab; closing it closes the page alone."""

    def __init__(self, browser, target, url):  # pylint: disable=super-init-not-called
        self.browser = browser
        self.target = target
        self.context = None
        self._connect(url)

    def close(self):
        self.connection.close()
        self.browser.call("Target.closeTarget", targetId=self.target)


# Keys as the protocol wants them: key, code, Windows key code.
KEYS = {
    "F10": ("F10", "F10", 121),
    "Down": ("ArrowDown", "ArrowDown", 40),
    "Up": ("ArrowUp", "ArrowUp", 38),
    "Right": ("ArrowRight", "ArrowRight", 39),
    "Left": ("ArrowLeft", "ArrowLeft", 37),
    "Enter": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
}


def press(browser, name, times=1):
    key, code, key_code = KEYS[name]
    for _ in range(times):
        browser.key(key, code, key_code, text="\r" if name == "Enter" else None)


def choose_speed(browser, downs):
    """Chooses from the Speed submenu by the keyboard: downs items below
    "Stop" (0 "Stop", 2 "Normal"); a negative count goes up from "Stop"
    round to the end (-1 "No wait")."""
    press(browser, "F10")
    browser.wait_for("!!document.querySelector('.vorl-menu')")
    press(browser, "Down", 9)
    press(browser, "Right")
    if downs > 0:
        press(browser, "Down", downs)
    elif downs < 0:
        press(browser, "Up", -downs)
    press(browser, "Enter")
    browser.wait_for("!document.querySelector('.vorl-menu')")


FIELD_WIDTH, FIELD_HEIGHT = 336, 402

CANVAS_PIXELS = """(() => {
    const c = document.getElementById('field');
    return Array.from(c.getContext('2d').getImageData(0, 0, 336, 402).data);
})()"""

CANVAS_HASH = """(() => {
    const d = document.getElementById('field').getContext('2d').getImageData(0, 0, 336, 402).data;
    let h = 0;
    for (let i = 0; i < d.length; i += 4)
        h = (Math.imul(h, 31) + d[i] * 65536 + d[i + 1] * 256 + d[i + 2]) >>> 0;
    return h;
})()"""

CANVAS_BOX = """(() => {
    const b = document.getElementById('field').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
})()"""

# The cells of a row, x0 to x1, that do not show the colour of the field's
# own left wall.
ROW_NOT_WALL = """((y, x0, x1) => {
    const c = document.getElementById('field').getContext('2d');
    const wall = c.getImageData(0, 200, 1, 1).data;
    const row = c.getImageData(x0, y, x1 - x0 + 1, 1).data;
    const missing = [];
    for (let x = x0; x <= x1; x++) {
        const i = 4 * (x - x0);
        if (row[i] !== wall[0] || row[i + 1] !== wall[1] || row[i + 2] !== wall[2])
            missing.push(x);
    }
    return missing;
})(%d, %d, %d)"""

MENU_ITEMS = """Array.from(document.querySelectorAll('.vorl-menu')).map(m =>
    Array.from(m.querySelectorAll('.item')).map(i =>
        (i.classList.contains('hot') ? '>' : ' ') + (i.querySelector('.check').textContent ? '*' : ' ') +
        i.querySelector('.text').textContent))"""


def fail(message):
    raise AssertionError(message)


def check(condition, message):
    if not condition:
        fail(message)


def check_no_page_errors(browser):
    errors = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
    check(not errors, "the page threw: %s" % errors[:1])


class Visit:
    def __init__(self, browser, url, server=None):
        self.browser = browser
        self.url = url
        self.server = server

    def load(self):
        self.browser.navigate(self.url)
        self.browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0",
                              what="the first picture")

    def pixels(self):
        flat = self.browser.evaluate(CANVAS_PIXELS)
        return [tuple(flat[i:i + 3]) for i in range(0, len(flat), 4)]

    def pixel(self, pixels, x, y):
        return pixels[y * FIELD_WIDTH + x]

    def canvas_hash(self):
        return self.browser.evaluate(CANVAS_HASH)

    def page_point(self, x, y):
        left, top, width, height = self.browser.evaluate(CANVAS_BOX)
        return left + (x + 0.5) * width / FIELD_WIDTH, top + (y + 0.5) * height / FIELD_HEIGHT

    def menu(self):
        return self.browser.evaluate(MENU_ITEMS)

    def open_menu(self):
        press(self.browser, "F10")
        self.browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu")

    def wait_still(self, what, seconds=1.0):
        """The canvas stands still for seconds; fails when it moves."""
        time.sleep(0.3)
        first = self.canvas_hash()
        time.sleep(seconds)
        check(self.canvas_hash() == first, "the canvas moves: " + what)

    def wait_moving(self, what, timeout=None):
        first = self.canvas_hash()
        until = give_up_at(timeout)
        while time.time() < until:
            time.sleep(0.2)
            if self.canvas_hash() != first:
                return
        fail("the canvas stands still: " + what)

    def drop(self, files):
        """Drops files (paths) onto the middle of the canvas."""
        x, y = self.page_point(FIELD_WIDTH // 2, FIELD_HEIGHT // 2)
        data = {"items": [], "files": files, "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.browser.call("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)


def wall_cells_missing(visit, y, x0, x1):
    return visit.browser.evaluate(ROW_NOT_WALL % (y, x0, x1))


def draw_wall(visit, y, x0, x1, release=True):
    """Drags the left button along row y from x0 to x1, then out of the
    field; without release, the button stays down there."""
    b = visit.browser
    px, py = visit.page_point(x0, y)
    b.mouse("mouseMoved", px, py)
    b.mouse("mousePressed", px, py, button="left", buttons=1, count=1)
    # The last move and the release happen outside the canvas, as a drag
    # may: the way there, straight up, is wall too.
    for x in range(x0, x1 + 1, 2):
        px, py = visit.page_point(x, y)
        b.mouse("mouseMoved", px, py, button="left", buttons=1)
    px, py = visit.page_point(x1, y)
    b.mouse("mouseMoved", px, -5, button="left", buttons=1)
    if release:
        b.mouse("mouseReleased", px, -5, button="left", buttons=0, count=1)


@contextlib.contextmanager
def visiting(build, width=800, height=700, load=True):
    """The page of build served and loaded (unless not load) in a fresh
    browser of width x height: yields the Visit, then checks that the page
    threw nothing, and closes the browser and the server."""
    server = Server(build)
    browser = Browser(width, height)
    try:
        visit = Visit(browser, server.url(), server)
        if load:
            visit.load()
        yield visit
        check_no_page_errors(browser)
    finally:
        browser.close()
        server.close()


def main(run, doc, arguments):
    """Runs run with the command line's arguments (their count given) as
    absolute paths, or ends with the usage in doc. The closing line
    "passed" comes only once run has returned: the runner
    (tests/e2e/lib/closing_line.sh) fails a test that ended without it."""
    if len(sys.argv) != arguments + 1:
        sys.exit(doc)
    run(*(os.path.abspath(a) for a in sys.argv[1:]))
    print("passed", flush=True)


def hold(port_file):
    """Starts the browser that the page tests share, writes its debugging
    port to port_file, and keeps it until a TERM or INT ends this."""
    profile = tempfile.mkdtemp(prefix="vorl-chromium-")
    process, port = launch(profile, 800, 700)
    ended = threading.Event()
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda *_: ended.set())
    with open(port_file + ".part", "w") as f:
        f.write("%d\n" % port)
    os.replace(port_file + ".part", port_file)
    while not ended.wait(1) and process.poll() is None:
        pass
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "hold":
        sys.exit("usage: cdp.py hold PORT_FILE")
    hold(sys.argv[2])
