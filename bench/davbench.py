#!/usr/bin/env python3
"""Measures the web page's class folder on Debian's Apache (mod_dav) on 127.0.0.1, in headless
Chromium, and writes its figures as a section of docs/performance.md:

- the start without the network, from the service worker's cache (the server stopped);
- a save to the folder beyond its PUT (the lock is held, as for an open session);
- the teacher's page (report.html) for a folder of 22 sessions.

    davbench.py SITE DESKTOPBUILD OUT

SITE is build-web/; DESKTOPBUILD a build with websessiontool (it makes the sessions); OUT the
performance file. Exit 1 when a goal is missed, 77 when Chromium or Apache is missing.
"""

import datetime
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
import davserver  # noqa: E402
import run  # noqa: E402

STARTS = 9
SAVES = 30
REPORTS = 5
SESSIONS = 22

# Every frame the page shows, stamped on the page's clock (0 = navigation start), installed
# before the page's own script runs.
STAMPS = ("window.zdstamps = []; Object.defineProperty(window, 'zd', {configurable: true,"
          " set: function (v) { v.onframe = function () { zdstamps.push(performance.now()); };"
          " Object.defineProperty(window, 'zd', {value: v, writable: true}); }});")

# The time of each PUT the page sends, from the call to its answer.
PUTS = ("window.zdputs = []; (function () { var f = window.fetch; window.fetch = function (u, o) {"
        " var t = performance.now(), p = f.apply(this, arguments);"
        " if (o && o.method === 'PUT') p.then(function () { zdputs.push(performance.now() - t); },"
        " function () {});"
        " return p; }; })();")

SAVE = """(async function () {
  var data = Module.FS.readFile('/sessions/STU1');
  var before = zdputs.length, t = performance.now();
  var put = await zdfolder.put(1, data, false);
  var all = performance.now() - t;
  return [put, all, zdputs.length > before ? zdputs[zdputs.length - 1] : -1].join();
})()"""


def quiet(b):
    """The last frame's stamp once the page has drawn nothing for 0.5 s."""
    b.waitfor("window.zdstamps && zdstamps.length > 0", timeout=20, what="the first frame")
    last, seen = None, 0
    while True:
        stamps = b.evaluate("zdstamps.slice()")
        if len(stamps) != seen:
            seen, last = len(stamps), time.monotonic()
        elif time.monotonic() - last > 0.5:
            return stamps[-1]
        time.sleep(0.02)


def offlinestarts(server):
    """Navigation to the complete start screen, ms, with the server stopped."""
    b = browser.Browser()
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument", source=STAMPS)
        b.navigate(server.url + "index.html?scale=1")
        quiet(b)
        b.evaluate("navigator.serviceWorker.ready.then(function () { return 1; })",
                   awaitpromise=True)
        # The visits after the first come from the worker's cache.
        b.navigate(server.url + "index.html?scale=1")
        b.waitfor("!!navigator.serviceWorker.controller", timeout=15, what="the service worker")
        quiet(b)
        server.stop()
        out = []
        for _ in range(STARTS):
            b.navigate(server.url + "index.html?scale=1")
            out.append(quiet(b))
            if not b.evaluate("!!navigator.serviceWorker.controller"):
                raise RuntimeError("the page did not start from its service worker")
        server.start()
        return out
    finally:
        b.close()


def saves(server):
    """A save's time in the page and its PUT's, ms each, with the lock held."""
    b = browser.Browser()
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument", source=PUTS)
        b.navigate(server.url + "index.html?scale=1")
        b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20, what="the trainer")
        b.evaluate("zdfolder.refresh()", awaitpromise=True)
        if b.evaluate("zdfolder.lock(1)", awaitpromise=True) != 1:
            raise RuntimeError("the lock of STU1 is not given")
        whole, puts = [], []
        for _ in range(SAVES):
            put, all_ms, put_ms = b.evaluate(SAVE, awaitpromise=True).split(",")
            if put != "1" or float(put_ms) < 0:
                raise RuntimeError("a save was not written (%s)" % put)
            whole.append(float(all_ms))
            puts.append(float(put_ms))
        b.evaluate("zdfolder.unlock(1)", awaitpromise=True)
        return whole, puts
    finally:
        b.close()


def reports(server):
    """Navigation to the teacher's page shown, and its own reading and report, ms each."""
    b = browser.Browser()
    try:
        shown, own = [], []
        for _ in range(REPORTS):
            b.navigate(server.url + "report.html")
            b.waitfor("window.reportat", timeout=20, what="the report")
            line = b.evaluate("document.getElementById('note').textContent")
            if not line.startswith("%d session files read" % SESSIONS):
                raise RuntimeError("the teacher's page says %r" % line)
            shown.append(b.evaluate("window.reportat"))
            own.append(b.evaluate("window.reportms"))
        return shown, own
    finally:
        b.close()


