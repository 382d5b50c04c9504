#!/usr/bin/env python3
"""Browser test of the web version: the built page served on 127.0.0.1 by a throwaway server
and played in Debian's headless Chromium through the DevTools protocol, checked on screenshots
read back by the desktop build's screenquery.

    run.py SITE DESKTOPBUILD

SITE is build-web/; DESKTOPBUILD the desktop build folder with screenquery, zendrill-nouns,
zendrill-report and websessiontool. The steps: the start screen, a new session typed on the
keyboard (a German keyboard's ä and Ä keeping their case wherever typed, ü by the German key
and by Ctrl+U) and on a touch screen's keyboard, lasting storage asked for, the loudspeaker
mark without and with a German voice, a lesson-1 article drill answered by key, by mouse and by
a tap with the answers said aloud, an export before saving, save, a reload, the session loaded
with its password and its history, the export (named after the student) compared with what the
desktop writes, loaded by the desktop's reader and read by the report, a failed save, a
desktop-made file imported and loaded, a damaged import refused, the same student's file
offered to replace instead of copied, the leave-page question, the screen's size on phones,
tablets and at zoom, a second tab waiting for the first, and quitting; then, each in a fresh
browser, the start screen the page paints before the program runs (the program's own pixels,
and a click on it kept for the program), the page under a strict content security policy, without a sound noun.key, without
its start.js, and framed by another site. Exit 0 when all pass, 1 on a failure (the
screenshots are left in SITE/../build-web-failed/), 77 when Chromium is missing.
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402


class Failed(Exception):
    pass


class Run:
    def __init__(self, site, desktop):
        self.site, self.desktop = site, desktop
        self.work = tempfile.mkdtemp(prefix="zendrill-webtest-")
        self.shots = os.path.join(self.work, "shots")
        self.downloads = os.path.join(self.work, "downloads")
        os.makedirs(self.shots)
        os.makedirs(self.downloads)
        self.stepno, self.stepname = 0, "start"
        self.server = browser.Server(site)
        self.b = browser.Browser(downloads=self.downloads)

    def close(self):
        self.b.close()
        self.server.stop()

    def step(self, name):
        self.stepno += 1
        self.stepname = name
        print("step %d: %s" % (self.stepno, name), flush=True)

    def fail(self, why):
        raise Failed("step %d (%s): %s" % (self.stepno, self.stepname, why))

    # ---- Screens ----
    def shoot(self):
        path = os.path.join(self.shots, "now.png")
        with open(path, "wb") as f:
            f.write(self.b.screenshot())
        return path

    def query(self, *q):
        path = self.shoot()
        out = subprocess.run([os.path.join(self.desktop, "screenquery"), path] +
                             [str(x) for x in q], capture_output=True, text=True)
        if out.returncode != 0:
            return None
        text = out.stdout[:-1] if out.stdout.endswith("\n") else out.stdout
        return "|".join(text.split("\n"))

    def keep(self):
        shutil.copy(os.path.join(self.shots, "now.png"),
                    os.path.join(self.shots, "%02d-%s.png" % (
                        self.stepno, "".join(c if c.isalnum() else "-" for c in self.stepname))))

    def waitfor(self, want, *q, timeout=8):
        deadline = time.monotonic() + timeout
        got = None
        while True:
            got = self.query(*q)
            if got == want:
                self.keep()
                return
            if time.monotonic() > deadline:
                self.fail("expected %r for %r, the screen shows %r" % (want, q, got))
            time.sleep(0.05)

    def waitchange(self, old, *q, timeout=8):
        deadline = time.monotonic() + timeout
        while True:
            got = self.query(*q)
            if got is not None and got != old:
                self.keep()
                return got
            if time.monotonic() > deadline:
                self.fail("the screen still shows %r for %r" % (old, q))
            time.sleep(0.05)

    # ---- Input: the pointer is drawn, so it waits in the bottom right corner ----
    def park(self):
        self.b.move(639, 479)

    def click(self, x, y):
        self.b.click(x, y)
        self.park()

    def icon(self, n):
        self.click(64 * (n - 1) + 32, 32)

    def key(self, key, code, text=None, mods=0, keycode=0):
        self.b.key(key, code, text=text, mods=mods, keycode=keycode)

    def enter(self):
        self.key("Enter", "Enter", text="\r", keycode=13)

    def typetext(self, s):
        self.b.type(s)

    def page(self, expr):
        return self.b.evaluate(expr)

    def load(self, query="?scale=1", server=None):
        if query == "?scale=1":
            # Room for the bar under the 640x480 screen, so the page does not scroll.
            self.b.call("Emulation.setDeviceMetricsOverride", width=640, height=600,
                        deviceScaleFactor=1, mobile=False)
        self.b.navigate((server or self.server.url) + "index.html" + query)
        self.b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20,
                       what="the trainer to start")
        self.park()


SYSTEM, TOPIC, LESSON, LEVEL, GRAPHS, HELP, START = 1, 2, 3, 4, 8, 9, 10
STATUS = ("text", 368, 128, 8, 14, "text", 300, 200, 25, 14)


def lesson1(desktop, site):
    """Lesson 1's nouns: name -> (article, number in the whole list)."""
    out = subprocess.run([os.path.join(desktop, "zendrill-nouns"), "decode",
                          os.path.join(site, "noun.ge"), os.path.join(site, "noun.key")],
                         capture_output=True, text=True, check=True).stdout
    words, n = {}, 0
    for line in out.split("\n"):
        f = line.split("\t")
        if len(f) < 6 or not f[0] or f[0].startswith("#"):
            continue
        n += 1
        if f[5] == "1":
            words[f[1]] = (f[0], n)
    return words


