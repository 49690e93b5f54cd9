"""Nothing drawn is lost when the page is left: strokes, each followed at
once by a reload (three ways of reloading, in turn), all come back; and a
store that fails is told on the page.

usage: /usr/bin/python3 page_store.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, choose_speed, draw_wall, main, visiting, wall_cells_missing  # noqa: E402

RELOADS = (
    ("Page.reload", lambda b, url: b.call("Page.reload")),
    ("location.reload()", lambda b, url: b.evaluate("location.reload()")),
    ("navigation", lambda b, url: b.navigate(url)),
)


def run(build):
    with visiting(build) as visit:
        browser = visit.browser
        choose_speed(browser, 0)
        walls = []
        for i in range(9):
            y, x0, x1 = 250 + 15 * i, 40 + 10 * i, 200 + 10 * i
            draw_wall(visit, y, x0, x1)
            browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")
            walls.append((y, x0 + 1, x1 - 1))
            name, reload = RELOADS[i % len(RELOADS)]
            browser.evaluate("window.VorlPage && (VorlPage.paints = 0)")
            reload(browser, visit.url)
            time.sleep(0.2)
            browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0",
                             what="the page after " + name)
            for wall in walls:
                missing = wall_cells_missing(visit, *wall)
                check(not missing, "after %s (stroke %d) the wall at row %d lost cells %s"
                      % (name, i, wall[0], missing[:5]))

        # A storage that refuses the scene: the page says so.
        check(browser.evaluate("document.getElementById('status').textContent") == "",
              "the page tells of a failure before any")
        browser.evaluate("IDBDatabase.prototype.transaction = function () {"
                         " throw new DOMException('full', 'QuotaExceededError'); }")
        draw_wall(visit, 380, 40, 90)
        browser.wait_for("document.getElementById('status').textContent.indexOf('could not be stored') >= 0",
                         what="the failed store to be told")
    print("web page store: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
