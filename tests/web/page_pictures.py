"""Pictures in the page: F12 downloads vorl-YYYYMMDD-HHMMSS.png, the same
pixels the native vorl-sim writes for the scene; Shift+F12 twice
downloads a recording whose bytes are those of the native vorl-sim's GIF
of the same scene.

usage: /usr/bin/python3 page_pictures.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, fail, main, visiting, give_up_at  # noqa: E402
from page_open import open_files  # noqa: E402
from page_visit import read_png_rgb  # noqa: E402

SHIFT = 8


def downloaded(folder, extension):
    deadline = give_up_at()
    while time.time() < deadline:
        names = [n for n in glob.glob(os.path.join(folder, "vorl-*." + extension))
                 if not n.endswith(".crdownload")]
        if names:
            time.sleep(0.3)
            return names
        time.sleep(0.1)
    fail("no .%s was downloaded" % extension)


def run(build, native_sim):
    work = tempfile.mkdtemp(prefix="vorl-web-pictures-")
    scene = os.path.join(work, "still.vorl")
    subprocess.run([native_sim, "--frames", "250", "--seed", "9", "--sand1", "2", "--speed", "0",
                    "--save", scene], check=True, cwd=work)
    native_png, native_gif = os.path.join(work, "native.png"), os.path.join(work, "native.gif")
    subprocess.run([native_sim, "--scene", scene, "--png", native_png, "--frames", "0", "--gif", native_gif],
                   check=True, cwd=work)
    expected = read_png_rgb(native_png)
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)

    with visiting(build) as visit:
        browser = visit.browser
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        open_files(browser, [scene])
        deadline = give_up_at()
        while time.time() < deadline and visit.pixels() != expected:
            time.sleep(0.2)
        check(visit.pixels() == expected, "the opened scene is not shown")

        browser.key("F12", "F12", 123)
        png = downloaded(downloads, "png")
        check(len(png) == 1 and re.match(r"vorl-\d{8}-\d{6}\.png$", os.path.basename(png[0])),
              "the screenshot's name: %s" % png)
        check(read_png_rgb(png[0]) == expected, "the screenshot's pixels are not the native tool's")

        browser.key("F12", "F12", 123, modifiers=SHIFT)
        time.sleep(0.5)
        check(not glob.glob(os.path.join(downloads, "*.gif")), "a recording was downloaded while it runs")
        browser.key("F12", "F12", 123, modifiers=SHIFT)
        gif = downloaded(downloads, "gif")
        with open(gif[0], "rb") as a, open(native_gif, "rb") as b:
            check(a.read() == b.read(), "the recording is not the native tool's GIF")
        check(browser.evaluate("VorlPage.fs.readdir('.').filter(n => /^vorl-/.test(n)).length") == 0,
              "the pictures stay in the page's folder")

    print("web page pictures: ok")


if __name__ == "__main__":
    main(run, __doc__, 2)
