"""The page's own boxes: no browser alert() or confirm() is left in the
page's scripts or the program's web backend; F1, the strip's Help button
and the menu's Help open Help in a named modal box that keeps the focus,
closes on Escape and gives the focus back; the program's message box (the
menu's "Open...") waits for its OK, and the yes/no question answers 1 for
Yes and 0 for No, the close box and Escape. On a phone (touch, no
keyboard) Help speaks of fingers and the strip and names no keys, and the
menu shows no key labels and no window-only item.

usage: /usr/bin/python3 page_help.py BUILD_WEB_FOLDER"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, main, press, visiting  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The browser's own blocking boxes, called in any way (window.alert(,
# alert (, confirm(...)).
BLOCKING_BOX = re.compile(r"\b(alert|confirm)\s*\(")

ACTIVE = "document.activeElement && document.activeElement.id"

# The open box: its role, modality, name, text, and whether it holds the
# focus; null when none is open.
BOX = """(() => {
    const box = document.querySelector('.box-backdrop .vorl-dialog');
    if (!box)
        return null;
    const name = document.getElementById(box.getAttribute('aria-labelledby'));
    return { role: box.getAttribute('role'), modal: box.getAttribute('aria-modal'),
             name: name ? name.textContent : null, text: box.querySelector('.box-text').textContent,
             focusInside: box.contains(document.activeElement),
             buttons: Array.from(box.querySelectorAll('.buttons button')).map(b => b.textContent) };
})()"""

ELEMENT_MIDDLE = """((selector) => {
    const b = document.querySelector(selector).getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
})(%r)"""

# The middle of the open menu's item whose text begins so.
MENU_ITEM_MIDDLE = """((start) => {
    const row = Array.from(document.querySelectorAll('.vorl-menu .item')).find(
        i => i.querySelector('.text').textContent.startsWith(start));
    const b = row.getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
})(%r)"""

# The open menu's rows: text, the label beside it, aria-keyshortcuts.
MENU_ROWS = """Array.from(document.querySelectorAll('.vorl-menu')).map(m =>
    Array.from(m.querySelectorAll('.item')).map(i => ({ text: i.querySelector('.text').textContent,
        key: i.hasAttribute('aria-haspopup') ? '' : i.querySelector('.arrow').textContent,
        shortcut: i.getAttribute('aria-keyshortcuts') })))"""

TOUCH_WORDS = ["finger", "Two fingers", "The strip", "Undo", "Eraser", "Scenes", "Share"]


def scripts_with_blocking_boxes():
    found = []
    for folder in ("web", os.path.join("display", "web")):
        for name in sorted(os.listdir(os.path.join(TOP, folder))):
            path = os.path.join(TOP, folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if BLOCKING_BOX.search(line):
                        found.append("%s/%s:%d: %s" % (folder, name, number, line.strip()))
    return found


def click(browser, selector=None, menu_item=None):
    """Clicks the middle of the element, or of the open menu's item."""
    x, y = browser.evaluate(ELEMENT_MIDDLE % selector if selector else MENU_ITEM_MIDDLE % menu_item)
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, button="left", buttons=1, count=1)
    browser.mouse("mouseReleased", x, y, button="left", buttons=0, count=1)


def wait_box(browser, what):
    browser.wait_for("!!document.querySelector('.box-backdrop')", what=what)
    return browser.evaluate(BOX)


def check_help(box, what, keys):
    check(box["role"] == "dialog" and box["modal"] == "true", "%s: Help is no modal dialog: %s" % (what, box))
    check(box["name"] == "Vorl Help", "%s: Help's box is named %r" % (what, box["name"]))
    check(box["focusInside"], "%s: the focus is not in Help's box" % what)
    missing = [w for w in TOUCH_WORDS if w not in box["text"]]
    check(not missing, "%s: Help says nothing of %s" % (what, missing))
    check(("Ctrl+Z" in box["text"]) == keys, "%s: Help names the keys: %s, where a keyboard is: %s" %
          (what, "Ctrl+Z" in box["text"], keys))


def close_by_escape(browser, focused, what):
    press(browser, "Escape")
    browser.wait_for("!document.querySelector('.box-backdrop')", what="%s: Escape to close the box" % what)
    check(browser.evaluate(ACTIVE) == focused, "%s: the focus went to %r, not back to %r" %
          (what, browser.evaluate(ACTIVE), focused))


