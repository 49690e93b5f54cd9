"""Build links on the page: a fresh browser opened at a build link that
the native tool made opens its scene as the native tool does, into
build-link.vorl, and forgets the link once read; Share offers that
scene's build link, with its length, beside the replay link; junk after
"#b=" is refused as no build link.

usage: /usr/bin/python3 page_build_link.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, Visit, check, check_no_page_errors, main  # noqa: E402

STATUS = "document.getElementById('status').textContent"
READ_FILE = "(p => { try { return Array.from(VorlPage.fs.readFile(p)); } catch (e) { return null; } })(%r)"
LINK_SCENE = "/vorl/build-link.vorl"


def run(build, native_sim):
    work = tempfile.mkdtemp(prefix="vorl-web-build-link-")
    with open(os.path.join(work, "init.txt"), "w") as f:
        f.write("LINE 1 90 158 240 1\nBOX 120 330 216 380 1\nWALLCOLOR 120 140 170\n")
    # Stopped, so that the opened scene stays as its file holds it.
    subprocess.run([native_sim, "--frames", "300", "--seed", "5", "--speed", "0", "--save", "played.vorl"],
                   check=True, cwd=work)
    os.remove(os.path.join(work, "init.txt"))
    server = Server(build)
    browser = Browser()
    try:
        fragment = subprocess.run([native_sim, "--scene", "played.vorl", "--link"], check=True, cwd=work,
                                  capture_output=True, text=True).stdout.strip()
        subprocess.run([native_sim, "--scene", fragment, "--frames", "0", "--save", "native.vorl"], check=True,
                       cwd=work)
        with open(os.path.join(work, "native.vorl"), "rb") as f:
            expected = list(f.read())
        print("a build link of %d characters" % len(fragment))

        visit = Visit(browser, server.url() + fragment, server)
        visit.load()
        browser.wait_for("(%s) !== null" % (READ_FILE % LINK_SCENE), what="the link's scene file")
        check(browser.evaluate(READ_FILE % LINK_SCENE) == expected, "the page opened another scene than the native tool")
        check(browser.evaluate("location.hash") == "", "the address keeps the link")

        # Share offers the build link beside the replay link, with its length.
        shown = browser.evaluate("VorlShare.shown")
        browser.evaluate("document.getElementById('share-button').click(); 1")
        browser.wait_for("VorlShare.shown > %d && document.getElementById('share-link').value" % shown,
                         what="the share box")
        build = browser.evaluate("document.getElementById('share-build').value")
        check(build.startswith(server.url() + "#b="), "the box's build link: %r" % build[:60])
        check(not browser.evaluate("document.getElementById('share-build').hidden"), "the build link is hidden")
        check(str(len(build)) in browser.evaluate("document.getElementById('share-build-said').textContent"),
              "the box does not give the build link's length")
        subprocess.run([native_sim, "--scene", build, "--frames", "0", "--save", "shared.vorl"], check=True, cwd=work)
        with open(os.path.join(work, "shared.vorl"), "rb") as f:
            check(list(f.read()) == expected, "the shared build link opens to another scene")
        browser.key("Escape", "Escape", 27)
        browser.wait_for("!document.getElementById('share-backdrop')", what="the box to close")

        browser.evaluate("location.hash = '#b=hello-not-a-build'; 1")
        browser.wait_for(STATUS, what="the junk to be told")
        status = browser.evaluate(STATUS)
        check("build link was not opened" in status and "no build link" in status, "the page says %r" % status)
        check(browser.evaluate(READ_FILE % "/vorl/build-link-2.vorl") is None, "the junk made a scene file")
        check_no_page_errors(browser)
    finally:
        browser.close()
        server.close()
    print("web page build link: ok")


if __name__ == "__main__":
    main(run, __doc__, 2)
