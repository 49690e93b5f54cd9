"""A tab closed just after a stroke keeps the stroke: tabs of the page are
closed 0, 20, 50 and 100 ms after a stroke's release, ten times each, as
a player closes a tab (no way-out time granted); the next tab shows every
stroke so far.

usage: /usr/bin/python3 page_close.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Visit, check, choose_speed, draw_wall, main, visiting, wall_cells_missing  # noqa: E402

DELAYS_MS = (0, 20, 50, 100)
TIMES = 10

# A tab that stores: painted, and the owner of the storage once the tab
# closed before it has let the storage go.
STORING = "typeof VorlPage !== 'undefined' && VorlPage.paints > 0 && VorlTabs.state === 'owner'"


def wall(i):
    """Stroke i's wall: a row of its own, short enough for 40 of them."""
    return 12 + 9 * (i % 42), 30 + 4 * (i // 42), 140 + 4 * (i // 42)


def open_tab(visit):
    tab = visit.browser.new_tab()
    tab.navigate(visit.url)
    try:
        tab.wait_for(STORING, timeout=30, what="a new tab to store")
    except AssertionError:
        raise AssertionError("a new tab does not store: it stands at %s" % tab.evaluate(
            "typeof VorlPage === 'undefined' ? 'no page' : [VorlPage.paints, VorlTabs.state, "
            "document.getElementById('status').textContent]"))
    return tab


def lost_walls(tab_visit, count):
    return [i for i in range(count) if wall_cells_missing(tab_visit, wall(i)[0], wall(i)[1] + 1, wall(i)[2] - 1)]


def run(build):
    with visiting(build) as visit:
        # The sand stands still, so that only the strokes change the field.
        choose_speed(visit.browser, 0)
        visit.browser.evaluate("VorlStore.saveNow(); 1")
        visit.browser.wait_for("VorlStore.committed > 0", what="the first store")
        visit.browser.navigate("about:blank")
        strokes = 0
        for delay in DELAYS_MS:
            for _ in range(TIMES):
                tab = open_tab(visit)
                draw_wall(Visit(tab, visit.url), *wall(strokes))
                strokes += 1
                if delay:
                    time.sleep(delay / 1000)
                tab.connection.close()
                visit.browser.call("Target.closeTarget", targetId=tab.target)
        tab = open_tab(visit)
        lost = lost_walls(Visit(tab, visit.url), strokes)
        tab.close()
        check(not lost, "%d of %d strokes lost when their tab closed (strokes %s; %d per closing delay, "
              "delays %s ms)" % (len(lost), strokes, lost, TIMES, list(DELAYS_MS)))
    print("web page close: %d of %d strokes kept, tabs closed %s ms after the release" %
          (strokes, strokes, list(DELAYS_MS)))


if __name__ == "__main__":
    main(run, __doc__, 1)
