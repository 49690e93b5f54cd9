"""Opening files without a drop: "Open…" takes a scene file, which the page
then shows exactly as the native tool pictures it; a file that is no scene
is told on the page and changes nothing, by "Open…" and by a drop alike.

usage: /usr/bin/python3 page_open.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, choose_speed, main, visiting  # noqa: E402
from page_visit import read_png_rgb  # noqa: E402

STATUS = "document.getElementById('status').textContent"


def open_files(browser, paths):
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#open-input")["nodeId"]
    browser.call("DOM.setFileInputFiles", files=paths, nodeId=node)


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
        deadline = time.time() + 10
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

    print("web page open: ok")


if __name__ == "__main__":
    main(run, __doc__, 2)
