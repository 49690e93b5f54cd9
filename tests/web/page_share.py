"""Sharing a session by its link: "Share" shows the link in the page's box
and copies it when the browser lets it; the native tool reads that link
to the same replay, and writes the same link for it; a fresh browser
opened at the link plays it to the scene the native tool plays it to, and
forgets the link once read, so that a reload plays nothing; Undo brings
the player's own scene back. Junk, a cut
link, a bomb and the code of something else are refused with a reason
and leave the stored scene as it was. A tab that does not own the
storage plays a link and stores nothing. A link too long for some chats
says so and offers the replay file.

usage: /usr/bin/python3 page_share.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import base64
import glob
import os
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, Visit, check, check_no_page_errors, choose_speed, draw_wall, main, give_up_at  # noqa: E402
from page_open import open_files  # noqa: E402
from page_store import STORED_BYTES  # noqa: E402

STATUS = "document.getElementById('status').textContent"
LINK_FIELD = "(document.getElementById('share-link') || {}).value || ''"
PLAYING = "!document.getElementById('replay-controls').hidden"
READ_FILE = "Array.from(VorlPage.fs.readFile(%r))"
SCENE = "/vorl/Default.vorl"
LINK_SCENE = "/vorl/replay-link.vorl"


def code_of(link):
    return link.split("#r=", 1)[1]


def unpack(link):
    code = code_of(link)
    return zlib.decompress(base64.urlsafe_b64decode(code + "=" * (-len(code) % 4)), wbits=-15)


def pack(data):
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    return base64.urlsafe_b64encode(deflate.compress(data) + deflate.flush()).decode().rstrip("=")


def share(browser):
    """Presses "Share" and returns the link its box shows."""
    shown = browser.evaluate("VorlShare.shown")
    browser.evaluate("document.getElementById('share-button').click(); 1")
    browser.wait_for("VorlShare.shown > %d && %s" % (shown, LINK_FIELD), what="the share box")
    return browser.evaluate(LINK_FIELD)


def close_box(browser):
    browser.key("Escape", "Escape", 27)
    browser.wait_for("!document.getElementById('share-backdrop') && !VorlPage.dialogOpen", what="the box to close")


def stored_now(browser, path):
    """Stores the scene now and returns the stored bytes of path."""
    browser.wait_for("!VorlPage.queue.length", what="the program to take its input")
    before = browser.evaluate("VorlStore.committed + VorlStore.skipped + VorlStore.failed")
    browser.evaluate("VorlStore.saveNow(); 1")
    browser.wait_for("VorlStore.committed + VorlStore.skipped + VorlStore.failed > %d" % before, what="the store")
    return browser.evaluate(STORED_BYTES % path, wait=True)


def made_and_copied(visit, work, native_sim):
    """A session on the page, shared: the link in the box and on the
    clipboard, the same link the native tool writes for its replay."""
    browser = visit.browser
    origin = visit.server.url("")[:-1]
    browser.call("Browser.grantPermissions", origin=origin,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    draw_wall(visit, 200, 60, 200)
    draw_wall(visit, 300, 100, 250)
    choose_speed(browser, 0)
    link = share(browser)
    check(link.startswith(visit.url + "#r="), "the link begins %r, not with the page's address" % link[:60])
    browser.wait_for("VorlShare.copied > 0", what="the link to be copied")
    check(browser.evaluate("navigator.clipboard.readText()", wait=True) == link, "the clipboard holds another text")
    check("Copied" in browser.evaluate("document.getElementById('share-said').textContent"), "the box does not say copied")
    check(browser.evaluate("document.getElementById('share-long').hidden"), "a short link is called too long")
    close_box(browser)

    replay = os.path.join(work, "shared.vorlreplay")
    with open(replay, "wb") as f:
        f.write(unpack(link))
    native = subprocess.run([native_sim, "--replay", replay, "--link", "--page-url", visit.url], check=True,
                            capture_output=True, text=True, cwd=work).stdout.strip()
    check(native == link, "the native tool writes another link for the same replay:\n%s\n%s" % (native[:80], link[:80]))
    scene = os.path.join(work, "native.vorl")
    subprocess.run([native_sim, "--replay", link, "--save", scene], check=True, cwd=work)
    with open(scene, "rb") as f:
        return link, list(f.read())


def plays_and_forgets(visit, link, expected):
    """Opened at the link, a fresh browser plays it to the native scene;
    the address holds no link afterwards, and a reload plays nothing."""
    browser = visit.browser
    visit.url = link
    visit.load()
    browser.wait_for(PLAYING, what="the link to play")
    check(browser.evaluate("location.hash") == "", "the address keeps the link")
    check(browser.evaluate("location.href") == link.split("#")[0], "the address is now " + browser.evaluate("location.href"))
    browser.key("End", "End", 35)
    browser.wait_for("!(%s)" % PLAYING, what="the replay to run to its end")
    played = stored_now(browser, LINK_SCENE)
    check(played == expected, "the link plays to another scene than the native tool's (%s bytes against %d)" %
          (len(played) if played else None, len(expected)))
    check(browser.evaluate(READ_FILE % LINK_SCENE) == expected, "the scene played to is not the current one")

    browser.evaluate("VorlPage.paints = 0")
    browser.call("Page.reload")
    browser.wait_for("typeof VorlShare !== 'undefined' && VorlPage.paints > 0", what="the reloaded page")
    check(browser.evaluate("VorlShare.opened") == 0 and not browser.evaluate(PLAYING), "the reload plays the link again")


def refused(visit, link):
    """Junk, a cut link, a bomb and a good code of what is no replay: each
    is refused with its reason; the stored scene and the picture stay."""
    browser = visit.browser
    choose_speed(browser, 0)
    visit.wait_still("the stopped scene")
    before = stored_now(browser, SCENE)
    pixels = visit.pixels()
    bomb = pack(bytes(64 << 20))
    cases = [
        ("junk", "not*a*link", "character 4 ('*') is not base64url"),
        ("a cut link", code_of(link)[:-5], "cut"),
        ("a bomb", bomb, "it unpacks to more than"),
        ("no replay", pack(b"Hello, this is no replay at all." * 4), "the replay in it"),
    ]
    check(len(bomb) < 100000, "the bomb is %d characters" % len(bomb))
    for what, code, reason in cases:
        browser.evaluate("VorlStore.tell(''); 1")
        started = time.time()
        browser.evaluate("location.hash = %r; 1" % ("#r=" + code))
        browser.wait_for(STATUS, what="%s to be told" % what)
        status = browser.evaluate(STATUS)
        check("replay link was not opened" in status and reason in status, "%s: the page says %r" % (what, status))
        check(browser.evaluate("location.hash") == "", "%s: the address keeps it" % what)
        check(not browser.evaluate(PLAYING), "%s plays" % what)
        check(stored_now(browser, SCENE) == before, "%s changed the stored scene" % what)
        check(visit.pixels() == pixels, "%s changed the picture" % what)
        print("%s refused in %.2f s" % (what, time.time() - started))


def undone(visit, link):
    """A link opened over the player's scene: its end is theirs to play on,
    and Undo, past the replay's own steps, brings their scene back; their
    stored file was never written over."""
    browser = visit.browser
    before = stored_now(browser, SCENE)
    pixels = visit.pixels()
    browser.evaluate("location.hash = %r; 1" % ("#r=" + code_of(link)))
    browser.wait_for(PLAYING, what="the link to play over the scene")
    browser.key("End", "End", 35)
    browser.wait_for("!(%s)" % PLAYING, what="the replay to run to its end")
    check(visit.pixels() != pixels, "the link changed nothing")
    for _ in range(10):
        browser.evaluate("document.getElementById('undo-button').click(); 1")
    deadline = give_up_at()
    while time.time() < deadline and visit.pixels() != pixels:
        time.sleep(0.2)
    check(visit.pixels() == pixels, "Undo does not bring the player's scene back")
    check(browser.evaluate(STORED_BYTES % SCENE, wait=True) == before, "the player's stored scene was written over")


def clipboard_refused(visit):
    """A browser that refuses the page its clipboard: the box says so and
    leaves the link selected in its field, to copy by hand."""
    browser = visit.browser
    origin = visit.server.url("")[:-1]
    browser.call("Browser.setPermission", origin=origin, permission={"name": "clipboard-write"}, setting="denied")
    link = share(browser)
    browser.wait_for("document.getElementById('share-said').textContent", what="the box to say how the copy went")
    check("did not let" in browser.evaluate("document.getElementById('share-said').textContent"),
          "the box says: " + browser.evaluate("document.getElementById('share-said').textContent"))
    check(browser.evaluate("VorlShare.copied") == 0, "the refused clipboard was counted as copied")
    selected = browser.evaluate("(f => document.activeElement === f ? [f.selectionStart, f.selectionEnd] : null)"
                                "(document.getElementById('share-link'))")
    check(selected == [0, len(link)], "the link is not selected in its field: %s" % selected)
    close_box(browser)


def another_tab_plays(browser, server, link):
    """A second tab, which does not own the storage, plays a link and
    stores nothing over the owner's scene."""
    owner = stored_now(browser, SCENE)
    second = browser.new_tab()
    try:
        tab = Visit(second, link, server)
        tab.load()
        second.wait_for("VorlTabs.state === 'other'", what="the second tab to see the owner")
        second.wait_for(PLAYING, what="the second tab to play the link")
        second.key("End", "End", 35)
        second.wait_for("!(%s)" % PLAYING, what="the second tab's replay to end")
        stored_now(second, SCENE)
        check(second.evaluate("VorlStore.started") == 0, "the second tab stored")
        check(stored_now(browser, SCENE) == owner, "the owner's stored scene changed")
        check(browser.evaluate(STORED_BYTES % LINK_SCENE, wait=True) is None, "the second tab's scene was stored")
        check_no_page_errors(second)
    finally:
        second.close()


