#!/usr/bin/env python3
"""Measures the web version in headless Chromium and writes its figures, beside the desktop
trainer's from the same run, as the last section of docs/performance.md.

    webprobe.py [--alone] SITE DESKTOPBUILD OUT

SITE is build-web/; DESKTOPBUILD the Release build the desktop figures were taken from (its
websessiontool times a password hash); OUT the performance file, whose desktop table
bench/report.sh has just written (with --alone, the desktop table is from another run and the
section says so). Exit 1 when a goal is missed.
"""

import datetime
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

STARTS = 9
AGAIN = 5
KEYS = 20
IDLE_SECONDS = 10
HASHES = 3
FRAME_MS = 1000 / 60

# The steps of the start the page marks (start.js), in their usual order.
STEPS = ("start screen", "lock", "storage open", "compiled", "sessions read", "main",
         "first frame")

# Every frame the program shows, stamped on the page's clock (0 = navigation start).
STAMPS = ("window.zdstamps = []; zd.onframe = function () { zdstamps.push(performance.now()); };"
          "window.addEventListener('keydown', function (e) { zd.lastkey = performance.now(); },"
          " true);")


# The page the start is held against: one canvas, drawn once in its first animation frame the
# way the trainer's page draws (putImageData of a whole 640x480 picture), stamped like it.
ONECANVAS = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>One canvas</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="480"></canvas>
<script>
var zd = {};
window.zd = zd;
requestAnimationFrame(function () {
  var ctx = document.getElementById('c').getContext('2d', { alpha: false });
  var img = ctx.createImageData(640, 480);
  for (var i = 0; i < img.data.length; i += 4) { img.data[i + 2] = 170; img.data[i + 3] = 255; }
  ctx.putImageData(img, 0, 0);
  if (zd.onframe) zd.onframe();
});
</script></body></html>
"""


# The teacher's page and its report program: not fetched by a student's page.
TEACHER = ("report.html", "report.js", "report.css", "zendrill-report.js", "zendrill-report.wasm")


def transfer(site):
    files = sorted(f for f in os.listdir(site) if not f.startswith("."))
    sizes = {}
    for f in files:
        with open(os.path.join(site, f), "rb") as fh:
            sizes[f] = len(gzip.compress(fh.read(), 9))
    return sizes


def startup(server, starts=STARTS, steps=None, again=False):
    """Navigation start to the moment the canvas first showed the picture the page settled on
    (its last before it went quiet for 0.5 s), ms, for `starts` fresh browsers. `steps`, a
    dict, gets the times of the start's steps the page marked, a list for each, and "settled",
    the time of that last picture. `again`: the second visit of each browser is timed, the
    first having had a second to keep the page's files offline."""
    out = []
    for _ in range(starts):
        b = browser.Browser()
        try:
            b.call("Network.enable")
            b.call("Network.setCacheDisabled", cacheDisabled=True)
            b.call("Page.addScriptToEvaluateOnNewDocument", source=browser.SHOWN)
            if again:
                b.navigate(server.url + "index.html?scale=1")
                b.waitfor("window.zdshown && zdshown.length > 0", timeout=20)
                time.sleep(1)
            b.navigate(server.url + "index.html?scale=1")
            b.waitfor("window.zdshown && zdshown.length > 0", timeout=20)
            last, seen = None, 0
            while True:
                shown = b.evaluate("zdshown.length")
                if shown != seen:
                    seen, last = shown, time.monotonic()
                elif time.monotonic() - last > 0.5:
                    break
                time.sleep(0.02)
            first, final = browser.settled(b)
            out.append(first)
            if steps is not None:
                marks = b.evaluate("performance.getEntriesByType('mark').filter(function (m) {"
                                   " return m.name.indexOf('zendrill ') === 0; }).map(function (m)"
                                   " { return [m.name.slice(9), m.startTime]; })")
                for name, at in marks:
                    steps.setdefault(name, []).append(at)
                steps.setdefault("settled", []).append(final)
        finally:
            b.close()
    return out


def keydelays(b):
    """Key to the frame showing it, ms: letters and Backspace in turn on the first-name line."""
    b.click(32, 32)
    b.waitfor("zdstamps.length > 0")
    time.sleep(0.3)
    b.click(60, 118)  # Start a new session: the first-name line
    time.sleep(0.5)
    delays = []
    for i in range(KEYS):
        before = b.evaluate("zdstamps.length")
        if i % 2 == 0:
            b.key("k", "KeyK", text="k")
        else:
            b.key("Backspace", "Backspace", keycode=8)
        b.waitfor("zdstamps.length > %d" % before, timeout=5)
        time.sleep(0.1)
        d = b.evaluate("(function(){var k = zd.lastkey; var s = zdstamps.filter(function(t)"
                       "{ return t >= k; }); return s.length ? s[0] - k : -1; })()")
        delays.append(d)
    b.key("Escape", "Escape", keycode=27)
    return delays


def cputime(b):
    procs = b.call("SystemInfo.getProcessInfo", session=False)["processInfo"]
    renderer = sum(p["cpuTime"] for p in procs if p["type"] == "renderer")
    return renderer, sum(p["cpuTime"] for p in procs)