def fmt(v):
    return "%.1f" % v


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, desktop, out = (os.path.abspath(a) for a in sys.argv[1:])
    if browser.chromiumpath() is None or not davserver.available():
        print("skipped: chromium or apache2 with mod_dav is not installed")
        return 77
    server = davserver.Apache("davbench", site, {"folder": "class/"})
    try:
        scratch = os.path.join(server.root, "made")
        for n in range(1, SESSIONS + 1):
            made = run.tool(desktop, "make", scratch, "Vorname%d" % n, "Nachname%d" % n, "7b",
                            "passwort%d" % n, str(10 + n))
            if made.returncode != 0:
                raise RuntimeError(made.stderr.strip())
            with open(scratch, "rb") as f:
                server.put("STU%d" % n, f.read())
        starts = offlinestarts(server)
        whole, puts = saves(server)
        shown, own = reports(server)
        version = None
        b = browser.Browser()
        try:
            version = b.call("Browser.getVersion", session=False)["product"]
        finally:
            b.close()
    finally:
        server.close()

    startmed = statistics.median(starts)
    beyond = [w - p for w, p in zip(whole, puts)]
    beyondmed, putmed = statistics.median(beyond), statistics.median(puts)
    shownmed, ownmed = statistics.median(shown), statistics.median(own)
    checks = {"start": startmed <= 300, "save": beyondmed <= 50, "report": shownmed <= 1000}
    yes = lambda k: "yes" if checks[k] else "no"  # noqa: E731
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M")
    lines = [
        "## Web version: the class folder",
        "",
        "Measured by `bench/davbench.py` on %s (UTC): Debian's Apache with mod_dav on" % when,
        "127.0.0.1 serving the page and the class folder, shown by %s, headless." % version,
        "",
        "| Figure | Measured | Goal | Met |",
        "|---|---|---|---|",
        "| Navigation to the complete start screen, server stopped, from the service worker "
        "(ms, median of %d) | %s | <= 300 ms | %s |" % (STARTS, fmt(startmed), yes("start")),
        "| A save beyond its PUT, lock held (ms, median of %d) | %s (the PUT itself %s) "
        "| <= 50 ms | %s |" % (SAVES, fmt(beyondmed), fmt(putmed), yes("save")),
        "| Navigation to the teacher's page shown, %d sessions (ms, median of %d) | %s "
        "(its reading and report %s) | <= 1000 ms | %s |"
        % (SESSIONS, REPORTS, fmt(shownmed), fmt(ownmed), yes("report")),
        "",
        "Offline starts (ms): " + ", ".join(fmt(s) for s in starts),
        "",
        "Saves beyond the PUT (ms): " + ", ".join(fmt(s) for s in beyond),
        "",
        "Teacher's page shown (ms): " + ", ".join(fmt(s) for s in shown),
        "",
        "- Offline start: one browser profile; the page visited twice with the server up (the",
        "  service worker installs at the first visit and serves the second), then the server",
        "  stopped and the page visited %d times; from the navigation's start to the frame"
        % STARTS,
        "  after which the page stays quiet for 0.5 s. The class folder cannot be reached in",
        "  these starts, so the sessions come from the device's copies. One profile for all",
        "  starts, so Chromium's cache of compiled code is warm, unlike the fresh profile of",
        "  each start in the section above.",
        "- Save: the folder's save of STU1 as the program calls it for an open session (its",
        "  lock held): the PUT with its conditions and the GET that learns the new ETag (the",
        "  device's copy is written after the answer); the PUT's own time, from the page's call",
        "  to its answer, is taken off.",
        "- Teacher's page: %d sessions made by `websessiontool` on the server's disk; from"
        % SESSIONS,
        "  the navigation's start to the report and its CSV in the page (the PROPFIND, %d GETs,"
        % SESSIONS,
        "  the report program's start and its two runs).",
        "",
        "    python3 bench/davbench.py build-web build docs/performance.md",
        "",
    ]
    with open(out) as fh:
        old = fh.read()
    head = "\n## Web version: the class folder\n"
    at = old.find(head)
    if at >= 0:
        nxt = old.find("\n## ", at + len(head))
        rest = old[nxt + 1:] if nxt >= 0 else ""
        text = old[:at + 1] + "\n".join(lines) + ("\n" + rest if rest else "")
    else:
        text = old.rstrip("\n") + "\n\n" + "\n".join(lines)
    with open(out + ".tmp", "w") as fh:
        fh.write(text)
    os.replace(out + ".tmp", out)
    print("\n".join(lines[5:10]))
    return 0 if all(checks.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
