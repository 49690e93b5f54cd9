"""Nothing drawn is lost when the page is left: a stroke is stored within
half a second, without leaving; strokes, each followed at once by a reload
(three ways of reloading, in turn), all come back, and so does a stroke
the program had no turn to take before the page was left; a stored scene
that does not load is kept in the storage and offered for download; and a
store that fails is told on the page.

usage: /usr/bin/python3 page_store.py BUILD_WEB_FOLDER"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, choose_speed, draw_wall, main, visiting, wall_cells_missing, give_up_at  # noqa: E402

RELOADS = (
    ("Page.reload", lambda b, url: b.call("Page.reload")),
    ("location.reload()", lambda b, url: b.evaluate("location.reload()")),
    ("navigation", lambda b, url: b.navigate(url)),
)


# Whether the stored scene is exactly this tab's scene file, as the program
# saved it last.
STORED_IS_MINE = """new Promise(resolve => {
    const mine = VorlPage.fs.readFile('/vorl/Default.vorl');
    const open = indexedDB.open('/vorl');
    open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/vorl/Default.vorl');
        get.onsuccess = () => {
            const stored = get.result && new Uint8Array(get.result.contents);
            open.result.close();
            resolve(!!stored && stored.length === mine.length && stored.every((b, i) => b === mine[i]));
        };
    };
})"""

# A stored file's bytes, as a list (null when there is none).
STORED_BYTES = """new Promise(resolve => {
    const open = indexedDB.open('/vorl');
    open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(%r);
        get.onsuccess = () => {
            open.result.close();
            resolve(get.result ? Array.from(new Uint8Array(get.result.contents)) : null);
        };
    };
})"""

# Puts bytes into the storage as the stored scene, with the page storing
# nothing more on its way out.
STORE_DAMAGED = """new Promise(resolve => {
    VorlPage.closed = true;
    localStorage.removeItem('vorl-leaving-copy');
    const open = indexedDB.open('/vorl');
    open.onsuccess = () => {
        const t = open.result.transaction(['FILE_DATA'], 'readwrite');
        t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100666,
            contents: new Uint8Array(%s)}, '/vorl/Default.vorl');
        t.oncomplete = () => { open.result.close(); resolve(true); };
    };
})"""

# The program, as on a busy machine, has no turn after this: each wait of
# its turns never ends, and the page's input stays queued.
HOLD_PROGRAM = """(() => {
    window.vorlHeld = 0;
    VorlPage.wait = function () { window.vorlHeld++; return new Promise(function () {}); };
    return 1;
})()"""

RELEASED_AT = """(() => {
    window.vorlReleasedAt = 0;
    window.addEventListener('mouseup', () => { window.vorlReleasedAt = performance.now(); }, true);
    return 1;
})()"""

# How soon a stroke is stored (the page stores 0.2 s after it).
STORED_WITHIN_MS = 500


def stored_soon(browser, visit):
    """A stroke is in the storage within half a second of its release,
    with no leaving to store it."""
    # No store waits from before: the stroke's own is the next.
    before = browser.evaluate("VorlStore.saveNow(); VorlStore.started")
    browser.wait_for("VorlStore.committed >= %d" % before, what="the stores before the stroke")
    browser.evaluate(RELEASED_AT)
    draw_wall(visit, 200, 60, 120)
    browser.wait_for("window.vorlReleasedAt > 0 && VorlStore.lastStartAt > window.vorlReleasedAt && "
                     "VorlStore.lastCommitAt > VorlStore.lastStartAt", what="the stroke to be stored")
    late = browser.evaluate("VorlStore.lastCommitAt - window.vorlReleasedAt")
    check(late < STORED_WITHIN_MS, "the stroke was stored %d ms after its release" % late)
    print("web page store: a stroke stored %d ms after its release" % late)
    check(browser.evaluate(STORED_IS_MINE, wait=True), "the stored scene is not the one with the stroke")
    check(not wall_cells_missing(visit, 200, 61, 119), "the stroke is not drawn")


def left_before_its_turn(browser, visit, url):
    """The page is left with the stroke still in its queue. A release
    hands the stroke to the program at once, so the stroke is left while
    its button is still down."""
    browser.evaluate(HOLD_PROGRAM)
    browser.wait_for("window.vorlHeld > 0", what="the program to be held")
    draw_wall(visit, 220, 60, 120, release=False)
    check(browser.evaluate("VorlPage.queue.length") > 0, "the held program took the stroke")
    browser.call("Page.reload")
    browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0 && !VorlPage.queue.length",
                     what="the page after leaving")
    missing = wall_cells_missing(visit, 220, 61, 119)
    check(not missing, "a stroke left in the queue was lost, cells %s" % missing[:5])


def kept_aside(browser, visit, url):
    """A stored scene that does not load is kept, stored and offered."""
    damaged = list(b"VORL3 but damaged\n" * 7)
    browser.evaluate(STORE_DAMAGED % damaged, wait=True)
    browser.call("Page.reload")
    browser.wait_for("!!document.querySelector('.box-backdrop .box-text')", what="the page's box saying so")
    message = browser.evaluate("document.querySelector('.box-backdrop .box-text').textContent")
    check('kept as "Default.vorl.damaged"' in message, "the box says: %r" % message)
    browser.evaluate("document.querySelector('.box-backdrop .buttons button').click(); 1")
    # The copy is stored, with the fresh scene, at once.
    browser.wait_for("VorlStore.committed > 0", what="the store after the start")
    check(browser.evaluate(STORED_BYTES % "/vorl/Default.vorl.damaged", wait=True) == damaged,
          "the kept copy is not stored")
    # It survives a reload, and its link downloads it.
    visit.load()
    browser.wait_for("!document.getElementById('kept').hidden", what="the line of kept files")
    downloads = tempfile.mkdtemp(prefix="vorl-web-kept-")
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    browser.evaluate("document.querySelector('#kept a').click(); 1")
    saved = os.path.join(downloads, "Default.vorl.damaged")
    deadline = give_up_at()
    while time.time() < deadline and not (os.path.exists(saved) and os.path.getsize(saved) == len(damaged)):
        time.sleep(0.1)
    check(os.path.exists(saved) and list(open(saved, "rb").read()) == damaged,
          "the kept copy's link does not download it")


def run(build):
    with visiting(build) as visit:
        browser = visit.browser
        choose_speed(browser, 0)
        stored_soon(browser, visit)
        walls = []
        for i in range(9):
            y, x0, x1 = 250 + 15 * i, 40 + 10 * i, 200 + 10 * i
            draw_wall(visit, y, x0, x1)
            browser.wait_for("VorlPage.queue.length === 0", what="the drag to be taken")
            walls.append((y, x0 + 1, x1 - 1))
            name, reload = RELOADS[i % len(RELOADS)]
            browser.evaluate("window.VorlPage && (VorlPage.paints = 0)")
            reload(browser, visit.url)
            time.sleep(0.2)
            browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0",
                             what="the page after " + name)
            for wall in walls:
                missing = wall_cells_missing(visit, *wall)
                check(not missing, "after %s (stroke %d) the wall at row %d lost cells %s"
                      % (name, i, wall[0], missing[:5]))

        left_before_its_turn(browser, visit, visit.url)
        kept_aside(browser, visit, visit.url)

        # A storage that refuses the scene: the page says so.
        check(browser.evaluate("document.getElementById('status').textContent") == "",
              "the page tells of a failure before any")
        browser.evaluate("IDBDatabase.prototype.transaction = function () {"
                         " throw new DOMException('full', 'QuotaExceededError'); }")
        draw_wall(visit, 380, 40, 90)
        browser.wait_for("document.getElementById('status').textContent.indexOf('could not be stored') >= 0",
                         what="the failed store to be told")
    print("web page store: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
