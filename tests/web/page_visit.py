"""One visit to the web page in headless Chromium, as a player would make
it: draws a wall and reads it back from the canvas, stops the sand from the
menu by the keyboard, opens and closes the About box, takes a screenshot
from the menu, closes, reloads and
finds the scene and the speed back, leaves the page and finds a wall drawn
at "Stop" saved, then drops a scene file and a junk file onto the page,
downloads the scene, and drops an init.txt that the next fresh scene
draws; then saves a replay with F9, which the native vorl-sim plays to the
page's own scene.

usage: /usr/bin/python3 page_visit.py BUILD_WEB_FOLDER NATIVE_VORL_SIM FIXTURES
(FIXTURES: the folder of init.txt)"""

import os
from collections import Counter
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# The helpers beside this script are imported without leaving compiled
# copies (__pycache__) in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import FIELD_WIDTH, check, draw_wall, main, press, visiting, give_up_at  # noqa: E402


def read_png_rgb(path):
    """The pixels of an 8-bit RGB PNG without interlacing, as the native
    vorl-sim writes it: a list of (r, g, b) row by row."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour == 2 and interlace == 0, "unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels.extend(tuple(row[i:i + 3]) for i in range(0, stride, 3))
        previous = row
    return pixels


def download_scene(browser, downloads):
    """Presses the download button; returns the downloaded scene's path
    once it is there."""
    browser.evaluate("document.getElementById('download-button').click()")
    saved = os.path.join(downloads, "dropped.vorl")
    deadline = give_up_at()
    while time.time() < deadline and not os.path.exists(saved):
        time.sleep(0.1)
    time.sleep(0.3)
    return saved


def run(build, native_sim, fixtures):
    work = tempfile.mkdtemp(prefix="vorl-web-")
    with visiting(build) as visit:
        browser = visit.browser
        # A first visit may show how to play after the name.
        title = browser.evaluate("document.title")
        check(title in ("Vorl", "Vorl - Drag to draw walls \u00b7 right-drag to erase \u00b7 F10 menu \u00b7 F1 help"),
              "the title is %r" % title)

        # A wall low in the field, where the sand has not reached yet.
        wall_y, wall_x0, wall_x1 = 380, 60, 280
        before = visit.pixels()
        wall_colour = visit.pixel(before, 0, 200)  # the field's own left wall
        draw_wall(visit, wall_y, wall_x0, wall_x1)
        browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")
        time.sleep(0.3)
        after = visit.pixels()
        for x in range(wall_x0, wall_x1 + 1, 10):
            check(visit.pixel(after, x, wall_y) == wall_colour,
                  "no wall at cell (%d, %d): %s" % (x, wall_y, visit.pixel(after, x, wall_y)))
        check(visit.pixel(before, 150, wall_y) != wall_colour, "the wall was there before")

        # The sand moves; "Stop" from the keyboard, the window's keystrokes.
        visit.wait_moving("before Stop")
        visit.open_menu()
        items = visit.menu()
        check(len(items) == 1 and all(not i.startswith(">") for i in items[0]),
              "the menu opens with an item highlighted: %s" % items)
        press(browser, "Down", 9)
        check(visit.menu()[0][8][2:] == "Speed" and visit.menu()[0][8][0] == ">",
              "Down nine times does not reach Speed: %s" % visit.menu())
        check(visit.menu()[0][0][2:] == "Minimize", "Minimize is not the first item")
        press(browser, "Right")
        submenu = visit.menu()[1]
        check(submenu[0] == "> Stop", "the Speed submenu opens elsewhere: %s" % submenu)
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")
        visit.wait_still("after Stop")
        stopped = visit.pixels()

        # The About box: Down ten times from none highlighted (the items
        # after it come below); Enter presses its OK button.
        visit.open_menu()
        press(browser, "Down", 10)
        check(visit.menu()[0][9] == "> About vorl", "Down x10 does not reach About: %s" % visit.menu())
        press(browser, "Enter")
        browser.wait_for("!!document.querySelector('.vorl-dialog')", what="the About box")
        text = browser.evaluate("document.querySelector('.vorl-dialog').textContent")
        check("OK" in text, "the About box has no OK button: " + text)
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-dialog')", what="the About box to close")

        # "Screenshot" hands its picture to the
        # browser as a download, and leaves no file in the page's folder.
        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        visit.open_menu()
        press(browser, "Down", 17)
        check(visit.menu()[0][16] == "> Screenshot", "Down x17 does not reach Screenshot: %s" % visit.menu())
        press(browser, "Enter")
        deadline = give_up_at()
        while time.time() < deadline and not [n for n in os.listdir(downloads) if n.endswith(".png")]:
            time.sleep(0.1)
        check([n for n in os.listdir(downloads) if n.endswith(".png")], "Screenshot downloaded nothing")
        pictures = browser.evaluate(
            "VorlPage.fs.readdir('/vorl').filter(function (n) { return /^vorl-.*[.](png|gif)$/.test(n); }).length")
        check(pictures == 0, "the screenshot left %s files in the page's folder" % pictures)

        # "Close": Down twice and Enter. The page says the scene is saved.
        visit.open_menu()
        press(browser, "Down", 2)
        press(browser, "Enter")
        browser.wait_for("!document.getElementById('notice').hidden", what="the closing notice")

        # Back again: the same scene, still stopped.
        visit.load()
        visit.wait_still("after the reload")
        # The cycle runs one frame before it holds at "Stop": grains move,
        # but each keeps its colour, so the count of cells of each colour
        # stays, but for what the gate may do to the reservoir's floor.
        back = visit.pixels()
        counts_before, counts_back = Counter(stopped), Counter(back)
        changed = sum(abs(counts_before[c] - counts_back[c]) for c in set(counts_before) | set(counts_back))
        check(changed <= 2 * FIELD_WIDTH, "the scene did not come back: %d cells changed colour" % changed)
        check(all(visit.pixel(back, x, wall_y) == wall_colour for x in range(wall_x0, wall_x1 + 1, 10)),
              "the wall did not come back")
        visit.open_menu()
        press(browser, "Down", 9)
        press(browser, "Right")
        check([i for i in visit.menu()[1] if i[1] == "*"] == [">*Stop"],
              "the speed did not come back: %s" % visit.menu()[1])
        press(browser, "Escape", 2)
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")

        # Leaving the page saves too (a closed tab sends no close message):
        # a wall drawn at "Stop" shows at once and is there when the page
        # comes back.
        second_y = 330
        draw_wall(visit, second_y, wall_x0, wall_x1)
        browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")
        time.sleep(0.3)
        check(visit.pixel(visit.pixels(), 150, second_y) == wall_colour, "a stroke at Stop did not show")
        browser.navigate("about:blank")
        browser.wait_for("location.href === 'about:blank'", what="the page to go")
        visit.load()
        visit.wait_still("after coming back")
        back = visit.pixels()
        check(all(visit.pixel(back, x, second_y) == wall_colour for x in range(wall_x0, wall_x1 + 1, 10)),
              "the wall drawn before leaving was not saved")

        # "No wait": messages are then taken only between a frame's step
        # and its present, so a dropped scene is shown as it was saved.
        visit.open_menu()
        press(browser, "Down", 9)
        press(browser, "Right")
        press(browser, "Up")
        check(visit.menu()[1][-1] == "> No wait", "Up does not reach No wait: %s" % visit.menu())
        press(browser, "Enter")
        visit.wait_moving("at No wait")

        # The menu button opens the menu too; a press on the field outside
        # it closes it and draws nothing.
        browser.evaluate("document.getElementById('menu-button').click()")
        browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu from its button")
        # The menu covers part of the field: the press goes where the
        # field shows, and never onto an item.
        for cx, cy in ((20, 390), (300, 390), (300, 20), (20, 20)):
            px, py = visit.page_point(cx, cy)
            if browser.evaluate("document.elementFromPoint(%g + 8, %g) === document.querySelector('canvas')"
                                " && document.elementFromPoint(%g, %g) === document.querySelector('canvas')"
                                % (px, py, px, py)):
                break
        else:
            check(False, "the menu covers every corner of the field")
        browser.mouse("mousePressed", px, py, button="left", buttons=1, count=1)
        browser.mouse("mouseMoved", px + 8, py, button="left", buttons=1)
        browser.mouse("mouseReleased", px + 8, py, button="left", buttons=0, count=1)
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")
        time.sleep(0.3)
        check(visit.pixel(visit.pixels(), cx + 1, cy) != wall_colour, "the press that closed the menu drew")

        # A dropped scene file replaces the scene; the page then shows
        # exactly what the native tool pictures of it. The file holds
        # "Stop", so the picture then stands.
        scene = os.path.join(work, "dropped.vorl")
        picture = os.path.join(work, "dropped.png")
        subprocess.run([native_sim, "--frames", "400", "--seed", "7", "--sand1", "3", "--speed", "0",
                        "--save", scene], check=True, cwd=work)
        subprocess.run([native_sim, "--scene", scene, "--png", picture], check=True, cwd=work)
        expected = read_png_rgb(picture)
        visit.drop([scene])
        deadline = give_up_at()
        while time.time() < deadline and visit.pixels() != expected:
            time.sleep(0.2)
        check(visit.pixels() == expected, "the dropped scene is not shown")

        # A junk file is refused: the scene stays, and the download button
        # then gives back exactly the file that was dropped (nothing has
        # stepped since, at "Stop").
        junk = os.path.join(work, "junk.vorl")
        junk_bytes = b"VORL3 but nothing of a scene\n" * 10
        with open(junk, "wb") as f:
            f.write(junk_bytes)
        visit.drop([junk])
        time.sleep(1.0)
        check(visit.pixels() == expected, "a junk file changed the picture")
        saved = download_scene(browser, downloads)
        with open(scene, "rb") as a, open(saved, "rb") as b:
            check(a.read() == b.read(), "the downloaded scene is not the dropped one")
        check(open(junk, "rb").read() == junk_bytes, "the junk file changed")
        # A dropped init.txt is kept for the next fresh scene: "Clear" (Down
        # four times) then draws its shapes, such as its first line.
        visit.drop([os.path.join(fixtures, "init.txt")])
        time.sleep(0.5)
        # The pointer away from where the menu opens: a row appearing under
        # it would take the highlight.
        px, py = visit.page_point(330, 5)
        browser.mouse("mouseMoved", px, py)
        visit.open_menu()
        press(browser, "Down", 4)
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")
        time.sleep(0.5)
        fresh = visit.pixels()
        check(all(visit.pixel(fresh, x, 100) == visit.pixel(fresh, 0, 200) for x in (20, 70, 120)),
              "the dropped init.txt did not draw its line")

        # "Save replay" (F9) downloads the session's replay, which the
        # native vorl-sim plays to the page's own scene (at "Stop" since
        # the dropped scene, so the two are taken at the same state).
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        browser.key("F9", "F9", 0x78)
        deadline = give_up_at()
        replays = []
        while time.time() < deadline and not replays:
            replays = [n for n in os.listdir(downloads) if n.endswith(".vorlreplay")]
            time.sleep(0.1)
        check(len(replays) == 1, "F9 downloaded no replay: %s" % os.listdir(downloads))
        page_scene = download_scene(browser, downloads)
        replayed = os.path.join(work, "replayed.vorl")
        subprocess.run([native_sim, "--replay", os.path.join(downloads, replays[0]), "--save", replayed],
                       check=True, cwd=work)
        with open(page_scene, "rb") as a, open(replayed, "rb") as b:
            check(a.read() == b.read(), "the page's replay does not play to the page's scene")

    print("web page visit: ok")


if __name__ == "__main__":
    main(run, __doc__, 3)
