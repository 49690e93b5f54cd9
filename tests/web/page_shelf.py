"""The shelf of scenes: a replay link opened on the page leaves its scene
as a new scene, the current one, so that what is drawn after its end
survives a reload in that scene while the player's own stays as it was;
the "Scenes" panel lists both with names, dates and pictures, opens one
(storing the current one first), renames, deletes (and brings back), and
exports the whole shelf as one file that imports back byte for byte; a
new scene is one of its own; what an older page stored is on the shelf; a
current scene that does not load is said and kept, and the next visit
starts from the player's own; an opened file is a scene of its own; a
tab that does not own the storage changes nothing on the shelf; a
storage that refuses an import says so and keeps the shelf as it was; the
panel is a dialog for the keyboard and screen readers, with 44 px
controls.

usage: /usr/bin/python3 page_shelf.py BUILD_WEB_FOLDER"""

import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Visit, check, choose_speed, draw_wall, main, press, visiting, wall_cells_missing  # noqa: E402
from page_store import STORED_BYTES  # noqa: E402
from page_open import open_files  # noqa: E402
from page_share import PLAYING, share, close_box, stored_now  # noqa: E402

OWN = "/vorl/Default.vorl"
LINK_SCENE = "/vorl/replay-link.vorl"
OWN_WALL = (300, 40, 150)
LINK_WALL = (330, 60, 200)
STATUS = "document.getElementById('status').textContent"
# The panel's rows: file, name, whether current, whether it has a picture.
ROWS = """Array.from(document.querySelectorAll('#scenes-list li')).map(li =>
    [li.dataset.file, li.querySelector('.name') ? li.querySelector('.name').textContent : '',
     li.classList.contains('current'), !!li.querySelector('img').getAttribute('src')])"""
# Every stored file of the shelf, as {path: bytes}.
STORED_SCENES = """new Promise(resolve => {
    const open = indexedDB.open('/vorl');
    open.onsuccess = () => {
        const all = {}, cursor = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) { open.result.close(); return resolve(all); }
            if (/\\.vorl$/.test(c.key) && c.value.contents)
                all[c.key] = Array.from(new Uint8Array(c.value.contents));
            c.continue();
        };
    };
})"""


def shows(visit, wall):
    y, x0, x1 = wall
    return not wall_cells_missing(visit, y, x0 + 1, x1 - 1)


def reload(visit):
    browser = visit.browser
    browser.evaluate("VorlPage.paints = 0")
    browser.call("Page.reload")
    browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.paints > 0 && !VorlPage.queue.length",
                     what="the reloaded page")


def open_panel(browser):
    browser.evaluate("document.getElementById('scenes-button').click(); 1")
    browser.wait_for("!!document.getElementById('scenes-list')", what="the Scenes panel")
    return browser.evaluate(ROWS)


def click(browser, name):
    browser.evaluate("document.querySelector('#scenes-backdrop [data-name=\"%s\"]').click(); 1" % name)


def row_of(rows, file):
    found = [r for r in rows if r[0] == file]
    check(found, "%s is not on the shelf: %s" % (file, rows))
    return found[0]


def link_leaves_its_scene(visit):
    """The player's own scene, then a link opened, played to its end and
    drawn on; a reload keeps each drawing in its own scene."""
    browser = visit.browser
    choose_speed(browser, 0)
    draw_wall(visit, *OWN_WALL)
    own = stored_now(browser, OWN)
    link = share(browser)
    close_box(browser)
    browser.navigate(link)
    browser.wait_for(PLAYING, what="the link to play")
    browser.key("End", "End", 35)
    browser.wait_for("!(%s)" % PLAYING, what="the replay to end")
    draw_wall(visit, *LINK_WALL)
    stored_now(browser, LINK_SCENE)
    reload(visit)
    check(shows(visit, LINK_WALL), "the drawing after the link's end is gone after a reload")
    check(browser.evaluate("VorlShelf.current") == "replay-link.vorl", "the link's scene is not the current one")
    check(browser.evaluate(STORED_BYTES % OWN, wait=True) == own, "the player's own stored scene changed")
    rows = open_panel(browser)
    check(len(rows) == 2, "the shelf holds %s" % rows)
    check(row_of(rows, "Default.vorl")[1] == "My scene", "the player's own is called %r" % row_of(rows, "Default.vorl")[1])
    link_row = row_of(rows, "replay-link.vorl")
    check(link_row[1].startswith("Shared replay 2") and link_row[2] and link_row[3],
          "the link's scene is listed as %s" % link_row)


