"""The page on a phone, in headless Chromium with touch: one finger draws,
the Eraser toggle makes it erase, a pinch neither zooms the page nor draws
with its second finger; on a landscape phone every menu item is reached by
taps, a submenu's item chosen so.

usage: /usr/bin/python3 page_touch.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, choose_speed  # noqa: E402
from page_visit import MENU_ITEMS, Visit, check, check_no_page_errors, wall_cells_missing  # noqa: E402

ELEMENT_BOX = """((selector) => {
    const b = document.querySelector(selector).getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
})(%r)"""


def phone(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                 mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def touch(browser, kind, points):
    browser.call("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])


def swipe(visit, y, x0, x1):
    """One finger along row y of the field, x0 to x1."""
    b = visit.browser
    touch(b, "touchStart", [(0, visit.page_point(x0, y))])
    for x in range(x0, x1 + 1, 2):
        touch(b, "touchMove", [(0, visit.page_point(x, y))])
    touch(b, "touchEnd", [])
    b.wait_for("VorlPage.queue.length === 0", what="the stroke to be taken")
    time.sleep(0.2)


def tap_at(browser, x, y):
    touch(browser, "touchStart", [(0, (x, y))])
    touch(browser, "touchEnd", [])


def tap(browser, selector):
    left, top, width, height = browser.evaluate(ELEMENT_BOX % selector)
    tap_at(browser, left + width / 2, top + height / 2)


def tap_menu_item(browser, level, text):
    """Taps the item of the open menu's level by its text, scrolling the
    menu by a finger's swipe until the item is in view."""
    find = """(() => {
        const menu = document.querySelectorAll('.vorl-menu')[%d];
        const row = Array.from(menu.querySelectorAll('.item')).find(i =>
            i.querySelector('.text').textContent === %r);
        const b = row.getBoundingClientRect(), m = menu.getBoundingClientRect();
        return [b.left + b.width / 2, b.top + b.height / 2, m.left + m.width / 2, m.top, m.bottom,
                innerHeight];
    })()""" % (level, text)
    for _ in range(10):
        x, y, menu_x, top, bottom, view = browser.evaluate(find)
        check(bottom <= view + 0.5, "the menu reaches below the view")
        if top + 4 <= y <= bottom - 4:
            tap_at(browser, x, y)
            return
        # Swipe the menu by half its height towards the item.
        middle = (top + bottom) / 2
        shift = (bottom - top) / 3 * (1 if y > bottom else -1)
        touch(browser, "touchStart", [(0, (menu_x, middle))])
        for step in range(1, 6):
            touch(browser, "touchMove", [(0, (menu_x, middle - shift * step / 5))])
        touch(browser, "touchEnd", [])
        time.sleep(0.3)
    check(False, "the menu item %r cannot be brought into view" % text)


def run(build):
    server = Server(build)
    browser = Browser()
    visit = Visit(browser, server.url())
    try:
        phone(browser, 390, 844)
        visit.load()
        choose_speed(browser, 0)

        # One finger draws a wall, every cell of it.
        y, x0, x1 = 300, 60, 250
        swipe(visit, y, x0, x1)
        missing = wall_cells_missing(visit, y, x0, x1)
        check(not missing, "a finger's stroke left cells undrawn: %s" % missing[:5])

        # The Eraser toggle, big enough for a finger; on, the finger erases.
        left, top, width, height = browser.evaluate(ELEMENT_BOX % "#eraser-button")
        check(width >= 44 and height >= 44, "the Eraser toggle is %gx%g CSS px" % (width, height))
        check("Eraser" in browser.evaluate("document.getElementById('eraser-button').textContent"),
              "the toggle does not say Eraser")
        tap(browser, "#eraser-button")
        browser.wait_for("document.getElementById('eraser-button').getAttribute('aria-pressed') === 'true'",
                         what="the Eraser toggle to be on")
        swipe(visit, y, 100, 200)
        still = wall_cells_missing(visit, y, 90, 210)
        check(all(x in still for x in range(100, 201)), "the finger did not erase with the toggle on")
        tap(browser, "#eraser-button")
        browser.wait_for("document.getElementById('eraser-button').getAttribute('aria-pressed') === 'false'",
                         what="the Eraser toggle to be off")

        # A pinch: the first finger holds still, the second moves along an
        # empty row. The page keeps its scale and the second draws nothing.
        hold = visit.page_point(30, 360)
        row = 380
        touch(browser, "touchStart", [(0, hold)])
        touch(browser, "touchStart", [(0, hold), (1, visit.page_point(120, row))])
        for x in range(120, 300, 10):
            touch(browser, "touchMove", [(0, hold), (1, visit.page_point(x, row))])
        touch(browser, "touchEnd", [(0, hold)])
        touch(browser, "touchEnd", [])
        browser.wait_for("VorlPage.queue.length === 0", what="the pinch to be taken")
        time.sleep(0.3)
        check(browser.evaluate("visualViewport.scale") == 1, "a pinch zoomed the page")
        check(len(wall_cells_missing(visit, row, 120, 300)) == 181, "the second finger drew")

        # A landscape phone: the menu by taps, an item far down, and one of
        # a submenu's, which is then chosen.
        phone(browser, 844, 390)
        time.sleep(0.3)
        tap(browser, "#menu-button")
        browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu from a tap")
        tap_menu_item(browser, 0, "Record GIF")
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the last item to be chosen")
        tap(browser, "#menu-button")
        browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu again")
        tap_menu_item(browser, 0, "Speed")
        browser.wait_for("document.querySelectorAll('.vorl-menu').length === 2", what="the Speed submenu")
        tap_menu_item(browser, 1, "Slow")
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")
        tap(browser, "#menu-button")
        browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu once more")
        tap_menu_item(browser, 0, "Speed")
        browser.wait_for("document.querySelectorAll('.vorl-menu').length === 2", what="the Speed submenu")
        speeds = browser.evaluate(MENU_ITEMS)[1]
        check([i[2:] for i in speeds if i[1] == "*"] == ["Slow"], "Slow was not chosen by taps: %s" % speeds)

        check_no_page_errors(browser)
    finally:
        browser.close()
        server.close()
    print("web page touch: ok")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run(os.path.abspath(sys.argv[1]))