def tool(desktop, *args):
    return subprocess.run([os.path.join(desktop, "websessiontool")] + list(args),
                          capture_output=True, text=True)


def sessionfile(r, name):
    """Bytes of /sessions/NAME in the page, or None."""
    v = r.page("(function(){try{return Array.from(Module.FS.readFile('/sessions/%s'));}"
               "catch(e){return null;}})()" % name)
    return None if v is None else bytes(v)


def importfile(r, path, wait=True):
    """Uploads `path` through the page's Import button; returns the page's line about it
    (when `wait`)."""
    before = r.page("document.getElementById('note').textContent")
    doc = r.b.call("DOM.getDocument")
    node = r.b.call("DOM.querySelector", nodeId=doc["root"]["nodeId"], selector="#file")
    r.b.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])
    if not wait:
        return None
    return r.b.waitfor("(function(){var t=document.getElementById('note').textContent;"
                       "return t && t !== %r ? t : '';})()" % before, what="the import's line")


EXPORTNAME = "STU1-Mueller-Juergen-Uebung"


def exportsession(r, name, filename):
    """Exports session NAME through the page; returns the downloaded file's bytes."""
    path = os.path.join(r.downloads, filename)
    if os.path.exists(path):
        os.remove(path)
    r.page("document.getElementById('sessions').value = '%s';"
           " document.getElementById('export').click()" % name)
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not os.path.exists(path):
        r.fail("no file %s was downloaded (there are %s)" % (filename, os.listdir(r.downloads)))
    time.sleep(0.2)
    with open(path, "rb") as f:
        return f.read()


def answerquestion(r, button):
    """Waits for the page's question under the screen; clicks `button` ('yes' or 'no') and
    returns the question and the page's line after it."""
    q = r.b.waitfor("document.getElementById('ask').classList.contains('open') &&"
                    " document.getElementById('question').textContent", what="the question")
    before = r.page("document.getElementById('note').textContent")
    r.page("document.getElementById('%s').click()" % button)
    line = r.b.waitfor("(function(){var t=document.getElementById('note').textContent;"
                       "return t && t !== %r ? t : '';})()" % before, what="the line after it")
    return q, line


def loadsession(r, row_y, password):
    """System menu, Load, the row at row_y, the password: the session opens."""
    r.icon(SYSTEM)
    r.click(60, 81)
    r.waitfor("X", "text", 223, 77, 1, 15)
    r.click(300, row_y + 5)
    r.waitfor("X", "text", 223, row_y, 1, 15)
    r.key("l", "KeyL", text="l")
    r.waitfor("Enter the password", "text", 298, 210, 18, 15)
    r.typetext(password)
    r.enter()