def opens_stored_first(visit):
    """Opening the player's own scene from the panel stores the link's
    scene first, then shows the own one, current across a reload."""
    browser = visit.browser
    draw_wall(visit, 360, 40, 100)
    browser.wait_for("!VorlPage.queue.length", what="the stroke to be taken")
    open_panel(browser)
    click(browser, "open:Default.vorl")
    browser.wait_for("VorlShelf.current === 'Default.vorl' && !document.getElementById('scenes-list')",
                     what="the own scene to open")
    browser.wait_for("!VorlPage.queue.length")
    time.sleep(0.5)
    check(shows(visit, OWN_WALL) and not shows(visit, LINK_WALL), "the own scene is not shown")
    reload(visit)
    check(shows(visit, OWN_WALL) and not shows(visit, LINK_WALL), "the own scene is not current after a reload")
    # The link's scene was stored with the stroke drawn just before leaving it.
    check(browser.evaluate("VorlShelf.open('replay-link.vorl')"), "the link's scene does not open")
    browser.wait_for("VorlShelf.current === 'replay-link.vorl'", what="the link's scene to open")
    time.sleep(0.5)
    check(shows(visit, (360, 40, 100)), "the stroke drawn before opening another scene was not stored")
    browser.evaluate("VorlShelf.open('Default.vorl')")
    browser.wait_for("VorlShelf.current === 'Default.vorl'", what="the own scene to open again")


def exported_scenes(path):
    """The scene files in an exported shelf, by file name."""
    with open(path, "rb") as f:
        data = f.read()
    magic, head, rest = data.split(b"\n", 2)
    check(magic == b"VORLSHELF1", "the export begins with %r" % magic[:20])
    scenes, at = {}, 0
    for scene in json.loads(head)["scenes"]:
        scenes[scene["file"]] = list(rest[at:at + scene["size"]])
        at += scene["size"]
    check(at == len(rest), "the export has %d bytes after its scenes" % (len(rest) - at))
    return scenes


def export_import(visit, downloads):
    """Export, then import: every scene comes back byte for byte, as new
    scenes beside the ones there."""
    browser = visit.browser
    before = browser.evaluate(STORED_SCENES, wait=True)
    open_panel(browser)
    browser.evaluate("document.getElementById('scenes-export').click(); 1")
    exported = os.path.join(downloads, "vorl-scenes.vorlshelf")
    deadline = time.time() + 10
    while time.time() < deadline and not os.path.exists(exported):
        time.sleep(0.1)
    time.sleep(0.3)
    check(os.path.exists(exported), "Export all downloads nothing")
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#scenes-import-input")["nodeId"]
    browser.call("DOM.setFileInputFiles", files=[os.path.realpath(exported)], nodeId=node)
    browser.wait_for("document.querySelectorAll('#scenes-list li').length === 4", what="the imported scenes")
    after = browser.evaluate(STORED_SCENES, wait=True)
    check(len(after) == 4, "the storage holds %s" % sorted(after))
    scenes = exported_scenes(exported)
    check(sorted(scenes) == sorted(p[len("/vorl/"):] for p in before), "the export holds %s" % sorted(scenes))
    current = browser.evaluate("VorlShelf.current")
    for file, data in scenes.items():
        path = "/vorl/" + file
        # The current scene is saved as it is exported; the others are
        # exported as they were stored.
        check(file == current or data == before[path], "%s was exported with other bytes" % file)
        check(after.get(path[:-len(".vorl")] + "-2.vorl") == data, "%s did not come back byte for byte" % file)
        check(file == current or after.get(path) == before[path], "%s changed on import" % file)
    names = sorted(r[1] for r in browser.evaluate(ROWS))
    check(names[0::2] == names[1::2], "the imported names differ: %s" % names)
    return exported


