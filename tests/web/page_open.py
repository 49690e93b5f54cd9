"""Opening files without a drop: "Open…" takes a scene file, which the page
then shows exactly as the native tool pictures it; a file that is no scene
is told on the page and changes nothing, by "Open…" and by a drop alike; a
replay plays, and one cut short is refused with its reason; a file larger
than any scene or replay is refused at once, without being read.

usage: /usr/bin/python3 page_open.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, choose_speed, main, visiting, give_up_at  # noqa: E402
from page_visit import read_png_rgb  # noqa: E402

STATUS = "document.getElementById('status').textContent"
REPLAY = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "vorl_sim",
                                      "session.vorlreplay"))

# Counts the bytes the page reads of the files it is given.
COUNT_READS = """(() => {
    window.vorlRead = [];
    const arrayBuffer = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function () { window.vorlRead.push(this.size); return arrayBuffer.call(this); };
    return Module._WebLargestOpenedFile();
})()"""


def replays(browser, work, limit):
    """A replay opened plays, read no further than the bound, and the foot
    says nothing against it; one cut short is refused with its reason, by
    name."""
    browser.evaluate("VorlStore.tell('opening', true); 1")
    open_files(browser, [REPLAY])
    browser.wait_for("document.title.indexOf('replay') >= 0", what="the replay to play")
    browser.wait_for("%s !== 'opening'" % STATUS, what="the replay's outcome to be told")
    check("not opened" not in browser.evaluate(STATUS), "a played replay reads: " + browser.evaluate(STATUS))
    check(max(browser.evaluate("window.vorlRead")) <= limit + 1, "read beyond the bound: %s" %
          browser.evaluate("window.vorlRead"))
    cut = os.path.join(work, "cut.vorlreplay")
    with open(REPLAY, "rb") as f, open(cut, "wb") as out:
        out.write(f.read()[:-9])
    open_files(browser, [cut])
    browser.wait_for("%s.indexOf('cut.vorlreplay') >= 0" % STATUS, what="the cut replay to be refused")
    check("was not opened (" in browser.evaluate(STATUS) and "bytes where the header says" in browser.evaluate(STATUS),
          "the refused replay reads: " + browser.evaluate(STATUS))


def too_large(browser, visit, work):
    """A file of a gigabyte (sparse: nothing written) is refused at once,
    by name and size, and never read."""
    huge = os.path.join(work, "huge.vorl")
    with open(huge, "wb") as f:
        f.truncate(1 << 30)
    limit = browser.evaluate(COUNT_READS)
    check(limit > 0, "the program names no largest file")
    before = visit.pixels()
    browser.evaluate("VorlStore.tell(''); 1")
    open_files(browser, [huge])
    browser.wait_for("%s.indexOf('huge.vorl') >= 0" % STATUS, what="the huge file to be refused")
    check("larger than %d bytes" % limit in browser.evaluate(STATUS), "the refusal reads: " + browser.evaluate(STATUS))
    check(browser.evaluate("window.vorlRead.length") == 0, "the huge file was read")
    check(visit.pixels() == before, "the refused file changed the picture")
    return limit


def open_files(browser, paths):
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#open-input")["nodeId"]
    # The protocol takes only fully resolved paths.
    browser.call("DOM.setFileInputFiles", files=[os.path.realpath(p) for p in paths], nodeId=node)


def run(build, native_sim):
    work = tempfile.mkdtemp(prefix="vorl-web-open-")
    scene = os.path.join(work, "opened.vorl")
    picture = os.path.join(work, "opened.png")
    subprocess.run([native_sim, "--frames", "300", "--seed", "5", "--sand2", "2", "--speed", "0",
                    "--save", scene], check=True, cwd=work)
    subprocess.run([native_sim, "--scene", scene, "--png", picture], check=True, cwd=work)
    expected = read_png_rgb(picture)
    junk = os.path.join(work, "notes.vorl")
    with open(junk, "wb") as f:
        f.write(b"not a scene at all\n" * 20)

    with visiting(build) as visit:
        browser = visit.browser
        choose_speed(browser, 0)
        check(browser.evaluate("!!document.getElementById('open-button').offsetWidth"), "no Open button shows")

        open_files(browser, [scene])
        deadline = give_up_at()
        while time.time() < deadline and visit.pixels() != expected:
            time.sleep(0.2)
        check(visit.pixels() == expected, "the opened scene is not shown")

        # A file that is no scene: told, by name, and the scene stays.
        for how in ("open", "drop"):
            browser.evaluate("VorlStore.tell(''); 1")
            if how == "open":
                open_files(browser, [junk])
            else:
                visit.drop([junk])
            browser.wait_for("%s.indexOf('notes.vorl') >= 0" % STATUS, what="the refused %s to be told" % how)
            check("not opened" in browser.evaluate(STATUS), "the refusal reads: " + browser.evaluate(STATUS))
            time.sleep(0.5)
            check(visit.pixels() == expected, "a refused %s changed the picture" % how)

        limit = too_large(browser, visit, work)
        replays(browser, work, limit)
    print("web page open: ok")


if __name__ == "__main__":
    main(run, __doc__, 2)
