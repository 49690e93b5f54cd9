"""The page on a phone, in headless Chromium with touch: in portrait the
field and the tool strip fill the screen with no empty band and no label
over one line; one finger draws, and the strip's Undo takes the stroke
back; the Eraser toggle makes the finger erase; the pen's sizes and Pause
show what the program took; a pinch draws nothing, whenever its second
finger lands, and leaves nothing for the next stroke to draw; the line that says how to play goes after the first stroke
and stays gone. On a landscape phone the strip stands beside the field,
and every menu item is reached by taps, a submenu's item chosen so.

usage: /usr/bin/python3 page_touch.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import MENU_ITEMS, check, choose_speed, fail, main, visiting, wall_cells_missing  # noqa: E402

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
        x, y, menu_x, top, bottom, view = settled(browser, find)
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
    check(False, "the menu item %r cannot be brought into view" % text)


def settled(browser, find):
    """What find gives once it stands still for two display frames: a
    swipe's scrolling goes on after the finger lifts, and a tap while it
    moves lands on another item."""
    last = browser.evaluate(find)
    for _ in range(200):
        browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))", wait=True)
        now = browser.evaluate(find)
        if now == last:
            return now
        last = now
    fail("the menu never stands still")


# The largest empty band across the screen, down and across: the parts
# of the screen no visible element of the page covers (the field with its
# frame, the hint line, the strip's controls).
LARGEST_BANDS = """(() => {
    const boxes = [];
    const field = document.getElementById('field').getBoundingClientRect(), edge = 3;
    boxes.push([field.left - edge, field.top - edge, field.right + edge, field.bottom + edge]);
    for (const e of document.querySelectorAll('#hint, #strip button')) {
        const b = e.getBoundingClientRect();
        if (b.width && b.height && getComputedStyle(e).visibility === 'visible')
            boxes.push([b.left, b.top, b.right, b.bottom]);
    }
    const largest = (low, high, end) => {
        const spans = boxes.map(b => [b[low], b[high]]).sort((p, q) => p[0] - q[0]);
        let reached = 0, gap = 0;
        for (const [from, to] of spans) {
            gap = Math.max(gap, from - reached);
            reached = Math.max(reached, to);
        }
        return Math.max(gap, end - reached);
    };
    return [largest(1, 3, innerHeight), largest(0, 2, innerWidth)];
})()"""

# The strip's controls whose label takes more than one line or reaches
# out of its control, and those smaller than a finger (44 CSS px).
CONTROLS_AMISS = """(() => {
    const amiss = [];
    for (const button of document.querySelectorAll('#strip button')) {
        const b = button.getBoundingClientRect(), label = button.querySelector('.label');
        const l = label.getBoundingClientRect(), line = parseFloat(getComputedStyle(label).lineHeight);
        if (l.height > 1.5 * line || l.left < b.left || l.right > b.right)
            amiss.push(button.id + ' label ' + l.width + 'x' + l.height);
        if (b.width < 44 || b.height < 44)
            amiss.push(button.id + ' ' + b.width + 'x' + b.height);
    }
    return amiss;
})()"""

# The cells showing the colour of the field's own left wall.
WALL_CELLS = """(() => {
    const d = document.getElementById('field').getContext('2d').getImageData(0, 0, 336, 402).data;
    const w = d.slice(4 * 336 * 200, 4 * 336 * 200 + 3);
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
        if (d[i] === w[0] && d[i + 1] === w[1] && d[i + 2] === w[2])
            n++;
    return n;
})()"""

HINT_SHOWN = "document.getElementById('hint').getClientRects().length > 0"


def settle(browser, what):
    browser.wait_for("VorlPage.queue.length === 0", what=what)
    time.sleep(0.3)


def pinch(visit, first_moves):
    """A pinch on empty rows: the first finger lands, moves first_moves
    steps along its row (held as long as the page takes it as a stroke
    when there are any), then the second finger lands and both spread."""
    b = visit.browser
    y0, y1 = 360, 385
    at = visit.page_point(40, y0)
    touch(b, "touchStart", [(0, at)])
    for i in range(first_moves):
        at = visit.page_point(40 + 2 * i, y0)
        touch(b, "touchMove", [(0, at)])
    if first_moves:
        b.wait_for("VorlPage.touch.phase === 'drawing' && VorlPage.queue.length === 0",
                   what="the first finger to draw")
        time.sleep(0.2)
        check(wall_cells_missing(visit, y0, 40, 40) == [], "the first finger did not draw before the pinch")
    touch(b, "touchStart", [(0, at), (1, visit.page_point(120, y1))])
    for x in range(120, 300, 10):
        touch(b, "touchMove", [(0, at), (1, visit.page_point(x, y1))])
    touch(b, "touchEnd", [(0, at)])
    touch(b, "touchEnd", [])
    settle(b, "the pinch to be taken")


def run(build):
    with visiting(build, load=False) as visit:
        browser = visit.browser
        phone(browser, 390, 844)
        visit.load()
        choose_speed(browser, 0)

        # Portrait: the field and the strip fill the screen, with the hint
        # line and without it.
        for visit_ in ("a first visit", "a later visit"):
            down, across = browser.evaluate(LARGEST_BANDS)
            check(down <= 24 and across <= 24, "on %s an empty band of %g px down, %g px across"
                  % (visit_, down, across))
            if visit_ == "a first visit":
                browser.evaluate("localStorage.setItem('vorl-hint-seen', '1')")
                visit.load()
        browser.evaluate("localStorage.removeItem('vorl-hint-seen')")
        visit.load()
        amiss = browser.evaluate(CONTROLS_AMISS)
        check(not amiss, "strip controls amiss: %s" % amiss)
        left, top, width, height = browser.evaluate(ELEMENT_BOX % "#field")
        check(width * height >= 0.5 * 390 * 844, "the field takes %.0f%% of the screen"
              % (100 * width * height / (390 * 844)))
        check(browser.evaluate(HINT_SHOWN), "a first visit does not say how to play")

        # One finger draws a wall, every cell of it; Undo on the strip
        # takes it back.
        y, x0, x1 = 300, 60, 250
        walls = browser.evaluate(WALL_CELLS)
        swipe(visit, y, x0, x1)
        missing = wall_cells_missing(visit, y, x0, x1)
        check(not missing, "a finger's stroke left cells undrawn: %s" % missing[:5])
        check(not browser.evaluate(HINT_SHOWN), "the hint stays after the first stroke")
        tap(browser, "#undo-button")
        settle(browser, "Undo to be taken")
        check(browser.evaluate(WALL_CELLS) == walls, "Undo on the strip did not take the stroke back")
        tap(browser, "#redo-button")
        settle(browser, "Redo to be taken")
        check(not wall_cells_missing(visit, y, x0, x1), "Redo on the strip did not put the stroke back")

        # The Eraser toggle; on, the finger erases.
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

        # The strip shows what the program took: the pen's size, and
        # paused or playing.
        tap(browser, "#pen-thick")
        browser.wait_for("document.getElementById('pen-thick').getAttribute('aria-checked') === 'true' &&"
                         " document.getElementById('pen-normal').getAttribute('aria-checked') === 'false'",
                         what="Thick to be the pen")
        tap(browser, "#pen-normal")
        browser.wait_for("document.getElementById('pen-normal').getAttribute('aria-checked') === 'true'",
                         what="Normal to be the pen")
        check(browser.evaluate("document.querySelector('#pause-button .label').textContent") == "Play",
              "at Stop the Pause control does not offer Play")

        # A pinch draws nothing: neither when both fingers land together,
        # nor when the first has drawn a while before the second lands;
        # nor does it zoom the page.
        for first_moves in (0, 30):
            walls = browser.evaluate(WALL_CELLS)
            pinch(visit, first_moves)
            check(browser.evaluate("visualViewport.scale") == 1, "a pinch zoomed the page")
            check(browser.evaluate(WALL_CELLS) == walls, "a pinch (the first finger %d moves ahead) changed "
                  "%d wall cells" % (first_moves, browser.evaluate(WALL_CELLS) - walls))
            # What the pinch's first finger did is gone with it: the next
            # stroke draws only its own way.
            swipe(visit, 330 - first_moves, 200, 260)
            check(len(wall_cells_missing(visit, 360, 36, 110)) == 75,
                  "the stroke after a pinch (the first finger %d moves ahead) drew the pinch's way too"
                  % first_moves)

        # A later visit does not say how to play again.
        visit.load()
        check(not browser.evaluate(HINT_SHOWN), "a later visit says how to play again")

        # A landscape phone: the strip beside the field; the menu by taps,
        # an item far down, and one of a submenu's, which is then chosen.
        phone(browser, 844, 390)
        time.sleep(0.3)
        field_left = browser.evaluate(ELEMENT_BOX % "#field")[0]
        strip_left, _, strip_width, _ = browser.evaluate(ELEMENT_BOX % "#strip")
        check(strip_left + strip_width <= field_left, "the strip is not beside the field")
        check(not browser.evaluate(CONTROLS_AMISS), "landscape strip controls amiss: %s"
              % browser.evaluate(CONTROLS_AMISS))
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
    print("web page touch: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