def long_link(visit, work, scene):
    """A session that opened a scene full of grains: its link is too long
    for some chats, which the box says, offering the replay file."""
    browser = visit.browser
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    browser.evaluate("VorlStore.tell('opening', true); 1")
    open_files(browser, [scene])
    browser.wait_for("%s !== 'opening'" % STATUS, what="the scene to open")
    check(browser.evaluate(STATUS) == "", "the scene was not opened: " + browser.evaluate(STATUS))
    link = share(browser)
    print("a session with an opened scene: %d characters" % len(link))
    check(len(link) > 8000, "the link of a session with an opened scene is only %d characters" % len(link))
    check(not browser.evaluate("document.getElementById('share-long').hidden"), "the long link is not called long")
    check(str(len(link)) in browser.evaluate("document.getElementById('share-long').textContent"),
          "the note does not give the length")
    browser.evaluate("document.getElementById('share-file').click(); 1")
    deadline = give_up_at()
    while time.time() < deadline and not glob.glob(os.path.join(downloads, "vorl-*.vorlreplay")):
        time.sleep(0.1)
    files = glob.glob(os.path.join(downloads, "vorl-*.vorlreplay"))
    check(files, "no replay file was offered")
    check(not browser.evaluate("!!document.getElementById('share-backdrop')"), "the box stays")


def run(build, native_sim):
    work = tempfile.mkdtemp(prefix="vorl-web-share-")
    grains = os.path.join(work, "grains.vorl")
    subprocess.run([native_sim, "--frames", "2000", "--seed", "7", "--sand2", "2", "--speed", "0", "--save", grains],
                   check=True, cwd=work)
    server = Server(build)
    first = Browser()
    fresh = None
    try:
        visit = Visit(first, server.url(), server)
        visit.load()
        link, expected = made_and_copied(visit, work, native_sim)
        print("a session of two strokes: %d characters" % len(link))

        fresh = Browser()
        opened = Visit(fresh, server.url(), server)
        plays_and_forgets(opened, link, expected)
        refused(opened, link)
        clipboard_refused(opened)
        undone(opened, link)
        check_no_page_errors(fresh)

        another_tab_plays(first, server, link)
        long_link(visit, work, grains)
        check_no_page_errors(first)
    finally:
        for browser in (fresh, first):
            if browser:
                browser.close()
        server.close()
    print("web page share: ok")


if __name__ == "__main__":
    main(run, __doc__, 2)
