"""Two tabs of the page: the first owns the stored scene; the second plays,
says that it does not store, and never overwrites the stored scene; the
first, reloaded while the second is open, paints and owns the storage
again; the second takes over when asked, after which the first says so and
stores nothing.

usage: /usr/bin/python3 page_tabs.py BUILD_WEB_FOLDER"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import (Browser, Server, Visit, check, check_no_page_errors, choose_speed, draw_wall, main,  # noqa: E402
                 wall_cells_missing)
from page_store import STORED_IS_MINE  # noqa: E402

NOTE = "(document.getElementById('tab-note').hidden ? '' : document.getElementById('tab-note').textContent)"
STATE = "VorlTabs.state"
TAB = "typeof VorlPage === 'undefined' ? 'no page' : [VorlPage.paints, VorlTabs.state, VorlStore.changes]"

WALLS = {"A": (390, 40, 120), "B": (370, 150, 240), "A2": (350, 40, 120)}


def draw(visit, name):
    y, x0, x1 = WALLS[name]
    draw_wall(visit, y, x0, x1)
    visit.browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")


def shows(visit, name):
    y, x0, x1 = WALLS[name]
    return not wall_cells_missing(visit, y, x0 + 1, x1 - 1)


def stored_after_change(tab):
    """Waits until the tab's latest change has been stored, or left out as
    another tab owns the storage."""
    tab.wait_for("VorlStore.changes > 0 && !VorlPage.queue.length", what="the change")
    before = tab.evaluate("VorlStore.committed + VorlStore.skipped + VorlStore.failed")
    tab.evaluate("VorlStore.saveNow(); 1")
    tab.wait_for("VorlStore.committed + VorlStore.skipped + VorlStore.failed > %d" % before, what="the store")


def reload_as(tab, state, what, other):
    """Reloads the tab; it paints, and stores or not as state says."""
    tab.evaluate("VorlPage.paints = 0")
    tab.call("Page.reload")
    try:
        tab.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0 && %s === '%s'" % (STATE, state),
                     what=what)
    except AssertionError:
        raise AssertionError("%s: the tab stands at %s, the other at %s" % (what, tab.evaluate(TAB), other.evaluate(TAB)))


def run(build):
    server = Server(build)
    browser = Browser()
    second = None
    a = Visit(browser, server.url())
    try:
        a.load()
        choose_speed(browser, 0)
        check(browser.evaluate(STATE) == "owner", "the first tab does not own the storage")
        check(browser.evaluate(NOTE) == "", "the first tab shows a note: " + browser.evaluate(NOTE))
        draw(a, "A")
        browser.wait_for("VorlStore.committed > 0 && VorlStore.lastCommitAt > VorlStore.lastStartAt",
                         what="the first tab's store")

        # The second tab plays the stored scene, says that it does not
        # store, and stores nothing of its own stroke.
        second = browser.new_tab()
        b = Visit(second, server.url())
        b.load()
        second.wait_for("%s === 'other'" % STATE, what="the second tab to see the first")
        check("another tab" in second.evaluate(NOTE), "the second tab says: %r" % second.evaluate(NOTE))
        check(shows(b, "A"), "the second tab does not show the stored scene")
        draw(b, "B")
        check(shows(b, "B"), "the second tab does not draw")
        stored_after_change(second)
        check(second.evaluate("VorlStore.started") == 0, "the second tab stored its scene")
        check(browser.evaluate(STORED_IS_MINE, wait=True), "the stored scene is not the first tab's")

        # The first tab, reloaded while the second is open, paints and owns
        # the storage; its scene is its own, without the second tab's stroke.
        reload_as(browser, "owner", "the reloaded first tab to paint and own the storage", second)
        check(shows(a, "A") and not shows(a, "B"), "the reloaded first tab shows another scene")
        # The second tab, with a stroke of its own, asks rather than storing.
        second.wait_for("%s === 'stale'" % STATE, what="the second tab to see the stored scene change")
        check("not stored" in second.evaluate(NOTE), "the second tab says: %r" % second.evaluate(NOTE))

        # Taking over: the second tab stores its scene at once; the first
        # says so and stores nothing more.
        second.evaluate("document.getElementById('take-over-button').click(); 1")
        second.wait_for("%s === 'owner' && VorlStore.committed > 0" % STATE, what="the take-over's store")
        check(second.evaluate(NOTE) == "", "the owner shows a note: " + second.evaluate(NOTE))
        browser.wait_for("%s === 'taken'" % STATE, what="the first tab to see the take-over")
        check("took over" in browser.evaluate(NOTE), "the first tab says: %r" % browser.evaluate(NOTE))
        draw(a, "A2")
        stored_after_change(browser)
        check(second.evaluate(STORED_IS_MINE, wait=True), "the first tab stored after the take-over")

        # What was stored is the second tab's scene: a fresh tab shows it.
        reload_as(browser, "other", "the first tab to come back beside the owner", second)
        check(shows(a, "B") and not shows(a, "A2"), "the stored scene is not the one taken over")
        check_no_page_errors(browser)
        check_no_page_errors(second)
    finally:
        if second:
            second.close()
        browser.close()
        server.close()
    print("web page tabs: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
