"""At "No wait" the page stays responsive: the program gives the browser
its turn in slices shorter than a long task (50 ms), and the browser still
draws display frames about as often as when the sand is stopped.

On a loaded machine the program may lose the processor for longer than
that in any slice: the test allows one slice in ten to be long, where a
page that keeps the browser waiting has most of them long.

usage: /usr/bin/python3 page_speed.py BUILD_WEB_FOLDER"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, choose_speed  # noqa: E402
from page_visit import Visit, check  # noqa: E402

LONG_TASK_MS = 50

# The program's slices: from each return of its wait to its next wait.
WATCH = """(() => {
    window.vorlSlices = [];
    window.vorlLongTasks = [];
    window.vorlFrames = 0;
    let resumed = performance.now();
    const wait = VorlPage.wait;
    VorlPage.wait = function (ms) {
        vorlSlices.push(performance.now() - resumed);
        return wait(ms).then(() => { resumed = performance.now(); });
    };
    new PerformanceObserver(list => list.getEntries().forEach(e => vorlLongTasks.push(e.duration)))
        .observe({ type: 'longtask' });
    (function frame() { vorlFrames++; requestAnimationFrame(frame); })();
    return 1;
})()"""


def frames_per_second(browser, seconds):
    first = browser.evaluate("[vorlFrames, performance.now()]")
    time.sleep(seconds)
    last = browser.evaluate("[vorlFrames, performance.now()]")
    return (last[0] - first[0]) * 1000 / (last[1] - first[1])


def run(build):
    server = Server(build)
    browser = Browser(1280, 800)
    visit = Visit(browser, server.url())
    try:
        # A first visit starts at "No wait".
        visit.load()
        time.sleep(1)
        browser.evaluate(WATCH)
        browser.evaluate("vorlSlices.length = 0")
        presents = browser.evaluate("VorlPage.presents")
        running = frames_per_second(browser, 3)
        slices = browser.evaluate("vorlSlices")
        check(browser.evaluate("VorlPage.presents") - presents > 100, "the sand hardly moves at No wait")
        long_slices = [round(ms) for ms in slices if ms > LONG_TASK_MS]
        check(len(long_slices) * 10 <= len(slices), "the program kept the browser past 50 ms in %d of %d "
              "slices: %s" % (len(long_slices), len(slices), long_slices[:8]))
        longest = max(slices)
        tasks = browser.evaluate("vorlLongTasks")
        choose_speed(browser, 0)
        stopped = frames_per_second(browser, 3)
        check(running >= 0.5 * stopped, "the browser draws %.0f frames a second at No wait, %.0f at Stop"
              % (running, stopped))
        print("No wait: %d slices, the longest %.1f ms; %d long tasks (the longest %.0f ms); "
              "%.0f display frames a second (%.0f at Stop)"
              % (len(slices), longest, len(tasks), max(tasks or [0]), running, stopped))
    finally:
        browser.close()
        server.close()
    print("web page speed: ok")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run(os.path.abspath(sys.argv[1]))