def idle(b):
    """CPU of the page's renderer and of the whole browser over IDLE_SECONDS, % of one core."""
    time.sleep(1)
    r0, a0 = cputime(b)
    time.sleep(IDLE_SECONDS)
    r1, a1 = cputime(b)
    return 100 * (r1 - r0) / IDLE_SECONDS, 100 * (a1 - a0) / IDLE_SECONDS


def hashes(b, desktop):
    web = [b.evaluate("Module._webhashms()") for _ in range(HASHES)]
    native = []
    for _ in range(HASHES):
        t = time.monotonic()
        subprocess.run([os.path.join(desktop, "websessiontool"), "make", "/dev/null", "a", "b",
                        "c", "a password of usual length"], check=True)
        native.append(1000 * (time.monotonic() - t))
    return web, native


def desktoprow(text, start):
    """The Zendrill column of the desktop table's row that starts with `start`."""
    for line in text.split("\n"):
        if line.startswith("| " + start):
            return line.split("|")[2].strip()
    return "-"


def fmt(v):
    return "%.1f" % v


def main():
    args = sys.argv[1:]
    alone = args[:1] == ["--alone"]
    if alone:
        args = args[1:]
    if len(args) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, desktop, out = args
    sizes = transfer(site)
    total = sum(n for f, n in sizes.items() if f not in TEACHER) / 1024
    teacher = sum(n for f, n in sizes.items() if f in TEACHER) / 1024
    # Alone, the desktop build need not be the Release build the desktop figures came from.
    desktopsize = "-"
    if not alone:
        with open(os.path.join(desktop, "zendrill"), "rb") as fh:
            desktopsize = fmt(len(gzip.compress(fh.read(), 9)) / 1024) + " (the trainer's binary)"

    server = browser.Server(site)
    plain = tempfile.mkdtemp(prefix="zendrill-onecanvas-")
    with open(os.path.join(plain, "index.html"), "w") as fh:
        fh.write(ONECANVAS)
    plainserver = browser.Server(plain)
    try:
        # The trainer's page and the one-canvas page in turn, so that both meet the same load.
        starts, plainstarts, steps = [], [], {}
        for _ in range(STARTS):
            starts += startup(server, 1, steps)
            plainstarts += startup(plainserver, 1)
        seconds, plainseconds = [], []
        for _ in range(AGAIN):
            seconds += startup(server, 1, again=True)
            plainseconds += startup(plainserver, 1, again=True)
        plainserver.stop()
        shutil.rmtree(plain, ignore_errors=True)
        b = browser.Browser()
        try:
            b.navigate(server.url + "index.html?scale=1")
            b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20)
            b.evaluate(STAMPS)
            b.move(639, 479)
            idlecpu, idleall = idle(b)
            delays = keydelays(b)
            webhash, nativehash = hashes(b, desktop)
            version = b.call("Browser.getVersion", session=False)["product"]
        finally:
            b.close()
    finally:
        server.stop()

    with open(out) as fh:
        old = fh.read()
    startmed = statistics.median(starts)
    plainmed = statistics.median(plainstarts)
    keymed = statistics.median(delays)
    key95 = sorted(delays)[int(0.95 * len(delays)) - 1]
    hashmed, nativemed = statistics.median(webhash), statistics.median(nativehash)
    checks = {
        "size": total <= 400, "start": startmed <= 300, "ratio": startmed <= 2 * plainmed,
        "key": keymed <= FRAME_MS,
        "idle": idlecpu <= 0.5, "hash": hashmed < 1000,
    }
    yes = lambda k: "yes" if checks[k] else "no"  # noqa: E731
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M")
    if alone:
        header = ["Measured by `bench/webprobe.py --alone` on %s (UTC), not in the run of the"
                  % when,
                  "desktop figures above: the page served from 127.0.0.1 and shown"]
    else:
        header = ["Measured by `bench/web.sh` on %s (UTC), in the same run as the desktop figures"
                  % when,
                  "above (which `bench/report.sh` took just before): the page served from 127.0.0.1"
                  " and shown"]
    steptimes = ", ".join("%s %s" % (name, fmt(statistics.median(steps[name])))
                          for name in STEPS + ("settled",) if name in steps)
    lines = [
        "## Web version",
        "",
    ] + header + [
        "by %s, headless, software rendering, 640x480 at 1:1 (`?scale=1`)." % version,
        "",
        "| Figure | Web | Desktop | Goal | Met |",
        "|---|---|---|---|---|",
        "| Transfer size of the trainer's page, every file of it, gzip -9 (KiB) | %s | %s "
        "| <= 400 KiB | %s |" % (fmt(total), desktopsize, yes("size")),
        "| Navigation to the complete start screen (ms, median of %d) | %s | %s | <= 300 ms | %s |"
        % (STARTS, fmt(startmed), desktoprow(old, "Start screen complete"), yes("start")),
        "| The same for a page of one canvas drawn once, in turn with it (ms, median) | %s | - "
        "| the trainer's <= 2x (%.1f x) | %s |" % (fmt(plainmed), startmed / plainmed,
                                                  yes("ratio")),
        "| Navigation to the program's own first frame, the same pixels (ms, median) | %s | - "
        "| - | - |" % fmt(statistics.median(steps["first frame"])),
        "| A second visit of the same browser, its files from the service worker (ms, median of "
        "%d) | %s | - | - | - |" % (AGAIN, fmt(statistics.median(seconds))),
        "| The same for the page of one canvas (ms, median) | %s | - | - (%.1f x) | - |"
        % (fmt(statistics.median(plainseconds)),
           statistics.median(seconds) / statistics.median(plainseconds)),
        "| Key to the frame showing it, median of %d (ms) | %s | %s | <= 1 frame (%.1f ms) | %s |"
        % (KEYS, "%.2f" % keymed, desktoprow(old, "Injected key to the frame showing it, median"),
           FRAME_MS, yes("key")),
        "| Key to the frame showing it, 95th percentile (ms) | %s | %s | - | - |"
        % ("%.2f" % key95, desktoprow(old, "Injected key to the frame showing it, 95th")),
        "| CPU idle on the start screen (%% of one core over %d s) | %s (page); %s (whole browser) "
        "| %s | <= 0.5%% | %s |" % (IDLE_SECONDS, "%.3f" % idlecpu, "%.3f" % idleall,
                                    desktoprow(old, "CPU idle on the start screen"), yes("idle")),
        "| One password verifier, Argon2id at the interactive cost (ms, median of %d) | %s | %s "
        "| < 1000 ms | %s |" % (HASHES, fmt(hashmed), fmt(nativemed), yes("hash")),
        "",
        "Files (gzip -9, bytes): " + ", ".join("%s %d" % (f, n) for f, n in sizes.items()
                                               if f not in TEACHER),
        "",
        "The teacher's page beside it (gzip -9, bytes; %s KiB): " % fmt(teacher)
        + ", ".join("%s %d" % (f, n) for f, n in sizes.items() if f in TEACHER),
        "",
        "Starts (ms): " + ", ".join(fmt(s) for s in starts),
        "",
        "One-canvas starts (ms): " + ", ".join(fmt(s) for s in plainstarts),
        "",
        "Second visits (ms): " + ", ".join(fmt(s) for s in seconds) + "; of the one-canvas page: "
        + ", ".join(fmt(s) for s in plainseconds),
        "",
        "Steps of the start (ms from the navigation, medians): " + steptimes,
        "",
        "Key delays (ms): " + ", ".join("%.2f" % d for d in delays),
        "",
        "- Start: a fresh browser and profile for each start, the HTTP cache off; from the",
        "  navigation's start (the page's clock at 0) to the moment the canvas first showed",
        "  the picture it settled on (its last before the page stayed quiet for 0.5 s), taken",
        "  when that picture was put on the canvas. The page paints the start screen from its",
        "  copy (`startscreen.js`) as soon as `start.js` runs, and the program's first frame",
        "  shows the same pixels; the row below gives that frame's time. The one-canvas page",
        "  (a canvas and an inline script that draws one 640x480 picture in its first",
        "  animation frame) is started in turn with the trainer's page, on a server of its",
        "  own, in the same way. The steps are the page's own marks (`zendrill start screen`",
        "  and so on, `performance.mark`): the start screen is painted from the copy, this tab",
        "  holds the one-tab lock, the browser's storage is open, the code is compiled, the",
        "  sessions are read, the program's main starts, its first picture is on the canvas;",
        "  settled is when the last picture came. A second visit: the same browser and profile loads",
        "  the page once, waits a second (the service worker keeps the page's files), and the",
        "  start of its second visit is timed, the HTTP cache still off.",
        "- Key to frame: %d keys (a letter, then Backspace, in turn) on the new session's" % KEYS,
        "  first-name line, sent as the browser's own input events over the DevTools",
        "  protocol; the delay runs from the page's keydown to the next animation frame that",
        "  drew the canvas.",
        "- Idle: the CPU time Chromium reports for the page's renderer process (and for all its",
        "  processes) over %d s on the start screen without input." % IDLE_SECONDS,
        "- Password: the browser's figure is one `makeverifier` in the page (`webhashms`);",
        "  the desktop's one `websessiontool make`, its process start included.",
        "",
        "    make web-bench             # or bench/web.sh: builds both, then writes both sections",
        "",
    ]
    at = old.find("\n## Web version")
    kept = old[:at + 1] if at >= 0 else old.rstrip("\n") + "\n\n"
    # Notes written by hand below the generated part of this section are kept.
    notes = old.find("\n### Notes on the web figures", max(at, 0))
    if at >= 0 and notes >= 0:
        lines.append(old[notes + 1:].rstrip("\n"))
        lines.append("")
    with open(out + ".tmp", "w") as fh:
        fh.write(kept + "\n".join(lines))
    os.replace(out + ".tmp", out)
    print("\n".join(lines[6:17]))
    return 0 if all(checks.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