def rename_delete_undo(visit):
    browser = visit.browser
    stored = browser.evaluate(STORED_SCENES, wait=True)
    click(browser, "rename:replay-link-2.vorl")
    browser.wait_for("document.activeElement && document.activeElement.classList.contains('rename')",
                     what="the name field")
    browser.evaluate("document.activeElement.value = ''; 1")
    browser.call("Input.insertText", text="Castle")
    browser.key("Enter", "Enter", 13, text="\r")
    browser.wait_for("document.querySelector('[data-file=\"replay-link-2.vorl\"] .name').textContent === 'Castle'",
                     what="the new name")
    browser.key("Escape", "Escape", 27)
    browser.wait_for("!document.getElementById('scenes-backdrop')", what="the panel to close")
    reload(visit)
    rows = open_panel(browser)
    check(row_of(rows, "replay-link-2.vorl")[1] == "Castle", "the new name is lost on reload: %s" % rows)
    # The current scene cannot be deleted; another can, and comes back.
    check(browser.evaluate("document.querySelector('[data-name=\"delete:Default.vorl\"]').disabled"),
          "the current scene can be deleted")
    click(browser, "delete:replay-link-2.vorl")
    browser.wait_for("!document.querySelector('[data-file=\"replay-link-2.vorl\"]')", what="the scene to go")
    gone = browser.evaluate(STORED_SCENES, wait=True)
    check("/vorl/replay-link-2.vorl" not in gone and len(gone) == len(stored) - 1, "the deleted scene is still stored")
    click(browser, "undo")
    browser.wait_for("!!document.querySelector('[data-file=\"replay-link-2.vorl\"]')", what="the scene to come back")
    check(browser.evaluate(STORED_SCENES, wait=True) == stored, "the scene brought back is not the one deleted")
    check(row_of(browser.evaluate(ROWS), "replay-link-2.vorl")[1] == "Castle", "the scene came back under another name")


def refused_import(visit, exported):
    """A storage that refuses the import: said, nothing imported."""
    browser = visit.browser
    stored = browser.evaluate(STORED_SCENES, wait=True)
    rows = browser.evaluate(ROWS)
    browser.evaluate("window.vorlTransaction = IDBDatabase.prototype.transaction;"
                     "IDBDatabase.prototype.transaction = function () {"
                     " throw new DOMException('full', 'QuotaExceededError'); }; 1")
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#scenes-import-input")["nodeId"]
    browser.call("DOM.setFileInputFiles", files=[os.path.realpath(exported)], nodeId=node)
    browser.wait_for("document.getElementById('scenes-said').textContent.indexOf('Nothing was imported') >= 0",
                     what="the refused import to be said")
    check("could not be stored" in browser.evaluate(STATUS), "the foot says: %r" % browser.evaluate(STATUS))
    browser.evaluate("IDBDatabase.prototype.transaction = window.vorlTransaction; 1")
    check(browser.evaluate(ROWS) == rows, "a refused import changed the shelf")
    check(browser.evaluate(STORED_SCENES, wait=True) == stored, "a refused import changed the storage")


