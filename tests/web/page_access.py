"""The page by the keyboard and for assistive technology: the canvas has a
name; the menu's rows are items with roles, reached by the arrows with the
focus on the highlighted row, their aria-checked following the program's
marks; the pen's sizes are radio buttons the arrows choose among; the
About box is a named modal dialog that keeps the focus, closes
on Escape and gives the focus back; while a replay plays, the watching
controls show and post the watching keys.

usage: /usr/bin/python3 page_access.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, main, press, visiting  # noqa: E402

# The open menus' rows: role, aria-checked, the mark shown, the text, and
# whether the row has the focus.
ROWS = """Array.from(document.querySelectorAll('.vorl-menu')).map(m =>
    Array.from(m.querySelectorAll('.item')).map(i => ({
        role: i.getAttribute('role'), checked: i.getAttribute('aria-checked'),
        mark: !!i.querySelector('.check').textContent, text: i.querySelector('.text').textContent,
        popup: i.getAttribute('aria-haspopup'), disabled: i.getAttribute('aria-disabled'),
        focused: document.activeElement === i })))"""

ACTIVE = "document.activeElement && document.activeElement.id"

# Key codes the watching controls post: Left, Space, Right, End, Escape.
REPLAY_KEYS = [("replay-start", 0x24), ("replay-slower", 0x25), ("replay-pause", 0x20), ("replay-faster", 0x27),
               ("replay-end", 0x23), ("replay-stop", 0x1B)]


def open_menu_from_button(browser):
    browser.evaluate("document.getElementById('menu-button').focus()")
    press(browser, "Enter")
    browser.wait_for("!!document.querySelector('.vorl-menu')", what="the menu from its button")


def check_marks_follow(rows, what):
    for row in rows:
        if row["role"] in ("menuitemradio", "menuitemcheckbox"):
            check(row["checked"] == ("true" if row["mark"] else "false"),
                  "%s: %r is aria-checked %s with the mark %s" % (what, row["text"], row["checked"], row["mark"]))
        else:
            check(row["checked"] is None, "%s: the command %r has aria-checked" % (what, row["text"]))


def speed_rows(browser):
    open_menu_from_button(browser)
    press(browser, "Down", 9)
    top = browser.evaluate(ROWS)[0]
    check(top[8]["text"] == "Speed" and top[8]["focused"] and top[8]["popup"] == "menu",
          "Down x9 does not put the focus on Speed, a submenu: %s" % top[8])
    press(browser, "Right")
    rows = browser.evaluate(ROWS)
    check_marks_follow(rows[0], "the menu")
    check_marks_follow(rows[1], "the Speed submenu")
    check(all(r["role"] == "menuitemradio" for r in rows[1]), "the speeds are not radio items")
    check(rows[1][0]["focused"], "the submenu's first item does not have the focus")
    return rows


def run(build):
    with visiting(build) as visit:
        browser = visit.browser
        name = browser.evaluate("document.getElementById('field').getAttribute('aria-label') || ''")
        check("draw" in name, "the canvas's name says nothing of drawing: %r" % name)

        # The menu: the top level's roles, then a speed chosen by the
        # arrows, whose aria-checked then follows.
        rows = speed_rows(browser)
        top = {r["text"]: r for r in rows[0]}
        check(top["Minimize"]["disabled"] == "true", "the grey Minimize is not aria-disabled")
        check(top["Drawing on"]["role"] == "menuitemcheckbox" and top["Drawing on"]["checked"] == "true",
              "Drawing on: %s" % top["Drawing on"])
        check(top["Close"]["role"] == "menuitem", "Close: %s" % top["Close"])
        was = [r["text"] for r in rows[1] if r["checked"] == "true"]
        check(was == ["No wait"], "a first visit's speed: %s" % was)
        press(browser, "Down")
        press(browser, "Enter")
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")
        check(browser.evaluate(ACTIVE) == "menu-button", "the focus did not come back to the menu button")
        rows = speed_rows(browser)
        now = [r["text"] for r in rows[1] if r["checked"] == "true"]
        check(now == ["Slow"], "after Slow the speeds checked are %s" % now)
        press(browser, "Escape", 2)
        browser.wait_for("!document.querySelector('.vorl-menu')", what="the menu to close")

        # The About box: named, modal, the focus inside and kept there by
        # Tab; Escape closes it and the focus comes back.
        open_menu_from_button(browser)
        press(browser, "Down", 10)
        press(browser, "Enter")
        browser.wait_for("!!document.querySelector('.vorl-dialog')", what="the About box")
        box = browser.evaluate("""(() => {
            const d = document.querySelector('.vorl-dialog');
            const label = document.getElementById(d.getAttribute('aria-labelledby') || '');
            return [d.getAttribute('role'), d.getAttribute('aria-modal'), label ? label.textContent : '',
                    d.contains(document.activeElement)];
        })()""")
        check(box[:2] == ["dialog", "true"] and box[2] and box[3], "the About box: %s" % box)
        for _ in range(3):
            browser.key("Tab", "Tab", 9)
            check(browser.evaluate("document.querySelector('.vorl-dialog').contains(document.activeElement)"),
                  "Tab left the About box")
        press(browser, "Escape")
        browser.wait_for("!document.querySelector('.vorl-dialog')", what="Escape to close the About box")
        check(browser.evaluate(ACTIVE) == "menu-button", "the focus did not come back after the About box")

        # The pen's sizes by the arrows, as a group of radio buttons.
        browser.evaluate("document.getElementById('pen-normal').focus()")
        press(browser, "Right")
        browser.wait_for("document.getElementById('pen-thick').getAttribute('aria-checked') === 'true' &&"
                         " document.activeElement.id === 'pen-thick'", what="Right to choose Thick")
        press(browser, "Right")
        browser.wait_for("document.getElementById('pen-thin').getAttribute('aria-checked') === 'true'",
                         what="Right to go round to Thin")

        # While a replay plays, its controls show, each as big as a
        # finger, and post the watching keys.
        check(browser.evaluate("document.getElementById('replay-controls').hidden"), "replay controls at rest")
        browser.evaluate("VorlPage.setReplayPlaying(1)")
        sizes = browser.evaluate("""Array.from(document.querySelectorAll('#replay-controls button')).map(b => {
            const r = b.getBoundingClientRect(); return [b.id, r.width, r.height]; })""")
        check([s[0] for s in sizes] == [k[0] for k in REPLAY_KEYS] and all(w >= 44 and h >= 44 for _, w, h in sizes),
              "the watching controls: %s" % sizes)
        browser.evaluate("""window.vorlTaken = [];
            const take = VorlPage.takeEvent;
            VorlPage.takeEvent = () => { const e = take(); if (e) vorlTaken.push(e); return e; }; 1""")
        for button, _ in REPLAY_KEYS:
            browser.evaluate("document.getElementById(%r).click()" % button)
        browser.wait_for("VorlPage.queue.length === 0", what="the watching keys to be taken")
        time.sleep(0.2)
        taken = [e[1] for e in browser.evaluate("vorlTaken") if e[0] == 6]
        check(taken == [k for _, k in REPLAY_KEYS], "the watching controls posted keys %s" % taken)
        # Where the replay stands shows among them, from the title; a
        # note in the title for a moment leaves it.
        browser.evaluate("VorlPage.showTitle('Vorl - replay 1:23 of 4:56, 4x')")
        browser.evaluate("VorlPage.showTitle('Vorl - saved vorl-1.png')")
        position = browser.evaluate("document.getElementById('replay-position').textContent")
        check(position == "1:23 of 4:56 \u00b7 4x", "the replay's position: %r" % position)
        browser.evaluate("VorlPage.setReplayPlaying(0)")
        check(browser.evaluate("document.getElementById('replay-controls').hidden"), "replay controls stay")
    print("web page access: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
