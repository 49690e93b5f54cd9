"""The field's scale in the page: "Fit" fills the window at a fractional
scale, where a press lands on exactly the cell under it (near each edge of
the cell, by mouse and by finger); the Zoom submenu offers "Fit" and the
whole sizes that fit, and the choice is kept across visits.

usage: /usr/bin/python3 page_scale.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CANVAS_BOX, FIELD_HEIGHT, FIELD_WIDTH, check, choose_speed, main, press, visiting  # noqa: E402

# Cells whose colour differs between two pictures of the canvas, taken by
# snapshot() into window.vorlBefore.
SNAPSHOT = """window.vorlBefore = document.getElementById('field').getContext('2d')
    .getImageData(0, 0, 336, 402).data; 1"""
CHANGED = """(() => {
    const now = document.getElementById('field').getContext('2d').getImageData(0, 0, 336, 402).data;
    const changed = [];
    for (let i = 0; i < now.length; i += 4)
        if (now[i] !== vorlBefore[i] || now[i + 1] !== vorlBefore[i + 1] || now[i + 2] !== vorlBefore[i + 2])
            changed.push([(i / 4) % 336, Math.floor(i / 4 / 336)]);
    return changed;
})()"""

# Cells to press on, spread over the field's empty part, and where in the
# cell: near its top-left and near its bottom-right corner.
CELLS = ((40, 200), (41, 231), (167, 260), (300, 297), (299, 330), (120, 371), (333, 398), (2, 396))
PLACES = ((0.1, 0.1), (0.9, 0.9))


def pen_square(changed, x, y):
    """True when changed is the pen's square stamped at cell (x, y): the
    cells x - c to x + c - 1 and y - c to y + c - 1, clipped to the
    drawing area inside the field's one-cell frame."""
    for c in (1, 3, 5):
        square = {(cx, cy) for cx in range(max(x - c, 1), min(x + c, FIELD_WIDTH - 1))
                  for cy in range(max(y - c, 1), min(y + c, FIELD_HEIGHT - 1))}
        if set(map(tuple, changed)) == square:
            return True
    return False


def bounds(changed):
    if not changed:
        return "nothing"
    xs, ys = [c[0] for c in changed], [c[1] for c in changed]
    return "%d cells in x %d-%d, y %d-%d" % (len(changed), min(xs), max(xs), min(ys), max(ys))


def press_cell(visit, x, y, fx, fy, finger):
    b = visit.browser
    left, top, width, height = b.evaluate(CANVAS_BOX)
    px, py = left + (x + fx) * width / FIELD_WIDTH, top + (y + fy) * height / FIELD_HEIGHT
    b.evaluate(SNAPSHOT)
    if finger:
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": px, "y": py}])
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    else:
        b.mouse("mouseMoved", px, py)
        b.mouse("mousePressed", px, py, button="left", buttons=1, count=1)
        b.mouse("mouseMoved", px, py, button="left", buttons=1)
        b.mouse("mouseReleased", px, py, button="left", buttons=0, count=1)
    b.wait_for("VorlPage.queue.length === 0", what="the press to be taken")
    time.sleep(0.15)
    changed = b.evaluate(CHANGED)
    check(pen_square(changed, x, y), "a %s at (%g, %g) of cell (%d, %d) changed %s" % (
        "finger" if finger else "mouse", fx, fy, x, y, bounds(changed)))


def zoom_items(browser):
    """The Zoom submenu's items, opened by the keyboard: Down 11 times. The
    pointer goes off the field first: a menu opened under it would take
    the row it rests on as the one to go down from."""
    browser.mouse("mouseMoved", 0, 0)
    press(browser, "F10")
    browser.wait_for("!!document.querySelector('.vorl-menu')")
    press(browser, "Down", 11)
    press(browser, "Right")
    items = browser.evaluate("""Array.from(document.querySelectorAll('.vorl-menu')[1].querySelectorAll('.item'))
        .map(i => (i.querySelector('.check').textContent ? '*' : ' ') + i.querySelector('.text').textContent)""")
    return items


def run(build):
    # An odd window: the field's scale and place are fractions.
    with visiting(build, 1011, 777, load=False) as visit:
        browser = visit.browser
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)
        visit.load()
        choose_speed(browser, 0)
        left, top, width, height = browser.evaluate(CANVAS_BOX)
        scale = width / FIELD_WIDTH
        check(scale != int(scale) and left != int(left), "the scale %g at left %g is whole" % (scale, left))
        inner = browser.evaluate("[innerWidth, innerHeight]")
        check(width > 0.8 * inner[0] or height > 0.8 * inner[1], "Fit leaves the field small: %gx%g in %s"
              % (width, height, inner))
        for finger in (False, True):
            for x, y in CELLS:
                for fx, fy in PLACES:
                    press_cell(visit, x, y, fx, fy, finger)
                    # Ctrl+Z takes the square back for the next press.
                    browser.key("z", "KeyZ", 90, modifiers=2)
                    browser.wait_for("VorlPage.queue.length === 0")
                    time.sleep(0.1)

        # The Zoom submenu: "Fit" checked, then the whole sizes that fit,
        # 1x (336 x 402) but not 2x here. Fit's size as it now stands: the
        # line that says how to play went with the first press.
        width = browser.evaluate(CANVAS_BOX)[2]
        items = zoom_items(browser)
        check(items == ["*Fit", " 1x"], "the Zoom submenu offers %s" % items)
        press(browser, "Down")
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-menu')")
        check(browser.evaluate(CANVAS_BOX)[2] == FIELD_WIDTH, "1x is not one pixel a cell")
        visit.load()
        check(browser.evaluate(CANVAS_BOX)[2] == FIELD_WIDTH, "1x was not kept")
        check(zoom_items(browser) == [" Fit", "*1x"], "the Zoom submenu does not check 1x")
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-menu')")
        check(browser.evaluate(CANVAS_BOX)[2] == width, "Fit does not come back")
    print("web page scale: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