def accessible(visit):
    """A modal dialog, reached and left with the keyboard, 44 px controls."""
    browser = visit.browser
    dialog = browser.evaluate("(() => { const d = document.querySelector('#scenes-backdrop [role=dialog]');"
                              " return d && [d.getAttribute('aria-modal'), d.getAttribute('aria-labelledby')]; })()")
    check(dialog == ["true", "scenes-title"], "the panel is no modal dialog: %s" % dialog)
    small = browser.evaluate("Array.from(document.querySelectorAll('#scenes-backdrop .scenes-body button'))"
                             ".filter(b => !b.hidden).map(b => b.getBoundingClientRect())"
                             ".filter(r => r.width < 44 || r.height < 44).length")
    check(small == 0, "%d of the panel's buttons are under 44 px" % small)
    for _ in range(3):
        browser.key("Tab", "Tab", 9)
    inside = browser.evaluate("!!document.activeElement.closest('#scenes-backdrop')")
    check(inside, "Tab leaves the panel")
    browser.key("Escape", "Escape", 27)
    browser.wait_for("!document.getElementById('scenes-backdrop') && !VorlPage.dialogOpen", what="Escape to close")
    # The menu's last item opens it too, from the keyboard.
    visit.open_menu()
    press(browser, "Up")
    check(visit.menu()[0][-1] == "> Scenes\u2026", "the menu ends with %r" % visit.menu()[0][-1])
    press(browser, "Enter")
    browser.wait_for("!!document.getElementById('scenes-list') && "
                     "!!document.activeElement.closest('#scenes-backdrop')", what="the menu to open the panel")
    browser.key("Escape", "Escape", 27)
    browser.wait_for("!document.getElementById('scenes-backdrop')", what="Escape to close")


# Puts bytes into the storage under a path, as an older page left them.
STORE_FILE = """new Promise(resolve => {
    const open = indexedDB.open('/vorl');
    open.onsuccess = () => {
        const t = open.result.transaction(['FILE_DATA'], 'readwrite');
        t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100666,
            contents: new Uint8Array(%s)}, %r);
        t.oncomplete = () => { open.result.close(); resolve(true); };
    };
})"""


def migrated_and_new(visit):
    """What an older page stored (its scene, and a link's scene it listed
    nowhere) is on the shelf at the first visit with one; "New scene" is
    a fresh scene of its own, the player's own staying as it was."""
    browser = visit.browser
    choose_speed(browser, 0)
    draw_wall(visit, *OWN_WALL)
    own = stored_now(browser, OWN)
    browser.evaluate(STORE_FILE % (own, LINK_SCENE), wait=True)
    browser.evaluate("localStorage.removeItem('vorl-shelf'); 1")
    reload(visit)
    rows = open_panel(browser)
    check(sorted(r[0] for r in rows) == ["Default.vorl", "replay-link.vorl"], "the older storage shows as %s" % rows)
    check(row_of(rows, "Default.vorl")[2] and shows(visit, OWN_WALL), "the player's own scene is not the current one")
    check(row_of(rows, "replay-link.vorl")[1].startswith("Shared replay"), "the link's scene is listed as %s" % rows)
    # A loaded scene is not byte for byte the one saved before the reload:
    # the player's own as it stands now, stored when the new scene opens.
    own = browser.evaluate("VorlStore.saveNow(); Array.from(VorlPage.fs.readFile(%r))" % OWN)
    browser.evaluate("document.getElementById('scenes-new').click(); 1")
    browser.wait_for("VorlShelf.current === 'new-scene.vorl' && !VorlPage.queue.length", what="the new scene")
    stored_now(browser, "/vorl/new-scene.vorl")
    check(not shows(visit, OWN_WALL), "the new scene is not fresh")
    check(browser.evaluate(STORED_BYTES % OWN, wait=True) == own, "a new scene changed the player's own")
    reload(visit)
    check(browser.evaluate("VorlShelf.current") == "new-scene.vorl" and not shows(visit, OWN_WALL),
          "the new scene is not the current one after a reload")


