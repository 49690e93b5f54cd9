"""At "No wait" the page stays responsive: no task of the page's main
thread takes more than 50 ms of processor time (a long task), and the
browser keeps drawing the canvas.

The tasks are read from Chromium's trace, by the processor time each one
took: on a loaded machine a task's length on the clock also holds the
time the thread waited for a processor, which says nothing of the page.

usage: /usr/bin/python3 page_speed.py BUILD_WEB_FOLDER"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import check, main, visiting  # noqa: E402

LONG_TASK_MS = 50
SECONDS = 3


def main_thread_tasks(browser, seconds):
    """The renderer main thread's tasks over seconds, as (clock ms,
    processor ms)."""
    browser.call("Tracing.start", transferMode="ReportEvents",
                 traceConfig={"includedCategories": ["toplevel", "__metadata"]})
    time.sleep(seconds)
    browser.call("Tracing.end")
    events = []
    while True:
        message = json.loads(browser.socket.recv())
        if message.get("method") == "Tracing.dataCollected":
            events.extend(message["params"]["value"])
        elif message.get("method") == "Tracing.tracingComplete":
            break
    main = {(e["pid"], e["tid"]) for e in events
            if e.get("ph") == "M" and e.get("name") == "thread_name" and e["args"]["name"] == "CrRendererMain"}
    return [(e["dur"] / 1000, e.get("tdur", 0) / 1000) for e in events
            if e.get("ph") == "X" and (e["pid"], e["tid"]) in main and e["name"].endswith("RunTask")]


def run(build):
    # A first visit starts at "No wait".
    with visiting(build, 1280, 800) as visit:
        browser = visit.browser
        time.sleep(1)
        presents, paints = browser.evaluate("[VorlPage.presents, VorlPage.paints]")
        tasks = main_thread_tasks(browser, SECONDS)
        presents2, paints2 = browser.evaluate("[VorlPage.presents, VorlPage.paints]")
        check(presents2 - presents > 100, "the sand hardly moves at No wait")
        check(paints2 - paints >= SECONDS * 5,
              "the canvas was drawn %d times in %d s" % (paints2 - paints, SECONDS))
        check(len(tasks) > 10 * SECONDS, "the trace holds %d tasks" % len(tasks))
        longest = max(processor for _, processor in tasks)
        check(longest <= LONG_TASK_MS, "a task took %.0f ms of processor time at No wait" % longest)
        print("No wait: %d tasks in %d s, the longest %.1f ms of processor time (%.0f ms on the clock); "
              "%.0f canvas updates a second"
              % (len(tasks), SECONDS, longest, max(clock for clock, _ in tasks), (paints2 - paints) / SECONDS))
    print("web page speed: ok")


if __name__ == "__main__":
    main(run, __doc__, 1)
