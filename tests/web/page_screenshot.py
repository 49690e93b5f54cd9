"""The picture of the page for the README: sand pouring onto a few walls,
with the menu open at its Speed submenu.

usage: /usr/bin/python3 page_screenshot.py BUILD_WEB_FOLDER OUTPUT.png"""

import os
import sys
import time

# The helpers beside this script are imported without leaving compiled
# copies (__pycache__) in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, press  # noqa: E402
from page_visit import Visit  # noqa: E402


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


def main(build, output):
    server = Server(build)
    browser = Browser(width=760, height=1030)
    try:
        visit = Visit(browser, server.url())
        visit.load()
        stroke(visit, [(40, 180), (150, 230)])
        stroke(visit, [(300, 250), (190, 300)])
        stroke(visit, [(60, 360), (170, 330), (280, 370)])
        time.sleep(25)
        press(browser, "F10")
        browser.wait_for("!!document.querySelector('.vorl-menu')")
        press(browser, "Down", 9)
        press(browser, "Right")
        time.sleep(0.3)
        browser.screenshot(output)
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