def play(r):
    words = lesson1(r.desktop, r.site)

    r.step("start screen")
    r.load()
    # The browser refuses lasting storage, as it may.
    r.page("window.zdpersist = 0; navigator.storage.persisted = function () {"
           " return Promise.resolve(false); }; navigator.storage.persist = function () {"
           " ++zdpersist; return Promise.resolve(false); }")
    r.waitfor("Tallowick|Zendrill|", "text", 319, 3, 9, 0, "text", 283, 17, 8, 15,
              "text", 368, 128, 8, 14)
    r.waitfor("7|3|4|0", "pixel", 300, 50, "pixel", 80, 200, "pixel", 80, 420, "pixel", 400, 300)
    size = r.page("[canvas.width, canvas.height, canvas.getBoundingClientRect().left,"
                  " canvas.getBoundingClientRect().top, canvas.clientWidth].join()")
    if size != "640,480,0,0,640":
        r.fail("the canvas is %s, not 640x480 at 1:1 in the corner" % size)
    if r.page("Module._webunsaved()") != 0:
        r.fail("the page counts work as unsaved with no session open")

    r.step("a new session typed on the keyboard")
    r.icon(SYSTEM)
    r.waitfor("Load a session|Start a new session|QUIT", "text", 9, 73, 20, 0,
              "text", 9, 111, 20, 0, "text", 9, 149, 4, 0)
    r.click(60, 118)
    r.waitfor("Enter your FIRST name", "text", 298, 210, 21, 15)
    # A German keyboard's own letters keep their case: ä at the start of the line stays small,
    # Ä in the middle stays a capital (only Ctrl+A goes by the place in the line).
    r.key("ä", "Quote", text="ä")
    r.typetext("r")
    r.key("Ä", "Quote", text="Ä", mods=8)
    r.waitfor("ärÄ", "text", 298, 240, 12, 15)
    for _ in range(3):
        r.key("Backspace", "Backspace", keycode=8)
    r.typetext("J")
    r.key("ü", "BracketLeft", text="ü")  # a German keyboard's own key
    r.typetext("rgen")
    r.waitfor("Jürgen", "text", 298, 240, 12, 15)
    r.enter()
    r.waitfor("Enter your LAST name", "text", 298, 210, 20, 15)
    r.typetext("M")
    r.key("u", "KeyU", mods=2)  # Ctrl+U
    r.typetext("ller")
    r.waitfor("Müller", "text", 298, 240, 12, 15)
    r.enter()
    r.waitfor("Enter your CLASS", "text", 298, 210, 16, 15)
    # The class on a touch screen's keyboard: text inserted into the typing line, a slip
    # taken back with Backspace, Enter.
    r.page("document.getElementById('keys').click()")
    r.b.call("Input.insertText", text="Üb")
    r.b.call("Input.insertText", text="x")
    r.key("Backspace", "Backspace", keycode=8)
    r.b.call("Input.insertText", text="ung")
    r.waitfor("Übung", "text", 298, 240, 12, 15)
    r.enter()
    r.waitfor("Enter your password", "text", 298, 210, 19, 15)
    r.typetext("geheim1")  # a real keyboard while the typing line has the focus
    r.waitfor("```````", "text", 298, 240, 12, 15)
    r.enter()
    r.page("document.getElementById('keys').click()")  # the keyboard away again
    if r.page("document.activeElement.id") != "canvas":
        r.fail("the Keyboard button did not hand the keys back to the screen")
    r.waitfor("Confirm your password", "text", 298, 210, 21, 15)
    r.key("Ü", "BracketLeft", text="Ü", mods=8)  # typed and taken back on the screen
    r.key("Backspace", "Backspace", keycode=8)
    r.typetext("geheim1")
    r.enter()
    r.waitfor("Activity|From LESSON 1 to LESSON 1", *STATUS, timeout=15)
    r.waitfor("Jürgen|Müller|Übung", "text", 58, 385, 6, 15, "text", 58, 415, 6, 15,
              "text", 62, 451, 5, 15)
    if sessionfile(r, "STU1") is None:
        r.fail("the new session was not written to STU1: %s" % r.page(
            "JSON.stringify([Module.FS.cwd(), Module.FS.readdir('/sessions'), Module.FS.readdir('/')])"))
    if r.page("Module._webunsaved()") != 1:
        r.fail("an open session does not count as unsaved work")
    fresh = sessionfile(r, "STU1")
    if r.page("zdpersist") != 1 or not r.page("document.getElementById('note').textContent"
                                               ".startsWith('The browser keeps the sessions')"):
        r.fail("the first save did not ask for lasting storage and say it was refused (%s)"
               % r.page("zdpersist"))

    r.step("the loudspeaker mark: crossed out without a German voice, waves once one comes")
    waves, cross = ("pixel", 623, 451), ("pixel", 618, 453)
    r.waitfor("0|14", *waves, *cross)  # this browser has no voices
    r.page("window.keptvoices = speechSynthesis.getVoices;"
           " speechSynthesis.getVoices = function () { return [{ lang: 'de-DE', name: 'Anna',"
           " voiceURI: 'Anna', localService: true, default: false }]; };"
           " speechSynthesis.dispatchEvent(new Event('voiceschanged'))")
    r.waitfor("14|0", *waves, *cross)
    r.page("speechSynthesis.getVoices = keptvoices;"
           " speechSynthesis.dispatchEvent(new Event('voiceschanged'))")
    r.waitfor("0|14", *waves, *cross)

    r.step("a lesson-1 article drill: right by key, wrong by mouse; the answers said aloud")
    # A German voice that writes down what it is asked to say and to cut.
    r.page("window.spoken = []; speechSynthesis.getVoices = function () { return [{"
           " lang: 'de-DE', name: 'Anna', voiceURI: 'Anna', localService: true,"
           " default: false }]; }; speechSynthesis.speak = function (u) {"
           " spoken.push('say ' + u.text); }; speechSynthesis.cancel = function () {"
           " spoken.push('cut'); }; speechSynthesis.dispatchEvent(new Event('voiceschanged'))")
    r.icon(START)
    r.waitfor("What is the definite|A.|der", "text", 200, 90, 20, 14, "text", 208, 216, 2, 14,
              "text", 240, 216, 3, 14)
    noun = r.waitchange("", "text", 300, 168, 20, 14)
    if noun not in words:
        r.fail("'%s' is not a word of lesson 1" % noun)
    art, word1 = words[noun]
    pick = {"der": 1, "die": 2}.get(art, 3)
    r.key("abc"[pick - 1], "Key" + "ABC"[pick - 1], text="abc"[pick - 1])
    r.waitfor("Correct!", "text", 298, 300, 8, 11)
    r.waitfor("0|0", "count", 161, 300, 499, 336, 7, "count", 161, 300, 499, 336, 11)
    noun2 = r.waitchange(noun, "text", 300, 168, 20, 14)
    if noun2 not in words:
        r.fail("'%s' is not a word of lesson 1" % noun2)
    # The answer is let finish: the next question does not cut it, only the next key would.
    said = r.page("spoken.join('|')")
    if said != "cut|say %s %s" % (art, noun):
        r.fail("the first answer was said and cut as %r" % said)
    art2, word2 = words[noun2]
    wrong = {"der": 2, "die": 3}.get(art2, 1)
    r.click(78, 149 + 50 * wrong)
    r.waitfor("Incorrect. The answer is|" + art2, "text", 180, 300, 25, 7, "text", 380, 300, 3, 15)
    r.waitfor("0|0", "count", 161, 300, 499, 336, 7, "count", 161, 300, 499, 336, 11)
    said = r.page("spoken.join('|')")
    if said != "cut|say %s %s|cut|say %s %s" % (art, noun, art2, noun2):
        r.fail("the second answer was said and cut as %r" % said)
    r.page("delete speechSynthesis.getVoices; delete speechSynthesis.speak;"
           " delete speechSynthesis.cancel;"
           " speechSynthesis.dispatchEvent(new Event('voiceschanged'))")
    r.b.tap(64 * (START - 1) + 32, 32)  # STOP, by a finger
    r.park()
    r.waitfor("Activity", "text", 368, 128, 8, 14)

    r.step("an export before saving holds the answers given since")
    unsaved = exportsession(r, "STU1", EXPORTNAME)
    if unsaved == fresh:
        r.fail("the export is the stored file without the answers just given")
    line = r.page("document.getElementById('note').textContent")
    if line != "Exported STU1 as %s, with the work done since the last save." % EXPORTNAME:
        r.fail("the export said %r" % line)
    if r.page("Module._webopen()") != 1:
        r.fail("the export closed the session")

    r.step("save")
    r.icon(SYSTEM)
    r.click(60, 100)
    r.waitfor("|", "text", 368, 128, 8, 14, "text", 58, 385, 6, 15, timeout=10)
    saved = sessionfile(r, "STU1")
    if saved != unsaved:
        r.fail("the saved file differs from the export made before the save")

    r.step("reload: the session is still there and loads with its password")
    r.load()
    r.waitfor("Tallowick|", "text", 319, 3, 9, 0, "text", 368, 128, 8, 14)
    if sessionfile(r, "STU1") != saved:
        r.fail("STU1 after the reload differs from the one saved")
    label = r.b.waitfor("document.getElementById('sessions').options[0].textContent",
                        what="the export list")
    if label != "STU1: Jürgen Müller, Übung":
        r.fail("after a reload the export list shows %r" % label)
    loadsession(r, 77, "geheim1")
    r.waitfor("Activity|Jürgen|Müller|Übung", "text", 368, 128, 8, 14, "text", 58, 385, 6, 15,
              "text", 58, 415, 6, 15, "text", 62, 451, 5, 15, timeout=10)

    r.step("the export is what the desktop writes, and the desktop loads it")
    exported = os.path.join(r.downloads, EXPORTNAME)
    if exportsession(r, "STU1", EXPORTNAME) != saved:
        r.fail("the exported file differs from STU1 in the browser's storage")
    desktopfile = os.path.join(r.work, "desktop-STU1")
    made = tool(r.desktop, "make", desktopfile, "Jürgen", "Müller", "Übung", "geheim1", str(word1),
                "-%d" % word2)
    if made.returncode != 0:
        r.fail(made.stderr.strip())
    same = tool(r.desktop, "compare", exported, desktopfile)
    if same.returncode != 0:
        r.fail("the exported file differs from the desktop's: " + same.stderr.strip())
    opened = tool(r.desktop, "check", exported, "geheim1")
    if opened.returncode != 0:
        r.fail(opened.stderr.strip())
    # The teacher's report takes the export as it was downloaded, name and all.
    classfolder = os.path.join(r.work, "class")
    os.makedirs(classfolder)
    shutil.copy(exported, classfolder)
    csvpath = os.path.join(r.work, "class.csv")
    report = subprocess.run([os.path.join(r.desktop, "zendrill-report"), classfolder, "-o",
                             os.path.join(r.work, "class.html"), "--csv", csvpath],
                            capture_output=True, text=True)
    with open(csvpath, encoding="utf-8") as f:
        rows = [row for row in f.read().split("\n")[1:] if row]
    if report.returncode != 0 or not rows or \
            not all(row.startswith(EXPORTNAME + ",Jürgen,Müller,Übung,") for row in rows):
        r.fail("the report of the exported file: %s %r" % (report.stderr.strip(), rows[:2]))

    r.step("a save the browser's storage cannot keep is a failed save")
    r.page("window.keptsync = [Module.FS.syncfs, IDBFS.syncfs];"
           " Module.FS.syncfs = function (p, cb) { (cb || p)(new Error('quota')); };"
           " IDBFS.syncfs = function (m, p, cb) { cb(new Error('quota')); }")
    r.icon(SYSTEM)
    r.click(60, 100)
    r.waitfor("Could not save the session", "text", 298, 210, 26, 15, timeout=10)
    # The message goes after its pause; the session is still open.
    r.waitfor("Activity|From LESSON 1 to LESSON 1|Jürgen", *STATUS, "text", 58, 385, 6, 15,
              timeout=10)
    r.page("Module.FS.syncfs = keptsync[0]; IDBFS.syncfs = keptsync[1]")

    r.step("leaving with the session open asks first")
    asked = r.page("(function(){var e=new Event('beforeunload',{cancelable:true});"
                   "window.dispatchEvent(e);return e.defaultPrevented;})()")
    if not asked:
        r.fail("leaving the page with an open session does not ask")
    r.icon(SYSTEM)
    r.click(60, 100)  # save, which closes the session
    r.waitfor("|", "text", 368, 128, 8, 14, "text", 58, 385, 6, 15, timeout=10)
    asked = r.page("(function(){var e=new Event('beforeunload',{cancelable:true});"
                   "window.dispatchEvent(e);return e.defaultPrevented;})()")
    if asked:
        r.fail("leaving the page without an open session asks")

    label = r.page("zd.refresh(), Array.from(document.getElementById('sessions').options)"
                   ".map(function (o) { return o.textContent; }).join('/')")
    if label != "STU1: Jürgen Müller, Übung":
        r.fail("the export list shows %r" % label)

    r.step("a desktop-made file imported and loaded")
    other = os.path.join(r.work, "STU5")
    made = tool(r.desktop, "make", other, "Anna", "Schön", "7b", "sonne22")
    if made.returncode != 0:
        r.fail(made.stderr.strip())
    line = importfile(r, other)
    if line != "Imported STU5 as STU5.":
        r.fail("the import said %r" % line)
    with open(other, "rb") as f:
        if sessionfile(r, "STU5") != f.read():
            r.fail("the imported file differs from the uploaded one")
    loadsession(r, 77 + 18 * 4, "sonne22")
    r.waitfor("Activity|Anna|Schön", "text", 368, 128, 8, 14, "text", 66, 385, 4, 15,
              "text", 62, 415, 5, 15, timeout=10)
    r.icon(SYSTEM)
    r.click(60, 100)
    r.waitfor("|", "text", 368, 128, 8, 14, "text", 58, 385, 6, 15, timeout=10)

    r.step("a damaged import is refused and overwrites nothing")
    with open(other, "rb") as f:
        good = f.read()
    damaged = os.path.join(r.work, "STU1")
    with open(damaged, "wb") as f:
        f.write(good[:8] + bytes([good[8] ^ 0xFF]) + good[9:200])  # cut short
    before = [sessionfile(r, "STU%d" % n) for n in range(1, 23)]
    line = importfile(r, damaged)
    if "damaged" not in line:
        r.fail("the damaged import said %r" % line)
    if [sessionfile(r, "STU%d" % n) for n in range(1, 23)] != before:
        r.fail("a refused import changed the stored sessions")
    r.step("the same student's file again: offered to replace, never a copy")
    older = os.path.join(r.work, EXPORTNAME + " (1)")
    with open(older, "wb") as f:
        f.write(fresh)
    importfile(r, older, wait=False)
    q, line = answerquestion(r, "no")
    if q != ("%s (1) is the same student's session as STU1. STU1 looks newer (1 right answer"
             " in its history, the file 0)." % EXPORTNAME):
        r.fail("the page asked %r" % q)
    if line != "Nothing was imported: STU1 is kept as it was." or sessionfile(r, "STU1") != saved:
        r.fail("keeping STU1 said %r or changed it" % line)
    # A replacement the browser's storage refuses leaves STU1 as it was.
    r.page("window.keptsync = Module.FS.syncfs;"
           " Module.FS.syncfs = function (p, cb) { (cb || p)(new Error('quota')); }")
    importfile(r, older, wait=False)
    q, line = answerquestion(r, "yes")
    r.page("Module.FS.syncfs = keptsync")
    if "could not be stored" not in line or sessionfile(r, "STU1") != saved:
        r.fail("a refused replacement said %r or changed STU1" % line)
    importfile(r, older, wait=False)
    q, line = answerquestion(r, "yes")
    if line != "Imported %s (1) over STU1." % EXPORTNAME or sessionfile(r, "STU1") != fresh:
        r.fail("replacing STU1 said %r or left it as it was" % line)
    importfile(r, exported, wait=False)
    q, line = answerquestion(r, "yes")
    if "The file looks newer (1 right answer in its history, STU1 0)." not in q or \
            sessionfile(r, "STU1") != saved:
        r.fail("putting the newer file back asked %r" % q)
    importfile(r, exported, wait=False)
    q, line = answerquestion(r, "no")
    if "Both hold the same history." not in q:
        r.fail("the same file once more asked %r" % q)
    if sessionfile(r, "STU2") is not None:
        r.fail("a re-import added a session")
    named = os.path.join(r.work, "STU2-Berg-Tom-7b (1)")
    made = tool(r.desktop, "make", named, "Tom", "Berg", "7b", "tom")
    if made.returncode != 0:
        r.fail(made.stderr.strip())
    line = importfile(r, named)
    if line != "Imported STU2-Berg-Tom-7b (1) as STU2.":
        r.fail("importing a file under an export's name said %r" % line)
    with open(named, "rb") as f:
        tom = f.read()
    if sessionfile(r, "STU2") != tom:
        r.fail("the file imported under an export's name differs from the one uploaded")

    r.step("the imports outlive a reload")
    r.load()
    if sessionfile(r, "STU2") != tom or sessionfile(r, "STU5") != good:
        r.fail("the imported files are gone after a reload")

    r.step("the page scales the screen by whole steps, or to fit, with crisp pixels")
    r.b.call("Emulation.setDeviceMetricsOverride", width=1400, height=1100, deviceScaleFactor=1,
             mobile=False)
    r.load("")
    size = r.page("[canvas.width, canvas.height, canvas.style.width, canvas.style.height,"
                  " getComputedStyle(canvas).imageRendering].join()")
    if size != "640,480,1280px,960px,pixelated":
        r.fail("at 1400x1100 the canvas is %s" % size)
    r.b.call("Emulation.setDeviceMetricsOverride", width=600, height=500, deviceScaleFactor=1,
             mobile=False)
    r.b.waitfor("canvas.style.width == '600px' && canvas.style.height == '450px'",
                what="the screen to fit a 600x500 window")

    r.step("phones, tablets and zoom: the screen fills what there is, the buttons stay in view")
    # (CSS width, height, device pixel ratio, mobile, what it fills): a phone held upright,
    # a tablet, and a 1366x657 browser window at zoom 100 %, 125 %, 150 % and 200 % (zoom
    # makes the CSS pixels larger by its factor).
    cases = [(360, 640, 3, True, "width"), (768, 1024, 2, True, "width")] + \
        [(round(1366 / z), round(657 / z), z, False, "height") for z in (1, 1.25, 1.5, 2)]
    for w, h, dpr, mobile, fills in cases:
        r.b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr,
                 mobile=mobile)
        got = r.b.waitfor("(function(){var c=canvas.getBoundingClientRect(),"
                          "s=zd.screen.getBoundingClientRect(),"
                          "b=document.getElementById('bar').getBoundingClientRect();"
                          "return innerWidth === %d && devicePixelRatio === %s &&"
                          " [c.width, c.height, s.width, s.height, b.top, b.bottom,"
                          " c.bottom, innerHeight];})()" % (w, dpr),
                          what="the page at %dx%d x%s" % (w, h, dpr))
        time.sleep(0.2)
        cw, ch, sw, sh, bartop, barbottom, cbottom, ih = r.page(
            "(function(){var c=canvas.getBoundingClientRect(),"
            "s=zd.screen.getBoundingClientRect(),"
            "b=document.getElementById('bar').getBoundingClientRect();"
            "return [c.width, c.height, s.width, s.height, b.top, b.bottom, c.bottom,"
            " innerHeight];})()")
        where = "at %dx%d x%s the canvas is %.1fx%.1f in %.1fx%.1f" % (w, h, dpr, cw, ch, sw, sh)
        if abs(cw * 3 - ch * 4) > 4 or cw > sw + 0.5 or ch > sh + 0.5:
            r.fail(where + ": not 4:3 inside its room")
        if (fills == "width" and cw < sw - 1) or (fills == "height" and ch < sh - 1):
            r.fail(where + ": it does not fill the %s" % fills)
        if cw * dpr < 640:
            r.fail(where + ": smaller than 640 device pixels")
        if bartop < cbottom - 0.5 or barbottom > ih + 0.5:
            r.fail(where + ": the buttons (%.1f..%.1f) are not under it in view" % (bartop,
                                                                                   barbottom))
    r.b.call("Emulation.setDeviceMetricsOverride", width=360, height=640, deviceScaleFactor=3,
             mobile=True)
    r.load("?scale=1")
    r.b.call("Emulation.setDeviceMetricsOverride", width=360, height=640, deviceScaleFactor=3,
             mobile=True)
    time.sleep(0.5)
    # The phone shows 360 of the 640 pixels; scrolled fully right, the screen's edge is in view.
    reach = r.page("(function(){scrollTo(1000, 0); var v=visualViewport,"
                   " c=canvas.getBoundingClientRect();"
                   " var r=[Math.round(c.width), Math.round(v.pageLeft + v.width),"
                   " Math.round(c.right + scrollX)].join(); scrollTo(0, 0); return r;})()")
    if reach != "640,640,640":
        r.fail("with ?scale=1 on a phone the screen's right edge cannot be scrolled to: %s" % reach)
    r.b.call("Emulation.setDeviceMetricsOverride", width=640, height=480, deviceScaleFactor=1,
             mobile=False)
    r.load()

    r.step("a second tab waits for the first")
    first = r.b.session
    second = r.b.openpage(r.server.url + "index.html?scale=1")
    r.b.use(second)
    r.b.waitfor("document.getElementById('note').textContent.indexOf('already open') >= 0",
                what="the second tab to say the trainer is open elsewhere")
    time.sleep(0.5)
    if r.page("zd.running"):
        r.fail("a second tab started the trainer")
    if r.page("Array.from(zd.context.getImageData(300, 50, 1, 1).data).join()") != "0,0,0,255":
        r.fail("the waiting tab shows the start screen")
    if not r.page("document.getElementById('import').disabled &&"
                  " document.getElementById('export').disabled"):
        r.fail("the waiting tab offers to import or export")
    r.b.use(first)

    r.step("quit shows that the tab can be closed")
    r.icon(SYSTEM)
    r.click(60, 157)
    r.b.waitfor("getComputedStyle(document.getElementById('closed')).display == 'flex'",
                what="the closing line")
    said = r.page("Array.from(document.getElementById('closed').children)"
                  ".map(function (e) { return e.textContent; }).join('|')")
    if said != "You can close this tab|Reloading the page starts the trainer again.":
        r.fail("the closing lines read %r" % said)
    if r.page("['export', 'import', 'keys'].filter(function (id) {"
              " return !document.getElementById(id).disabled; }).join()") != "":
        r.fail("buttons under the screen stay enabled after quitting")
    r.b.use(second)
    r.b.waitfor("zd.running && zd.frames > 0", what="the second tab to start after the first quit")
    r.b.use(first)


CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


@contextlib.contextmanager
def fresh(site, query="", headers=None, outer=None, before=None):
    """A new browser on a server of `site` (with `headers`); at `outer`, a page of another
    site that frames the trainer; `before(browser)` is called before the page is opened.
    Gives the browser; it and its servers are closed afterwards."""
    server = browser.Server(site, headers)
    frame = None
    b = browser.Browser(width=800, height=700)
    try:
        # Every content security policy violation the page meets is kept.
        b.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.violations = []; document.addEventListener('securitypolicyviolation',"
            " function (e) { violations.push(e.violatedDirective + ' ' + e.blockedURI); });"))
        if before:
            before(b)
        if outer:
            os.makedirs(outer, exist_ok=True)
            with open(os.path.join(outer, "frame.html"), "w") as f:
                f.write("<!DOCTYPE html><title>A class page</title><p>Our German lesson</p>"
                        "<iframe src='%sindex.html%s' width='700' height='560'></iframe>"
                        % (server.url, query))
            frame = browser.Server(outer)
            # localhost is another site than 127.0.0.1, though both are this machine.
            b.navigate(frame.url.replace("127.0.0.1", "localhost") + "frame.html")
        else:
            b.navigate(server.url + "index.html" + query)
        yield b
    finally:
        b.close()
        server.stop()
        if frame:
            frame.stop()


