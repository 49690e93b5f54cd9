"""The pictures of the page for the README: sand pouring onto a few walls,
in a desktop browser with the menu open at its Speed submenu, or on a
phone held upright or on its side with the tool strip.

usage: /usr/bin/python3 page_screenshot.py BUILD_WEB_FOLDER OUTPUT.png [portrait | landscape]"""

import os
import sys
import time

# The helpers beside this script are imported without leaving compiled
# copies (__pycache__) in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import press, visiting  # noqa: E402

# A phone's screen in CSS pixels, held each way.
PHONES = {"portrait": (390, 844), "landscape": (844, 390)}


def stroke(visit, points):
    b = visit.browser
    x, y = visit.page_point(*points[0])
    b.mouse("mouseMoved", x, y)
    b.mouse("mousePressed", x, y, button="left", buttons=1, count=1)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0)) // 2 + 1
        for i in range(1, steps + 1):
            x, y = visit.page_point(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            b.mouse("mouseMoved", x, y, button="left", buttons=1)
    b.mouse("mouseReleased", x, y, button="left", buttons=0, count=1)


def main(build, output, phone=None):
    with visiting(build, width=760, height=1030, load=False) as visit:
        browser = visit.browser
        if phone:
            width, height = PHONES[phone]
            browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2,
                         mobile=True)
        visit.load()
        stroke(visit, [(40, 180), (150, 230)])
        stroke(visit, [(300, 250), (190, 300)])
        stroke(visit, [(60, 360), (170, 330), (280, 370)])
        time.sleep(25)
        if not phone:
            press(browser, "F10")
            browser.wait_for("!!document.querySelector('.vorl-menu')")
            press(browser, "Down", 9)
            press(browser, "Right")
            time.sleep(0.3)
        browser.screenshot(output)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or sys.argv[3:] and sys.argv[3] not in PHONES:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), *sys.argv[3:])
