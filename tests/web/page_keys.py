"""The keys the page takes from the browser, each by its effect: Space
pauses and resumes, "." steps one frame, Ctrl+Z takes a stroke back and
Ctrl+Y (and Ctrl+Shift+Z) puts it back, Ctrl+S saves the scene file. A
stroke lands on exactly the cells under the pointer, every cell checked.

usage: /usr/bin/python3 page_keys.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, choose_speed, draw_wall, fail, main, visiting, wall_cells_missing, give_up_at  # noqa: E402

CONTROL, SHIFT = 2, 8

SCENE_TIME = "FS.stat('/vorl/Default.vorl').mtime.getTime()"


def key(browser, name, modifiers=0):
    """A key as the browser sends it: key, code, Windows key code, text."""
    keys = {"Space": (" ", "Space", 32, " "), ".": (".", "Period", 190, "."),
            "z": ("z", "KeyZ", 90, None), "y": ("y", "KeyY", 89, None), "s": ("s", "KeyS", 83, None)}
    k, code, key_code, text = keys[name]
    if modifiers & SHIFT and name == "z":
        k = "Z"
    browser.key(k, code, key_code, modifiers=modifiers, text=None if modifiers & CONTROL else text)
    browser.wait_for("VorlPage.queue.length === 0", what="the key %s to be taken" % name)
    time.sleep(0.3)


def wall_whole(visit, wall):
    return not wall_cells_missing(visit, *wall)


def wall_gone(visit, wall):
    y, x0, x1 = wall
    return len(wall_cells_missing(visit, y, x0, x1)) == x1 - x0 + 1


def run(build):
    with visiting(build) as visit:
        browser = visit.browser
        choose_speed(browser, 0)
        visit.wait_still("at Stop")

        # Space resumes the speed before "Stop" ("No wait" at a first
        # visit), and stops again.
        key(browser, "Space")
        visit.wait_moving("after Space")
        key(browser, "Space")
        visit.wait_still("after Space again")

        # "." steps one frame at "Stop": the picture changes once, then
        # stands.
        before = visit.canvas_hash()
        key(browser, ".")
        browser.wait_for("VorlPage.paints > 0")
        after = visit.canvas_hash()
        check(after != before, "'.' did not step a frame")
        visit.wait_still("after one step")

        # A stroke, every one of its cells; Ctrl+Z takes it back, Ctrl+Y
        # and Ctrl+Shift+Z put it back.
        y, x0, x1 = 370, 50, 290
        draw_wall(visit, y, x0, x1)
        browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")
        time.sleep(0.3)
        # The default pen stamps squares of cells x - 3 to x + 2 (and so
        # for y) at each point: exactly these rows and columns are wall.
        wall = (y, x0 - 3, x1 + 2)
        for row in (y - 3, y, y + 2):
            missing = wall_cells_missing(visit, row, x0 - 3, x1 + 2)
            check(not missing, "the stroke missed cells of row %d: %s" % (row, missing[:5]))
        # The drag leaves the field upwards from its last point, so the
        # last square's columns are wall all the way up; nowhere else.
        check(wall_gone(visit, (y - 4, x0 - 3, x1 - 4)), "the stroke reaches row %d" % (y - 4))
        check(wall_gone(visit, (y + 3, x0 - 3, x1 + 2)), "the stroke reaches row %d" % (y + 3))
        check(wall_cells_missing(visit, y, x0 - 4, x0 - 4) and wall_cells_missing(visit, y, x1 + 3, x1 + 3),
              "the stroke reaches past its ends")
        key(browser, "z", CONTROL)
        check(wall_gone(visit, wall), "Ctrl+Z did not take the stroke back")
        key(browser, "y", CONTROL)
        check(wall_whole(visit, wall), "Ctrl+Y did not put the stroke back")
        key(browser, "z", CONTROL)
        key(browser, "z", CONTROL | SHIFT)
        check(wall_whole(visit, wall), "Ctrl+Shift+Z did not put the stroke back")

        # Ctrl+S writes the scene file at once; the page's own stores are
        # held off here, so that only the key can have written it.
        browser.evaluate("VorlStore.changed = function () {}; 1")
        time.sleep(0.5)
        saved = browser.evaluate(SCENE_TIME)
        time.sleep(1.1)  # the file times count in seconds
        key(browser, "s", CONTROL)
        deadline = give_up_at()
        while browser.evaluate(SCENE_TIME) == saved:
            if time.time() > deadline:
                fail("Ctrl+S did not save the scene")
            time.sleep(0.1)

    print("web page keys: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