def closedlines(b):
    return b.waitfor("document.getElementById('closed').classList.contains('open') &&"
                     " Array.from(document.getElementById('closed').children)"
                     ".map(function (e) { return e.textContent; }).join('|')",
                     timeout=20, what="the message over the screen")


def startscreen(r):
    r.step("the page paints the start screen before the program runs, the program's own pixels")
    german = ("speechSynthesis.getVoices = function () {"
              " return [{ lang: 'de-DE', name: 'Anna' }]; };")
    for voice in ("", german):
        with fresh(r.site, "?scale=1", before=lambda b: b.call(
                "Page.addScriptToEvaluateOnNewDocument", source=browser.SHOWN + voice)) as b:
            b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20,
                      what="the trainer to start")
            time.sleep(0.3)
            what = "with a German voice" if voice else "without a voice"
            early = b.evaluate("zdshown[0][0] < performance.getEntriesByName('zendrill main')"
                               "[0].startTime")
            if not early or b.evaluate("zdshown.length") != 2:
                r.fail("%s, the pictures came at %s, the program's main at %s" % (
                    what, b.evaluate("zdshown.map(function (s) { return s[0]; }).join()"),
                    b.evaluate("performance.getEntriesByName('zendrill main')[0].startTime")))
            if not browser.sameshown(b, 0, 1):
                r.fail("%s, the start screen painted first differs from the program's" % what)

    r.step("a click on the start screen before the program runs reaches the program")

    def holdnouns(b):
        b.call("Fetch.enable", patterns=[{"urlPattern": "*noun.key*"}])
    kept = r.b
    with fresh(r.site, "?scale=1", before=holdnouns) as b:
        try:
            paused = b.waitevent("Fetch.requestPaused", timeout=20)["params"]
            b.waitfor("window.zd && performance.getEntriesByName('zendrill start screen')"
                      ".length", what="the start screen")
            if b.evaluate("zd.running"):
                r.fail("the program runs without its noun data")
            b.click(32, 32)  # SYSTEM
            time.sleep(0.2)
            b.call("Fetch.continueRequest", requestId=paused["requestId"])
            b.waitfor("zd.running && zd.frames > 0", timeout=20, what="the trainer to start")
            r.b = b
            r.waitfor("Load a session|Start a new session|QUIT", "text", 9, 73, 20, 0,
                      "text", 9, 111, 20, 0, "text", 9, 149, 4, 0)
        finally:
            r.b = kept


