"""Figures of the web version (a benchmark, not a test): time from
navigation to the first picture, presents per second at "No wait", the
page's processor time at "Stop" and "Normal", the gzipped size of what the
page loads, and the step in wasm beside the native one.

usage: /usr/bin/python3 page_bench.py BUILD_WEB_FOLDER NATIVE_VORL_SIM"""

import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

# The helpers beside this script are imported without leaving compiled
# copies (__pycache__) in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, choose_speed  # noqa: E402

SECONDS = 5


def process_tree_cpu(root):
    """User and system seconds of a process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    children, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        pid = int(entry)
        children.setdefault(int(fields[1]), []).append(pid)
        cpu[pid] = (int(fields[11]) + int(fields[12])) / ticks
    total, stack = 0.0, [root]
    while stack:
        pid = stack.pop()
        total += cpu.get(pid, 0.0)
        stack.extend(children.get(pid, []))
    return total


def task_seconds(browser):
    metrics = browser.call("Performance.getMetrics")["metrics"]
    return {m["name"]: m["value"] for m in metrics}["TaskDuration"]


def measure(browser, what):
    time.sleep(1)
    browser.evaluate("vorlLongest = 0")
    presents, paints = browser.evaluate("[VorlPage.presents, VorlPage.paints]")
    tasks = task_seconds(browser)
    cpu = process_tree_cpu(browser.process.pid)
    time.sleep(SECONDS)
    presents2, paints2 = browser.evaluate("[VorlPage.presents, VorlPage.paints]")
    longest = browser.evaluate("vorlLongest")
    tasks = task_seconds(browser) - tasks
    cpu = process_tree_cpu(browser.process.pid) - cpu
    # Animation frames the browser ran in a second: whether it still paints.
    frames = browser.evaluate("""new Promise(done => {
        let n = 0; const end = performance.now() + 1000;
        (function count() { n++; if (performance.now() < end) requestAnimationFrame(count); else done(n); })();
    })""", wait=True)
    print("%-8s presents/s %7.1f  canvas updates/s %5.1f  animation frames/s %3d  page main thread %5.1f%%"
          "  all chromium processes %5.1f%%  longest task %3.0f ms"
          % (what, (presents2 - presents) / SECONDS, (paints2 - paints) / SECONDS, frames, 100 * tasks / SECONDS,
             100 * cpu / SECONDS, longest))


def bench_step(command, label):
    best = None
    for _ in range(3):
        out = subprocess.run(command + ["--frames", "3000", "--seed", "1", "--bench"], check=True,
                             capture_output=True, text=True, cwd=tempfile.gettempdir()).stdout
        value = float(re.search(r"ns per grain per step: ([0-9.]+)", out).group(1))
        best = value if best is None else min(best, value)
    print("step %-22s %.2f ns per grain (best of 3, 3000 frames)" % (label, best))
    return best


def main(build, native_sim):
    size = 0
    for name in ("vorl.wasm", "vorl.js", "vorl_page.js", "vorl_store.js", "index.html", "vorl_page.css",
                 "manifest.webmanifest", "vorl_sw.js"):
        with open(os.path.join(build, name), "rb") as f:
            packed = len(gzip.compress(f.read(), 9))
        print("gzipped %-14s %6d bytes" % (name, packed))
        size += packed
    print("gzipped, all the page loads but its icons: %d bytes" % size)

    server = Server(build)
    browser = Browser()
    try:
        browser.call("Performance.enable")
        browser.navigate(server.url())
        browser.wait_for("typeof VorlPage !== 'undefined' && VorlPage.firstPaintAt > 0")
        print("navigation to the first picture: %.0f ms" % browser.evaluate("VorlPage.firstPaintAt"))
        # The longest task from here on: main-thread work that blocks input.
        browser.evaluate("""vorlLongest = 0; new PerformanceObserver(list => list.getEntries().forEach(e => {
            vorlLongest = Math.max(vorlLongest, e.duration); })).observe({ type: 'longtask' }); 1""")
        # A fresh scene starts at "No wait".
        measure(browser, "No wait")
        choose_speed(browser, 2)
        measure(browser, "Normal")
        choose_speed(browser, 0)
        measure(browser, "Stop")
    finally:
        browser.close()
        server.close()

    native = bench_step([native_sim], "native")
    wasm = bench_step(["node", "--no-experimental-fetch", os.path.join(build, "vorl-sim.js")], "wasm (node)")
    print("wasm / native: %.2f" % (wasm / native))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