def damaged_current(visit):
    """A current scene that does not load is said, stays on the shelf as
    it was, and the next visit starts from the player's own."""
    browser = visit.browser
    own = browser.evaluate(STORED_BYTES % OWN, wait=True)
    junk = list(b"VORL3 but damaged\n" * 7)
    browser.evaluate(STORE_FILE % (junk, LINK_SCENE), wait=True)
    browser.evaluate("VorlPage.closed = true; localStorage.removeItem('vorl-leaving-copy');"
                     "localStorage.setItem('vorl-shelf', JSON.stringify({current: 'replay-link.vorl', scenes: {}})); 1")
    browser.call("Page.reload")
    browser.wait_for("!!document.querySelector('.box-backdrop .box-text')", what="the page's box saying so")
    message = browser.evaluate("document.querySelector('.box-backdrop .box-text').textContent")
    check("replay-link.vorl" in message, "the box says: %r" % message)
    browser.evaluate("document.querySelector('.box-backdrop .buttons button').click(); 1")
    browser.wait_for("typeof VorlShelf !== 'undefined' && VorlPage.paints > 0 && VorlShelf.current === 'Default.vorl'",
                     what="the shelf to fall back on the player's own scene")
    check("could not be opened" in browser.evaluate(STATUS), "the foot says: %r" % browser.evaluate(STATUS))
    check(browser.evaluate(STORED_BYTES % OWN, wait=True) == own, "the player's own scene changed")
    reload(visit)
    check(browser.evaluate("VorlShelf.current") == "Default.vorl", "the next visit does not start from the own scene")
    check(browser.evaluate(STORED_BYTES % LINK_SCENE, wait=True) == junk, "the scene that did not load changed")
    check(any(r[0] == "replay-link.vorl" for r in open_panel(browser)), "the scene that did not load left the shelf")


def opened_file(visit, work):
    """An opened scene file is a scene of its own on the shelf, and the
    next visit starts with it, whatever its name (here one the program
    would read as an option)."""
    browser = visit.browser
    own = browser.evaluate("VorlStore.saveNow(); Array.from(VorlPage.fs.readFile(%r))" % OWN)
    path = os.path.join(work, "-dash.vorl")
    with open(path, "wb") as f:
        f.write(bytes(own))
    open_files(browser, [path])
    browser.wait_for("VorlShelf.current === '_dash.vorl'", what="the opened file to be the current scene")
    reload(visit)
    check(browser.evaluate("VorlShelf.current") == "_dash.vorl" and shows(visit, OWN_WALL),
          "the next visit does not start with the opened file: %s" % browser.evaluate("VorlShelf.current"))
    check(row_of(open_panel(browser), "_dash.vorl")[1] == "_dash", "the opened file is listed as %s" % browser.evaluate(ROWS))


def other_tab_changes_nothing(visit):
    """A tab that does not own the storage changes nothing on the shelf."""
    browser = visit.browser
    second = browser.new_tab()
    try:
        second.navigate(visit.url)
        second.wait_for("typeof VorlTabs !== 'undefined' && VorlPage.paints > 0 && VorlTabs.state === 'other'",
                        what="the second tab to see the first")
        # The first tab stores as it is hidden behind the second: the
        # record as it stands after that.
        browser.wait_for("!VorlPage.queue.length")
        record = second.evaluate("localStorage.getItem('vorl-shelf')")
        check(not second.evaluate("VorlShelf.rename('Default.vorl', 'Mine')"), "the second tab renamed a scene")
        check("Another tab stores" in second.evaluate(STATUS), "the second tab says: %r" % second.evaluate(STATUS))
        done = second.evaluate("new Promise(r => VorlShelf.remove('replay-link.vorl', r))", wait=True)
        check(not done, "the second tab deleted a scene")
        draw_wall(Visit(second, visit.url), 200, 40, 90)
        second.wait_for("VorlStore.skipped > 0", what="the second tab's store to be left out")
        check(browser.evaluate("localStorage.getItem('vorl-shelf')") == record, "the second tab changed the shelf")
    finally:
        second.close()


def run(build):
    downloads = tempfile.mkdtemp(prefix="vorl-web-shelf-")
    with visiting(build) as visit:
        browser = visit.browser
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        link_leaves_its_scene(visit)
        accessible(visit)
        opens_stored_first(visit)
        exported = export_import(visit, downloads)
        rename_delete_undo(visit)
        refused_import(visit, exported)
    with visiting(build) as visit:
        migrated_and_new(visit)
        damaged_current(visit)
        opened_file(visit, downloads)
        other_tab_changes_nothing(visit)
    print("web page shelf: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
