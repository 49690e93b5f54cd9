"""The page as an installable web app: served with gzip, a manifest with the
program's icon at 192 and 512 px, the page's buttons reached with Tab and
shown focused, and after the first visit a reload with the server gone
plays.

usage: /usr/bin/python3 page_offline.py BUILD_WEB_FOLDER"""

import json
import os
import sys
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, main, visiting  # noqa: E402

MANIFEST = """fetch('manifest.webmanifest').then(r => r.json()).then(m => Promise.all(m.icons.map(icon =>
    new Promise(done => {
        const picture = new Image();
        picture.onload = () => done([icon.sizes, picture.naturalWidth, picture.naturalHeight]);
        picture.onerror = () => done([icon.sizes, 0, 0]);
        picture.src = icon.src;
    }))).then(icons => JSON.stringify({ display: m.display, name: m.name, icons: icons })))"""

FOCUSED = """(() => {
    const e = document.activeElement, style = getComputedStyle(e);
    return [e.id, style.outlineStyle, parseFloat(style.outlineWidth)];
})()"""


def run(build):
    with visiting(build, load=False) as visit:
        browser, server = visit.browser, visit.server
        request = urllib.request.Request(server.url("vorl.wasm"), headers={"Accept-Encoding": "gzip"})
        with urllib.request.urlopen(request) as reply:
            check(reply.headers.get("Content-Encoding") == "gzip", "vorl.wasm is not served with gzip")

        visit.load()
        check(browser.evaluate("(document.querySelector('meta[name=description]') || {}).content || ''"),
              "no meta description")
        manifest = json.loads(browser.evaluate(MANIFEST, wait=True))
        check(manifest["display"] == "standalone" and manifest["name"] == "Vorl", "manifest: %s" % manifest)
        check(sorted(map(tuple, manifest["icons"])) == [("192x192", 192, 192), ("512x512", 512, 512)],
              "the manifest's icons: %s" % manifest["icons"])

        # Tab reaches each of the strip's controls in turn, which then
        # shows its focus.
        controls = browser.evaluate("Array.from(document.querySelectorAll('#strip button')).map(b => b.id)")
        check(len(controls) >= 12, "the strip holds %s" % controls)
        seen = []
        for _ in controls:
            browser.key("Tab", "Tab", 9)
            name, outline, width = browser.evaluate(FOCUSED)
            check(outline != "none" and width >= 2, "%s shows no focus" % name)
            seen.append(name)
        check(seen == controls, "Tab reaches %s" % seen)

        browser.wait_for("!!navigator.serviceWorker.controller", what="the service worker")
        server.close()
        visit.load()
        check(browser.evaluate("document.title") == "Vorl", "the page offline is not Vorl")
        visit.wait_moving("offline")
    print("web page offline: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