def strict(r):
    r.step("a strict server: the page runs under %s" % CSP)
    with fresh(r.site, headers={"Content-Security-Policy": CSP}) as b:
        b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20,
                  what="the trainer to start under the policy")
        if b.evaluate("violations.join(', ')"):
            r.fail("the page breaks the policy: %s" % b.evaluate("violations.join(', ')"))

    r.step("a missing or wrong noun.key is said big, over the screen")
    site = os.path.join(r.work, "site")
    shutil.copytree(r.site, site)
    os.remove(os.path.join(site, "noun.key"))
    with fresh(site) as b:
        said = closedlines(b)
        if not said.startswith("noun.key could not be loaded (404"):
            r.fail("without noun.key the page says %r" % said)
    with open(os.path.join(site, "noun.key"), "wb") as f:
        f.write(bytes(40))
    with fresh(site) as b:
        said = closedlines(b)
        if "noun.key" not in said.split("|")[0] or "The trainer could not start" not in said:
            r.fail("with a wrong noun.key the page says %r" % said)

    r.step("a missing start.js is said big, over the screen, though it failed before page.js ran")
    shutil.copy(os.path.join(r.site, "noun.key"), os.path.join(site, "noun.key"))
    os.remove(os.path.join(site, "start.js"))
    with fresh(site) as b:
        said = closedlines(b)
        if not said.startswith("start.js could not be loaded.|The trainer could not start"):
            r.fail("without start.js the page says %r" % said)

    r.step("framed by another site: the buttons in the frame, and a word on the sessions")
    with fresh(r.site, outer=os.path.join(r.work, "outer")) as b:
        # The frame of another site runs in a process of its own: its own protocol session.
        b.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=False,
               flatten=True)
        while True:
            target = b.waitevent("Target.attachedToTarget", timeout=20)["params"]
            if target["targetInfo"]["type"] == "iframe":
                break
        b.use(target["sessionId"])
        b.call("Runtime.enable")
        b.waitfor("window.zd && zd.running && zd.frames > 0", timeout=20,
                  what="the trainer to start in the frame")
        note = b.evaluate("document.getElementById('note').textContent")
        if not note.startswith("In another site's page the browser keeps these sessions apart"
                               " from those at 127.0.0.1:"):
            r.fail("framed, the page says %r" % note)
        inview = b.evaluate("(function(){var r=document.getElementById('export')"
                            ".getBoundingClientRect(); return r.bottom <= innerHeight &&"
                            " r.top >= 0 && r.width > 0;})()")
        if not inview:
            r.fail("framed, the Export button is outside the frame")


def main():
    if len(sys.argv) != 3:
        print("usage: run.py SITE DESKTOPBUILD", file=sys.stderr)
        return 2
    site, desktop = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if browser.chromiumpath() is None:
        print("skipped: chromium is not installed")
        return 1 if os.environ.get("CI") == "true" else 77
    r = Run(site, desktop)
    faildir = os.path.join(os.path.dirname(site), "build-web-failed")
    shutil.rmtree(faildir, ignore_errors=True)
    try:
        play(r)
        startscreen(r)
        strict(r)
    except (Failed, TimeoutError, RuntimeError) as e:
        print("FAILED at %s" % e, file=sys.stderr)
        for line in browser.consolelines(r.b)[-20:]:
            print("  page: " + line, file=sys.stderr)
        shutil.copytree(r.shots, faildir)
        print("screenshots of the failed run: %s" % faildir, file=sys.stderr)
        return 1
    finally:
        r.close()
        shutil.rmtree(r.work, ignore_errors=True)
    print("web tests passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
