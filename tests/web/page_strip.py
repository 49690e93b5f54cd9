"""Every button of the tool strip pressed with the mouse, and the command
it stands for seen taken by the program: Speed runs through the running
speeds in turn and round again, never to a speed that is none; Pause stops
the sand and plays it again at the speed before; Undo takes a wall back
and Redo puts it again; the pen's sizes choose the pen; the Eraser toggle
makes the left button erase; Menu opens the menu; Share opens its box;
Open... opens the file chooser; Download scene downloads the scene.

usage: /usr/bin/python3 page_strip.py BUILD_WEB_FOLDER"""

import glob
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, draw_wall, main, poll, press, visiting, wall_cells_missing  # noqa: E402

SPEED_NAMES = ["Stop", "Slow", "Normal", "Fast", "No wait"]
SPEED_BASE, PEN_BASE = 40, 20
# The speed the program has marked, -1 for none.
SPEED_MARKED = "(() => { const s = VorlPage.marks.filter(id => id >= 40 && id < 45);" \
    " return s.length === 1 ? s[0] - 40 : -1; })()"
SPEED_LABEL = "document.querySelector('#speed-button .label').textContent"
BUTTON_BOX = """((id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
})(%r)"""
WALL_ROW, WALL_FROM, WALL_TO = 300, 60, 200


def press_button(browser, name):
    """A click of the left button in the middle of the button with id name."""
    x, y = browser.evaluate(BUTTON_BOX % name)
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, button="left", buttons=1, count=1)
    browser.mouse("mouseReleased", x, y, button="left", buttons=0, count=1)


def taken(browser):
    browser.wait_for("!VorlPage.queue.length", what="the program to take its input")


def speed(browser):
    return browser.evaluate(SPEED_MARKED)


def check_speed_button(browser):
    """Pressed twice round the running speeds, Speed steps to the next one
    each time (Stop and "No wait" go on at Slow), and its label names the
    speed the program took."""
    for _ in range(2 * (len(SPEED_NAMES) - 1) + 1):
        before = speed(browser)
        check(before >= 0, "no speed is marked")
        wanted = 1 if before in (0, len(SPEED_NAMES) - 1) else before + 1
        press_button(browser, "speed-button")
        taken(browser)
        # Taken, the command has moved the marks, or soon: a press that
        # changed nothing fails without waiting for the whole test's end.
        poll(lambda: speed(browser) != before, "the speed to change from %s" % SPEED_NAMES[before], 30)
        now = speed(browser)
        check(now == wanted, "Speed went from %s to %s, not to %s"
              % (SPEED_NAMES[before], SPEED_NAMES[now] if now >= 0 else "no speed", SPEED_NAMES[wanted]))
        poll(lambda: browser.evaluate(SPEED_LABEL) == SPEED_NAMES[wanted],
             "the Speed button to say %s (it says %s)" % (SPEED_NAMES[wanted], browser.evaluate(SPEED_LABEL)))


def check_pause_button(browser):
    """Pause stops the sand; pressed again it plays at the speed before."""
    before = speed(browser)
    check(before > 0, "the sand is not running before Pause")
    press_button(browser, "pause-button")
    taken(browser)
    poll(lambda: speed(browser) == 0, "Pause to stop the sand")
    poll(lambda: browser.evaluate("document.querySelector('#pause-button .label').textContent") == "Play",
         "the Pause button to say Play")
    press_button(browser, "pause-button")
    taken(browser)
    poll(lambda: speed(browser) == before, "the second Pause to play at %s again" % SPEED_NAMES[before])


def check_undo_redo_eraser(visit):
    """A wall drawn at Stop: Undo takes it back, Redo puts it again, and a
    drag with the Eraser toggle on erases it."""
    b = visit.browser
    whole = WALL_TO - WALL_FROM + 1
    draw_wall(visit, WALL_ROW, WALL_FROM, WALL_TO)
    taken(b)
    poll(lambda: not wall_cells_missing(visit, WALL_ROW, WALL_FROM, WALL_TO), "the wall to be drawn")
    press_button(b, "undo-button")
    taken(b)
    poll(lambda: len(wall_cells_missing(visit, WALL_ROW, WALL_FROM, WALL_TO)) == whole, "Undo to take the wall")
    press_button(b, "redo-button")
    taken(b)
    poll(lambda: not wall_cells_missing(visit, WALL_ROW, WALL_FROM, WALL_TO), "Redo to put the wall again")
    press_button(b, "eraser-button")
    poll(lambda: b.evaluate("document.getElementById('eraser-button').getAttribute('aria-pressed')") == "true",
         "the Eraser toggle to be on")
    draw_wall(visit, WALL_ROW, WALL_FROM, WALL_TO)
    taken(b)
    poll(lambda: len(wall_cells_missing(visit, WALL_ROW, WALL_FROM, WALL_TO)) == whole,
         "the left button to erase with the Eraser toggle on")
    press_button(b, "eraser-button")
    poll(lambda: b.evaluate("document.getElementById('eraser-button').getAttribute('aria-pressed')") == "false",
         "the Eraser toggle to be off")


def check_pen_sizes(browser):
    for name in ["pen-thin", "pen-thick", "pen-normal"]:
        size = {"pen-thin": 0, "pen-normal": 1, "pen-thick": 2}[name]
        press_button(browser, name)
        taken(browser)
        poll(lambda: PEN_BASE + size in browser.evaluate("VorlPage.marks"), "%s to choose its pen" % name)
        poll(lambda: browser.evaluate("document.getElementById(%r).getAttribute('aria-checked')" % name) == "true",
             "%s to show it is chosen" % name)


def check_boxes(browser, downloads):
    """Menu, Share, Open... and Download scene, each seen doing its work."""
    press_button(browser, "menu-button")
    browser.wait_for("!!document.querySelector('.vorl-menu')", what="Menu to open the menu")
    press(browser, "Escape")
    browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")

    press_button(browser, "share-button")
    browser.wait_for("!!document.getElementById('share-backdrop')", what="Share to open its box")
    press(browser, "Escape")
    browser.wait_for("!document.getElementById('share-backdrop') && !VorlPage.dialogOpen", what="the box to close")

    browser.call("Page.setInterceptFileChooserDialog", enabled=True)
    press_button(browser, "open-button")
    browser.wait_event("Page.fileChooserOpened")

    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    press_button(browser, "download-button")
    poll(lambda: [n for n in glob.glob(os.path.join(downloads, "*.vorl")) if os.path.getsize(n) > 0],
         "Download scene to download the scene")


def run(build):
    downloads = tempfile.mkdtemp(prefix="vorl-web-strip-")
    try:
        with visiting(build) as visit:
            b = visit.browser
            taken(b)
            poll(lambda: speed(b) >= 0, "the program to mark a speed")
            check_speed_button(b)
            check_pause_button(b)
            check_pen_sizes(b)
            # The walls at Stop, so that no sand falls over them.
            press_button(b, "pause-button")
            poll(lambda: speed(b) == 0, "Pause to stop the sand")
            check_undo_redo_eraser(visit)
            check_boxes(b, downloads)
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    print("web page strip: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
