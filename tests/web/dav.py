#!/usr/bin/env python3
"""Browser test of the class folder on a WebDAV server: Debian's Apache (mod_dav, mod_dav_fs)
serves the page and the class folder on 127.0.0.1, and two headless Chromiums with profiles of
their own play two devices of a class.

    dav.py SITE DESKTOPBUILD

The steps: a session made on device A is on the server's disk, whole, for the desktop's reader;
B is refused it while A has it open and loads it once A saved; a change made on the server
meanwhile refuses B's save, which keeps the session open; B's browser dies with the session open
and A takes it over after the lock's timeout; a delete; 100 saves racing from two devices (none
holding the session open) leave a whole session with no save lost and the refusals counted;
with the server stopped the page starts from its service worker and says so (and that the
browser keeps its copies only while it has room, whichever answer comes first), a save is kept
on the device and written when the server is back, and one over a change made meanwhile is
refused and shown;
the teacher's page (report.html) gives the CSV zendrill-report gives for the server's folder and
names it by its address; the trainer's settings outlive a reload. The server's files live in a
folder of the system's temporary folder while it runs. Exit 0 when all pass, 1 on a failure (screenshots in
SITE/../build-web-dav-failed/), 77 when Chromium or Apache is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import davserver  # noqa: E402
import run  # noqa: E402

LOCKSECONDS = 3
STU1, STU2 = 77, 95  # rows of the chooser


class Device(run.Run):
    """One device: its own browser profile, playing the page the Apache serves."""

    def __init__(self, site, desktop, server, name):
        self.site, self.desktop, self.server, self.name = site, desktop, server, name
        self.work = tempfile.mkdtemp(prefix="zendrill-davtest-")
        self.shots = os.path.join(self.work, "shots")
        os.makedirs(self.shots)
        self.stepno, self.stepname = 0, "start"
        self.b = browser.Browser()

    def close(self):
        self.b.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def fail(self, why):
        raise run.Failed("device %s, step %d (%s): %s" % (self.name, self.stepno, self.stepname,
                                                         why))


def newsession(r, first, last, clas, password):
    r.icon(run.SYSTEM)
    r.click(60, 118)
    for prompt, text in (("Enter your FIRST name", first), ("Enter your LAST name", last),
                         ("Enter your CLASS", clas), ("Enter your password", password),
                         ("Confirm your password", password)):
        r.waitfor(prompt, "text", 298, 210, len(prompt), 15)
        r.typetext(text)
        r.enter()
    r.waitfor("Activity", "text", 368, 128, 8, 14, timeout=15)


def choose(r, row_y):
    """System menu, Load, the row at row_y, L."""
    r.icon(run.SYSTEM)
    r.click(60, 81)
    r.waitfor("X", "text", 223, 77, 1, 15, timeout=10)
    r.click(300, row_y + 5)
    r.waitfor("X", "text", 223, row_y, 1, 15)
    r.key("l", "KeyL", text="l")


def save(r):
    r.icon(run.SYSTEM)
    r.click(60, 100)


def openelsewhere(r):
    r.waitfor("This session is open|on another computer", "text", 298, 210, 20, 15,
              "text", 298, 232, 19, 15, timeout=10)


def idle(r):
    """The start screen, no session open."""
    r.waitfor("||", "text", 368, 128, 8, 14, "text", 58, 385, 6, 15, "text", 298, 210, 20, 15,
              timeout=10)


def disk(server, name):
    try:
        with open(server.path(name), "rb") as f:
            return f.read()
    except OSError:
        return None


RACE = """(async function (me, times) {
  // Each save carries the count of saves before it in its last two history bytes: read the
  // folder, count one up, write over the copy read. A save that another device's came before is
  // refused, and tried again on a fresh read; none may overwrite another unseen.
  var base = Module.FS.readFile('/sessions/STU2'), n = base.length, ok = 0, refused = 0, failed = 0;
  for (var i = 0; i < times; ++i) {
    for (;;) {
      await zdfolder.refresh();
      var now = Module.FS.readFile('/sessions/STU2');
      var count = now[n - 2] * 256 + now[n - 1] + 1;
      var data = base.slice();
      data[n - 2] = count >> 8; data[n - 1] = count & 255;
      var put = await zdfolder.put(2, data, false);
      // As the program does: the local copy follows a write the server took.
      if (put === 1) { Module.FS.writeFile('/sessions/STU2', data); ++ok; break; }
      if (put === 0) ++refused; else { ++failed; break; }
    }
  }
  return [ok, refused, failed].join();
})(%r, %d)"""


def play(server, a, b):
    for r in (a, b):
        r.step("the page starts from the server with the class folder")
        r.load()
        r.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
        if r.page("zdfolder.url") != server.url + "class/":
            r.fail("the page does not use the class folder: %r" % r.page("zdfolder.url"))

    a.step("a new session is written to the server, whole")
    newsession(a, "Anna", "Berg", "7b", "sonne1")
    stu1 = disk(server, "STU1")
    if stu1 is None:
        a.fail("STU1 is not on the server's disk: %s" % os.listdir(server.classdir))
    checked = run.tool(a.desktop, "check", server.path("STU1"), "sonne1")
    if checked.returncode != 0:
        a.fail("the desktop's reader refuses the server's STU1: " + checked.stderr.strip())

    b.step("another device is refused the open session before the password")
    choose(b, STU1)
    openelsewhere(b)
    idle(b)

    a.step("a save gives the session back")
    save(a)
    idle(a)
    b.step("then the other device loads it")
    run.loadsession(b, STU1, "sonne1")
    b.waitfor("Activity|Anna", "text", 368, 128, 8, 14, "text", 66, 385, 4, 15, timeout=10)
    a.step("and the first is refused while the other has it")
    choose(a, STU1)
    openelsewhere(a)
    idle(a)

    b.step("a change on the server meanwhile refuses the save; the session stays open")
    other = os.path.join(b.work, "other")
    made = run.tool(b.desktop, "make", other, "Anna", "Berg", "7b", "sonne1", "3")
    if made.returncode != 0:
        b.fail(made.stderr.strip())
    with open(other, "rb") as f:
        changed = f.read()
    server.put("STU1", changed)
    save(b)
    b.waitfor("Another computer has|changed this session", "text", 298, 210, 20, 15,
              "text", 298, 232, 20, 15, timeout=10)
    b.waitfor("Activity|Anna", "text", 368, 128, 8, 14, "text", 66, 385, 4, 15, timeout=10)
    if disk(server, "STU1") != changed:
        b.fail("the refused save changed the server's STU1")

    b.step("a device that dies with the session open leaves it to the lock's timeout")
    b.b.proc.kill()
    b.b.proc.wait()
    choose(a, STU1)
    openelsewhere(a)
    idle(a)
    time.sleep(LOCKSECONDS + 1)
    run.loadsession(a, STU1, "sonne1")
    a.waitfor("Activity|Anna", "text", 368, 128, 8, 14, "text", 66, 385, 4, 15, timeout=10)
    save(a)
    idle(a)

    a.step("a second session, and a delete on the server")
    newsession(a, "Ben", "Kurz", "7b", "mond22")
    save(a)
    idle(a)
    if disk(server, "STU2") is None:
        a.fail("STU2 is not on the server")
    a.icon(run.SYSTEM)
    a.click(60, 138)
    a.waitfor("X", "text", 223, 77, 1, 15, timeout=10)
    a.click(300, STU1 + 5)
    a.key("d", "KeyD", text="d")
    a.waitfor("Enter the password", "text", 298, 210, 18, 15)
    a.typetext("sonne1")
    a.enter()
    deadline = time.monotonic() + 10
    while disk(server, "STU1") is not None and time.monotonic() < deadline:
        time.sleep(0.05)
    if disk(server, "STU1") is not None:
        a.fail("the deleted STU1 is still on the server")


def racing(server, site, desktop, devices):
    a = devices[0]
    a.step("100 saves racing from two devices")
    c = Device(site, desktop, server, "C")
    devices.append(c)
    c.load()
    c.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
    a.page("zdfolder.refresh().then(function () { window.raced = null; })")
    a.b.waitfor("window.raced === null", what="A's fresh list")
    a.page("(%s).then(function (r) { window.raced = r; })" % (RACE % ("A", 50)))
    got_c = c.b.evaluate(RACE % ("C", 50), awaitpromise=True)
    got_a = a.b.waitfor("window.raced", timeout=60, what="A's saves")
    oks, refusals = 0, 0
    for who, got in (("A", got_a), ("C", got_c)):
        ok, refused, failed = (int(x) for x in got.split(","))
        if ok != 50 or failed != 0:
            a.fail("%s: %d of 50 saves written, %d failed" % (who, ok, failed))
        oks, refusals = oks + ok, refusals + refused
    final = disk(server, "STU2")
    count = final[-2] * 256 + final[-1]
    if count != oks:
        a.fail("%d saves written, the file counts %d: a save was lost" % (oks, count))
    if run.tool(desktop, "check", server.path("STU2"), "mond22").returncode != 0:
        a.fail("the raced STU2 is not a whole session")
    if refusals == 0:
        a.fail("no save was ever refused: the two devices did not race")
    print("  %d saves, %d refused as changed meanwhile" % (oks, refusals))


def note(r):
    return r.page("document.getElementById('note').textContent")


def waitnote(r, part, timeout=15):
    r.b.waitfor("document.getElementById('note').textContent.indexOf(%r) >= 0" % part,
                timeout=timeout, what="the line under the screen to say %r" % part)


def answerone(r):
    """One article question answered, then STOP: the history has changed."""
    r.icon(run.START)
    r.waitfor("What is the definite", "text", 200, 90, 20, 14, timeout=10)
    r.key("a", "KeyA", text="a")
    deadline = time.monotonic() + 20
    while r.query("text", 368, 128, 8, 14) != "Activity":
        if time.monotonic() > deadline:
            r.fail("STOP does not end the drill")
        r.icon(run.START)
        time.sleep(1)


def offline(server, a):
    a.step("the page starts from its service worker with the server stopped")
    # Installed at the first visit, the worker serves the visits after it.
    a.b.evaluate("navigator.serviceWorker.ready.then(function () { return 1; })",
                 awaitpromise=True)
    a.load()
    a.b.waitfor("!!navigator.serviceWorker.controller", timeout=15, what="the service worker")
    a.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
    server.stop()
    # The browser refuses lasting storage, its answer coming after the folder's news, then
    # before it: the line says both either way.
    for delay in (1000, 0):
        script = a.b.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "navigator.storage.persist = function () { return new Promise(function (done) {"
            " setTimeout(function () { done(false); }, %d); }); };" % delay))["identifier"]
        a.load()
        a.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
        waitnote(a, "cannot be reached")
        waitnote(a, "only while it has room")
        line = a.b.evaluate("document.getElementById('note').textContent")
        if "cannot be reached" not in line:
            a.fail("with the storage's answer %d ms late the line says %r" % (delay, line))
        a.b.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    a.step("a save is kept on the device and written when the server is back")
    before = disk(server, "STU2")
    run.loadsession(a, STU2, "mond22")
    a.waitfor("Activity", "text", 368, 128, 8, 14, timeout=10)
    answerone(a)
    save(a)
    idle(a)
    waitnote(a, "not yet on the server")
    kept = run.sessionfile(a, "STU2")
    if disk(server, "STU2") != before or kept == before:
        a.fail("the save offline is not a save kept on the device")
    server.start()
    waitnote(a, "on the server now")
    if disk(server, "STU2") != kept:
        a.fail("the kept save is not what the server has")

    a.step("a change made meanwhile on the server is refused and shown")
    server.stop()
    a.load()
    a.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
    run.loadsession(a, STU2, "mond22")
    a.waitfor("Activity", "text", 368, 128, 8, 14, timeout=10)
    save(a)
    idle(a)
    waitnote(a, "not yet on the server")
    theirs = os.path.join(a.work, "theirs")
    made = run.tool(a.desktop, "make", theirs, "Ben", "Kurz", "7b", "mond22", "5")
    if made.returncode != 0:
        a.fail(made.stderr.strip())
    with open(theirs, "rb") as f:
        changed = f.read()
    server.put("STU2", changed)
    server.start()
    waitnote(a, "changed on another computer")
    time.sleep(1)
    if disk(server, "STU2") != changed:
        a.fail("the kept save overwrote the change made on the server")



def teacher(server, a):
    a.step("the teacher's page gives zendrill-report's figures for the folder")
    a.b.navigate(server.url + "report.html")
    a.b.waitfor("window.reportms", timeout=20, what="the report")
    line = note(a)
    if not line.startswith("1 session file read"):  # STU2; STU1 was deleted
        a.fail("the teacher's page says %r" % line)
    csv = a.b.evaluate("fetch(document.getElementById('csv').href).then(function (r) "
                       "{ return r.text(); })", awaitpromise=True)
    html = a.page("document.getElementById('report').srcdoc")
    # The desktop's report of the same files, with the same noun data beside them.
    mounted = os.path.join(a.work, "mounted")
    shutil.copytree(server.classdir, mounted, ignore=shutil.ignore_patterns(".DAV"))
    for name in ("noun.ge", "noun.key"):
        shutil.copy(os.path.join(server.page, name), mounted)
    out = subprocess.run([os.path.join(a.desktop, "zendrill-report"), mounted, "-o",
                          os.path.join(a.work, "desk.html"), "--csv",
                          os.path.join(a.work, "desk.csv")], capture_output=True, text=True)
    if out.returncode != 0:
        a.fail("zendrill-report on the server's folder: %s" % out.stderr.strip())
    with open(os.path.join(a.work, "desk.csv"), encoding="utf-8") as f:
        desk = f.read()
    if csv != desk or "Kurz" not in desk:
        a.fail("the teacher's page's CSV differs from zendrill-report's:\n%s\n---\n%s" %
               (csv, desk))
    if "Kurz" not in html:
        a.fail("the teacher's page does not show the report")
    if "Folder %sclass/ &middot;" % server.url not in html:
        a.fail("the teacher's page does not name the folder by its address")
    print("  the teacher's page took %.0f ms" % a.page("window.reportms"))


CFG = ("(function () { try { return new TextDecoder().decode("
       "Module.FS.readFile('/sessions/zendrill.cfg')); } catch (e) { return ''; } })()")


def settings(a):
    a.step("the trainer's settings are kept on the device across a reload")
    a.load()
    a.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
    before = a.page(CFG)
    a.key("p", "KeyP", mods=2)  # Ctrl+P: speech on or off, kept for next time
    a.b.waitfor("(%s) !== %r" % (CFG, before), what="the settings file to change")
    changed = a.page(CFG)
    if "speech=" not in changed:
        a.fail("the settings file says %r" % changed)
    a.load()
    a.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14, timeout=20)
    if a.page(CFG) != changed:
        a.fail("after a reload the settings are %r, not %r" % (a.page(CFG), changed))


def main():
    if len(sys.argv) != 3:
        print("usage: dav.py SITE DESKTOPBUILD", file=sys.stderr)
        return 2
    site, desktop = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if browser.chromiumpath() is None or not davserver.available():
        print("skipped: chromium or apache2 with mod_dav is not installed")
        return 1 if os.environ.get("CI") == "true" else 77
    server = davserver.Apache("davtest", site,
                              {"folder": "class/", "locktimeout": LOCKSECONDS})
    faildir = os.path.join(os.path.dirname(site), "build-web-dav-failed")
    shutil.rmtree(faildir, ignore_errors=True)
    devices = []
    try:
        devices.append(Device(site, desktop, server, "A"))
        devices.append(Device(site, desktop, server, "B"))
        play(server, *devices)
        racing(server, site, desktop, devices)
        offline(server, devices[0])
        teacher(server, devices[0])
        settings(devices[0])
    except (run.Failed, TimeoutError, RuntimeError) as e:
        print("FAILED at %s" % e, file=sys.stderr)
        for r in devices:
            for line in browser.consolelines(r.b)[-20:]:
                print("  page %s: %s" % (r.name, line), file=sys.stderr)
            shutil.copytree(r.shots, os.path.join(faildir, r.name))
        print("screenshots of the failed run: %s" % faildir, file=sys.stderr)
        return 1
    finally:
        for r in devices:
            r.close()
        server.close()
    print("class folder tests passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