def desktop(build):
    with visiting(build) as visit:
        b = visit.browser
        # F1 from a focused control: Help, the focus kept inside by Tab,
        # then back on the control.
        b.evaluate("document.getElementById('undo-button').focus()")
        b.key("F1", "F1", 112)
        check_help(wait_box(b, "Help from F1"), "F1", keys=True)
        for _ in range(4):
            b.key("Tab", "Tab", 9)
            check(b.evaluate(BOX)["focusInside"], "Tab took the focus out of Help's box")
        close_by_escape(b, "undo-button", "Help from F1")
        # The strip's button, clicked, and the menu's Help.
        click(b, "#help-button")
        check_help(wait_box(b, "Help from the strip"), "the strip's Help", keys=True)
        close_by_escape(b, "help-button", "Help from the strip")
        visit.open_menu()
        rows = b.evaluate(MENU_ROWS)[0]
        check(any(r["key"] for r in rows) and any(r["text"] == "Minimize" for r in rows),
              "the desktop's menu lost its key labels or its Minimize: %s" % rows)
        click(b, menu_item="Help")
        check_help(wait_box(b, "Help from the menu"), "the menu's Help", keys=True)
        b.evaluate("document.querySelector('.box-backdrop .buttons button').click()")
        b.wait_for("!document.querySelector('.box-backdrop')", what="OK to close Help")

        # The program's message box: the menu's "Open..." says how the page
        # opens files, and the program waits for the OK.
        visit.open_menu()
        click(b, menu_item="Open")
        box = wait_box(b, "the program's message box")
        check(box["role"] == "dialog" and box["modal"] == "true" and box["name"] == "Vorl" and
              "Open button" in box["text"] and box["focusInside"] and box["buttons"] == ["OK"],
              "the program's message box is not the page's own: %s" % box)
        press(b, "Enter")
        b.wait_for("!document.querySelector('.box-backdrop')", what="Enter to press OK")
        # The program goes on after the OK: its menu opens again.
        visit.open_menu()
        press(b, "Escape")
        b.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")

        # The yes/no question: Enter on the focused Yes, Escape, the close
        # box, No.
        answers = [("Enter", 1), ("Escape", 0), ("close box", 0), ("No", 0)]
        for how, expected in answers:
            b.evaluate("VorlPage.askYesNo('Replace it?', 'Save as').then(a => { window.answered = a; })")
            box = wait_box(b, "the question")
            check(box["role"] == "alertdialog" and box["name"] == "Save as" and box["buttons"] == ["Yes", "No"] and
                  box["focusInside"], "the question is not the page's own: %s" % box)
            if how in ("Enter", "Escape"):
                press(b, how)
            elif how == "close box":
                b.evaluate("document.querySelector('.box-backdrop .title button').click()")
            else:
                b.evaluate("document.querySelectorAll('.box-backdrop .buttons button')[1].click()")
            b.wait_for("window.answered !== undefined", what="the answer by %s" % how)
            check(b.evaluate("window.answered") == expected, "%s answered %r, not %r" %
                  (how, b.evaluate("window.answered"), expected))
            b.evaluate("delete window.answered")
            check(not b.evaluate("document.querySelector('.box-backdrop')"), "the question stayed open")


def phone(build):
    with visiting(build, load=False) as visit:
        b = visit.browser
        b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.call("Emulation.setEmitTouchEventsForMouse", enabled=True, configuration="mobile")
        visit.load()
        check(not b.evaluate("matchMedia('(pointer: fine)').matches"), "the phone has a fine pointer")
        b.evaluate("document.getElementById('help-button').click()")
        check_help(wait_box(b, "Help on the phone"), "the phone's Help", keys=False)
        check("Ctrl+" not in b.evaluate(BOX)["text"], "the phone's Help names Ctrl+ keys")
        b.evaluate("document.querySelector('.box-backdrop .buttons button').click()")
        b.wait_for("!document.querySelector('.box-backdrop')", what="OK to close Help")
        b.evaluate("document.getElementById('menu-button').click()")
        b.wait_for("!!document.querySelector('.vorl-menu')", what="the phone's menu")
        rows = b.evaluate(MENU_ROWS)[0]
        check(rows and not any(r["key"] or r["shortcut"] for r in rows),
              "the phone's menu shows key labels: %s" % [r for r in rows if r["key"] or r["shortcut"]])
        check(not any(r["text"] == "Minimize" for r in rows), "the phone's menu shows Minimize")
        separators = b.evaluate("""Array.from(document.querySelector('.vorl-menu').children).map(
            e => e.classList.contains('separator'))""")
        check(not separators[0] and not separators[-1] and
              not any(a and c for a, c in zip(separators, separators[1:])),
              "the phone's menu has separators together or at an end: %s" % separators)


def run(build):
    found = scripts_with_blocking_boxes()
    check(not found, "the browser's blocking boxes are still called:\n" + "\n".join(found))
    desktop(build)
    phone(build)
    print("web page help: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
