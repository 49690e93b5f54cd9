"""Headless Chromium driven over the DevTools protocol, and a static file
server on 127.0.0.1 for the page: what the web tests and benchmarks share.
Runs on Debian's python3 with python3-websocket."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get("VORL_CHROMIUM", "/usr/bin/chromium")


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
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """A fresh headless Chromium with one page, driven over the protocol."""

    def __init__(self, width=800, height=700):
        self.profile = tempfile.mkdtemp(prefix="vorl-chromium-")
        args = [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--remote-debugging-address=127.0.0.1", "--window-size=%d,%d" % (width, height),
                "about:blank"]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._debugging_port()
        self.port = port
        targets = []
        deadline = time.time() + 30
        while time.time() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=5) as reply:
                targets = [t for t in json.load(reply) if t.get("type") == "page"]
            if targets:
                break
            time.sleep(0.1)
        if not targets:
            raise RuntimeError("chromium shows no page")
        self._connect(targets[0]["webSocketDebuggerUrl"])

    def _connect(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")

    def new_tab(self):
        """Another page of the same browser (its profile, its storage), on
        about:blank, driven as this one is."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        deadline = time.time() + 30
        while time.time() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=5) as reply:
                found = [t for t in json.load(reply) if t.get("id") == target]
            if found:
                return Tab(self, target, found[0]["webSocketDebuggerUrl"])
            time.sleep(0.1)
        raise RuntimeError("chromium shows no new page")

    def _debugging_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended with status %d" % self.process.returncode)
            try:
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except OSError:
                pass
            time.sleep(0.1)
        raise RuntimeError("chromium gives no debugging port")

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

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=wait)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + (what or expression))

    def wait_event(self, method, timeout=30):
        """The next event of this kind (taken from those already come, or
        read as it comes), for one that blocks the page, such as a box."""
        deadline = time.time() + timeout
        while True:
            for event in self.events:
                if event.get("method") == method:
                    self.events.remove(event)
                    return event.get("params", {})
            if time.time() > deadline:
                raise AssertionError("timed out waiting for " + method)
            self.socket.settimeout(max(0.1, deadline - time.time()))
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
        try:
            self.socket.close()
        except Exception:
            pass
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
        self._connect(url)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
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
