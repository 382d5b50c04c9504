#!/usr/bin/env python3
"""Window measurements of the trainer and of the bare SDL2 window, run under an X server (Xvfb).

Every presented frame is timestamped by the preloaded shim bench/presentstamp.c (CLOCK_MONOTONIC
after SDL_RenderPresent returns); CPU time is read from /proc/PID/task/*/schedstat (nanoseconds),
resident memory from /proc/PID/status; keys are injected with the XTest extension straight from
here, the time taken just before the key goes out, so no helper process start is measured.

  probe.py window BUILD OUT.json    start-up, memory, idle, keys and changes at scale 1
  probe.py scaled BUILD OUT.json    keys and changes at scales 2 and 3 (needs a 2600x1500 screen)
  probe.py storm BUILD              a 60 s storm of window resizes: CPU and memory after it
  probe.py write A.json B.json BUILD OUTPUT.md   both parts (and the pie's benchmark) as the
                                  report in OUTPUT.md
  probe.py idle BUILD               the trainer's idle CPU share and resident memory
  probe.py speech BUILD             the speech rows alone: start-up and memory with speech on
                                    against off (a sound device from SDL's disk driver)
  probe.py changes BUILD [ROUNDS]   CPU per full-screen change at scale 1 alone: ROUNDS (default
                                  3) rounds of 30 changes of each program, change for change in
                                  turn, the help page opened and closed apart, medians per round

TRAINER=<path> measures another build of the trainer against the same bare window.
"""
import atexit
import ctypes
import glob
import json
import math
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

STARTS = 5           # start-ups of each program for the start-up figures
SPEECH_STARTS = 20   # start-ups with speech on and with it off: the two differ by little
IDLE_SECONDS = 10    # each idle CPU sample
KEYS = 20            # injected keys of each program
CHANGES = 20         # full-screen changes of each program
KEY_TIMEOUT = 2.0    # a key whose frame has not come by then is a failure


# Every program started, so that none outlives a measurement that gave up half-way.
started = []


@atexit.register
def kill_started():
    for prog in started:
        if prog.proc.poll() is None:
            prog.proc.kill()
            prog.proc.wait()


def now():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def fail(message):
    print("probe: " + message, file=sys.stderr)
    sys.exit(1)


class XTest:
    """Key presses sent through the XTest extension, as a physical keyboard's would arrive."""

    def __init__(self):
        try:
            self.x = ctypes.CDLL("libX11.so.6")
            self.xtst = ctypes.CDLL("libXtst.so.6")
        except OSError as e:
            fail("needs libX11 and libXtst (%s)" % e)
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            fail("cannot open the X display %r" % os.environ.get("DISPLAY"))

    def key(self, name):
        """Presses and releases one key; returns the time just before the press went out."""
        code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(name.encode()))
        t = now()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XFlush(self.display)
        return t


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True,
                          capture_output=True, text=True).stdout


class Program:
    """One run of a program with its frames timestamped."""

    def __init__(self, argv, title, shim, cwd, extra_env=None):
        self.title = title
        fd, self.stamps = tempfile.mkstemp(prefix="frames-")
        os.close(fd)
        env = dict(os.environ, LD_PRELOAD=shim, PRESENT_STAMPS=self.stamps, **(extra_env or {}))
        self.log = tempfile.TemporaryFile()
        self.t0 = now()
        self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=self.log, stderr=self.log)
        started.append(self)
        self.win = None
        self.scale = 1

    def frames(self):
        with open(self.stamps) as f:
            return [int(line) for line in f if line.endswith("\n")]

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def wait_frames(self, count, timeout):
        deadline = time.monotonic() + timeout
        while True:
            frames = self.frames()
            if len(frames) >= count:
                return frames
            if self.proc.poll() is not None:
                fail("%s ended (code %s): %s" % (self.title, self.proc.returncode, self.output()))
            if time.monotonic() > deadline:
                return None
            time.sleep(0.0002)

    def settle(self, quiet=0.3, timeout=10.0):
        """Waits until no frame has come for `quiet` seconds; returns the frames so far."""
        deadline = time.monotonic() + timeout
        last = len(self.frames())
        since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.02)
            n = len(self.frames())
            if n != last:
                last, since = n, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        return self.frames()

    def window(self):
        if self.win is None:
            out = xdotool("search", "--sync", "--name", "^%s$" % self.title).split()
            self.win = out[0]
        return self.win

    def threads(self):
        return glob.glob("/proc/%d/task/*/schedstat" % self.proc.pid)

    def cpu(self):
        """CPU nanoseconds and times scheduled in of each live thread, by thread id."""
        taken = {}
        for path in self.threads():
            try:
                with open(path) as f:
                    fields = f.read().split()
                taken[path] = (int(fields[0]), int(fields[2]))
            except OSError:
                pass  # a thread that has just ended
        return taken

    def cpu_since(self, before):
        """CPU nanoseconds and times scheduled in since `before` (a cpu() taken earlier), summed
        over the threads: a thread that ended meanwhile (the sound device's, closed after a
        quiet spell) takes its time with it, so only what the live ones added is counted,
        never less than nothing."""
        ns = switches = 0
        for tid, (n1, s1) in self.cpu().items():
            n0, s0 = before.get(tid, (0, 0))
            ns += n1 - n0
            switches += s1 - s0
        return ns, switches

    def idle(self, seconds=IDLE_SECONDS):
        """Share of one core (percent), wake-ups per second and frames over `seconds` of no
        input."""
        return idle_together([self], seconds)[0]

    def rss_mib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return float("nan")

    def click(self, x, y):
        xdotool("mousemove", "--window", self.window(), x * self.scale, y * self.scale)
        self.settle(0.15)
        xdotool("click", 1)
        self.settle(0.3)

    def type(self, text, keys):
        for ch in text:
            keys.key(ch)
            time.sleep(0.03)
        keys.key("Return")
        self.settle(0.3)

    def pixel(self, x, y):
        """The colour of window pixel (x, y) as RRGGBB."""
        x, y = x * self.scale, y * self.scale
        out = subprocess.run(["import", "-window", self.window(), "-crop", "1x1+%d+%d" % (x, y),
                              "-depth", "8", "txt:-"], check=True, capture_output=True,
                             text=True).stdout
        found = re.search(r"\s#([0-9A-Fa-f]{6})\b", out)
        return found.group(1).upper() if found else "?"

    def stop(self):
        """Asks the program to quit as the window manager would; a second request saves at the
        save prompt. Whatever still runs after that is killed."""
        for _ in range(2):
            if self.proc.poll() is not None:
                break
            self.proc.terminate()
            try:
                self.proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                pass
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        # Its own window only: another program of the same title may still be open.
        while subprocess.run(
                ["xdotool", "search", "--all", "--pid", str(self.proc.pid), "--name",
                 "^%s$" % self.title],
                capture_output=True).returncode == 0:
            time.sleep(0.05)
        os.unlink(self.stamps)


def idle_together(progs, seconds=IDLE_SECONDS):
    """idle() of several programs over the same `seconds`."""
    before = [(p.cpu(), len(p.frames())) for p in progs]
    t0 = now()
    time.sleep(seconds)
    wall = now() - t0
    result = []
    for p, (taken, frames0) in zip(progs, before):
        ns, switches = p.cpu_since(taken)
        result.append((100.0 * ns / wall, switches / (wall / 1e9), len(p.frames()) - frames0))
    return result


def measure_keys(progs, keys, names):
    """Delay from each injected key to the first frame after it, in milliseconds, for each of
    the programs, whose windows take the keys in turn so that they share the machine's moods."""
    delays = [[] for _ in progs]
    for i in range(KEYS):
        for prog, d in zip(progs, delays):
            xdotool("windowfocus", "--sync", prog.window())
            for p in progs:
                p.settle(0.1)
            before = len(prog.frames())
            t = keys.key(names[i % len(names)])
            frames = prog.wait_frames(before + 1, KEY_TIMEOUT)
            if frames is None:
                fail("%s showed no frame within %.0f s of key %d" % (prog.title, KEY_TIMEOUT,
                                                                    i + 1))
            d.append((frames[before] - t) / 1e6)
    return delays


def start(argv, title, shim, cwd, extra_env=None):
    """Starts a program; returns it with the exec-to-first-frame and exec-to-settled times (ms)."""
    prog = Program(argv, title, shim, cwd, extra_env)
    frames = prog.wait_frames(1, 20)
    if frames is None:
        fail("%s presented no frame within 20 s: %s" % (title, prog.output()))
    settled = prog.settle(0.5)
    return prog, (frames[0] - prog.t0) / 1e6, (settled[-1] - prog.t0) / 1e6


def side_by_side(zendrill, bare, shim, barecwd, cwd):
    """The bare window and the trainer started side by side at scale 1, the pointer resting
    over the trainer, both settled; returns (bare, trainer)."""
    base, _, _ = start([bare], "zendrill-bare", shim, barecwd)
    prog, _, _ = start([zendrill], "Zendrill", shim, cwd)
    xdotool("windowmove", "--sync", base.window(), 0, 0)
    xdotool("windowmove", "--sync", prog.window(), 650, 0)
    xdotool("mousemove", "--window", prog.window(), 420, 440)
    for p in (base, prog):
        p.settle(0.5)
    return base, prog


def to_drill(prog, keys):
    """From the start screen to a fill-in-the-blank drill waiting for its first answer: a new
    session (names, password twice), German to English translation, fill in the blank, START."""
    xdotool("windowfocus", "--sync", prog.window())
    prog.click(30, 30)        # SYSTEM
    prog.click(84, 119)       # Start a new session
    for answer in ("anna", "bach", "5a", "geheim", "geheim"):
        prog.type(answer, keys)
    prog.click(94, 30)        # TOPIC
    prog.click(208, 100)      # German to English noun translation
    prog.click(222, 30)       # LEVEL
    prog.click(268, 119)      # Fill in the blank
    prog.click(606, 30)       # START
    xdotool("mousemove", "--window", prog.window(), 420 * prog.scale, 440 * prog.scale)
    prog.settle(0.5)
    # The RIGHT-O-METER's blue panel is on the screen only during a drill.
    if prog.pixel(520, 300) != "0000AA":
        shot = os.path.abspath("probe-failure.png")
        subprocess.run(["import", "-window", prog.window(), shot], check=False)
        fail("the trainer did not reach a drill (no RIGHT-O-METER panel); its window: " + shot)


# A sound device for the speech figures: SDL's disk driver takes samples at a sound card's pace.
AUDIO_ENV = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.devnull}


def speech_folder(work, name, on):
    """An empty working folder whose preferences file has speech switched on or off."""
    cwd = os.path.join(work, name)
    os.makedirs(cwd, exist_ok=True)
    with open(os.path.join(cwd, "zendrill.cfg"), "w") as f:
        f.write("review=0\nspeech=%d\n" % (1 if on else 0))
    return cwd


def measure_speech(zendrill, shim, work, keys):
    """Start-up, memory and idle CPU with speech on against speech off, both with a sound
    device; then the trainer idle again after it has spoken a word."""
    s = {"on": {"first": [], "rss": []}, "off": {"first": [], "rss": []}}
    for i in range(SPEECH_STARTS):
        for name in ("off", "on") if i % 2 == 0 else ("on", "off"):
            cwd = speech_folder(work, "speech-%s-%d" % (name, i), name == "on")
            prog, first, _ = start([zendrill], "Zendrill", shim, cwd, AUDIO_ENV)
            time.sleep(0.5)
            s[name]["first"].append(first)
            s[name]["rss"].append(prog.rss_mib())
            prog.stop()
    off, _, _ = start([zendrill], "Zendrill", shim, speech_folder(work, "idle-off", False),
                      AUDIO_ENV)
    on, _, _ = start([zendrill], "Zendrill", shim, speech_folder(work, "idle-on", True),
                     AUDIO_ENV)
    for p in (off, on):
        p.settle(0.5)
    s["off"]["idle"], s["on"]["idle"] = idle_together([off, on])
    on.stop()
    off.stop()

    # One word spoken in a drill, then quiet: the device closes again after a few seconds.
    prog, _, _ = start([zendrill], "Zendrill", shim, speech_folder(work, "spoken", True),
                       AUDIO_ENV)
    to_drill(prog, keys)
    prog.type("x", keys)      # a wrong answer: the right one is spoken
    time.sleep(8)
    s["spoken"] = {"idle": prog.idle(), "rss": prog.rss_mib()}
    prog.stop()
    return s


def p95(values):
    s = sorted(values)
    return s[max(0, math.ceil(0.95 * len(s)) - 1)]


def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    sdl = subprocess.run(["pkg-config", "--modversion", "sdl2"], capture_output=True,
                         text=True).stdout.strip() or "?"
    return "%s, %d cores; Linux %s; SDL %s" % (cpu, os.cpu_count(), platform.release(), sdl)


def paths(build):
    build = os.path.abspath(build)
    zendrill = os.path.abspath(os.environ["TRAINER"]) if os.environ.get("TRAINER") else \
        os.path.join(build, "zendrill")
    bare = os.path.join(build, "zendrill_bare")
    shim = os.path.join(build, "zendrill_presentstamp.so")
    for p in (zendrill, bare, shim):
        if not os.path.exists(p):
            fail("%s is missing: build the targets zendrill zendrill_bare zendrill_presentstamp"
                 % p)
    return zendrill, bare, shim


def idle_only(build):
    zendrill, _, shim = paths(build)
    work = tempfile.mkdtemp(prefix="zendrill-idle-")
    try:
        prog, first, _ = start([zendrill], "Zendrill", shim, work)
        rss = prog.rss_mib()
        share, wakeups, drawn = prog.idle()
        prog.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("first frame      %.1f ms after exec" % first)
    print("resident memory  %.1f MiB after start-up" % rss)
    print("idle CPU         %.3f%% of one core over %d s (%.1f wake-ups/s, %d frames)"
          % (share, IDLE_SECONDS, wakeups, drawn))
    return 0 if share < 0.1 and rss < 20 else 1


def one_change(prog, keys, name):
    """One key that redraws the whole screen (or most of it): the delay from the key to the last
    frame before the window goes quiet (the complete picture), the frames it took, and the
    program's CPU time for it, from just before the key until the picture is complete."""
    prog.settle(0.15)
    before = len(prog.frames())
    taken = prog.cpu()
    t = keys.key(name)
    if prog.wait_frames(before + 1, KEY_TIMEOUT) is None:
        fail("%s showed no frame within %.0f s of a change" % (prog.title, KEY_TIMEOUT))
    after = prog.settle(0.15)
    ns, _ = prog.cpu_since(taken)
    return (after[-1] - t) / 1e6, len(after) - before, ns / 1e6


def measure_changes(prog, keys, names, count=CHANGES):
    """`count` changes (one_change), the keys of `names` in turn."""
    delays, frames, cpu = [], [], []
    xdotool("windowfocus", "--sync", prog.window())
    for i in range(count):
        d, f, c = one_change(prog, keys, names[i % len(names)])
        delays.append(d)
        frames.append(f)
        cpu.append(c)
    return {"delays": delays, "frames": frames, "cpu": cpu}


def changes_together(base, prog, keys, count=CHANGES):
    """measure_changes of the bare window (any key) and of the trainer (the help page opened and
    closed), change for change in turn, so that both see the same moods of a shared machine."""
    results = [{"delays": [], "frames": [], "cpu": []} for _ in range(2)]
    for i in range(count):
        for p, name, r in ((base, "a", results[0]), (prog, ["F9", "Escape"][i % 2], results[1])):
            xdotool("windowfocus", "--sync", p.window())
            d, f, c = one_change(p, keys, name)
            r["delays"].append(d)
            r["frames"].append(f)
            r["cpu"].append(c)
    return results


def changes_only(build, rounds):
    """The full-screen change of the window part alone, repeated, so that a change to the drawing
    or the presenting can be weighed within minutes. The windows stand side by side as there."""
    zendrill, bare, shim = paths(build)
    keys = XTest()
    work = tempfile.mkdtemp(prefix="zendrill-changes-")
    try:
        base, prog = side_by_side(zendrill, bare, shim, work, work)
        print("round  bare   help+menu  ratio   help   menu   (CPU ms per change, medians)")
        ratios = []
        for i in range(rounds):
            bare, trainer = changes_together(base, prog, keys, 30)
            cpu = trainer["cpu"]
            b, z = statistics.median(bare["cpu"]), statistics.median(cpu)
            ratios.append(z / b)
            print("%5d  %.3f  %.3f      %.2f    %.3f  %.3f" % (
                i + 1, b, z, z / b, statistics.median(cpu[0::2]), statistics.median(cpu[1::2])))
        print("ratio: median %.2f, %.2f to %.2f" % (statistics.median(ratios), min(ratios),
                                                   max(ratios)))
        prog.stop()
        base.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


def startup(r, argvs, shim, work):
    """Start-up figures, the programs started in turn so that both see the same machine."""
    for name in argvs:
        r[name].update(first=[], settled=[], rss=[], startframes=[])
    for i in range(STARTS):
        for name, (argv, title) in argvs.items():
            cwd = os.path.join(work, "start%d" % i)
            os.makedirs(cwd, exist_ok=True)
            prog = Program(argv, title, shim, cwd)
            frames = prog.wait_frames(1, 20)
            if frames is None:
                fail("%s presented no frame within 20 s: %s" % (title, prog.output()))
            settled = prog.settle(0.5)
            time.sleep(0.5)
            r[name]["first"].append((frames[0] - prog.t0) / 1e6)
            r[name]["settled"].append((settled[-1] - prog.t0) / 1e6)
            r[name]["startframes"].append(len(settled))
            r[name]["rss"].append(prog.rss_mib())
            prog.stop()


def speech_only(build):
    """The speech rows alone: start-up, memory and idle CPU with speech on against off."""
    zendrill, _, shim = paths(build)
    work = tempfile.mkdtemp(prefix="zendrill-speech-")
    try:
        sp = measure_speech(zendrill, shim, work, XTest())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for name in ("on", "off"):
        print("speech %-3s first frame %.1f ms, resident memory %.1f MiB (medians of %d)"
              % (name, statistics.median(sp[name]["first"]), statistics.median(sp[name]["rss"]),
                 len(sp[name]["first"])))
    print("speech on, after a spoken word: %.1f MiB" % sp["spoken"]["rss"])
    return 0


def window_part(build, out):
    """Everything at scale 1, the two windows side by side on a 1300x800 screen."""
    zendrill, bare, shim = paths(build)
    keys = XTest()
    work = tempfile.mkdtemp(prefix="zendrill-report-")
    r = {"zendrill": {}, "bare": {}, "machine": machine()}
    try:
        startup(r, {"bare": ([bare], "zendrill-bare"), "zendrill": ([zendrill], "Zendrill")},
                shim, work)
        cwd = os.path.join(work, "session")
        os.makedirs(cwd)
        base, prog = side_by_side(zendrill, bare, shim, work, cwd)
        r["bare"]["idle"], r["zendrill"]["idle"] = idle_together([base, prog])
        # Full-screen changes: the start screen's help page opened (F9) and closed (Esc); the
        # bare window converts and presents its whole picture for every key.
        r["bare"]["changes"], r["zendrill"]["changes"] = changes_together(base, prog, keys)
        to_drill(prog, keys)
        r["zendrill"]["drillidle"] = prog.idle()
        r["bare"]["keys"], r["zendrill"]["keys"] = measure_keys([base, prog], keys,
                                                                ["a", "BackSpace"])
        prog.stop()
        base.stop()
        r["speech"] = measure_speech(zendrill, shim, work, keys)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(out, "w") as f:
        json.dump(r, f)
    return 0


def speech_rows(sp, med, ratio, met):
    """The rows comparing the trainer with speech on and idle against speech off."""
    on, off = sp["on"], sp["off"]
    rows = []
    f_on, f_off = med(on["first"]), med(off["first"])
    rows.append(("Speech on against off: first frame after exec (ms, median of %d)"
                 % len(on["first"]), "%.1f" % f_on, "%.1f (off)" % f_off, ratio(f_on, f_off),
                 "<= 1.05x", met(f_on <= 1.05 * f_off)))
    m_on, m_off = med(on["rss"]), med(off["rss"])
    rows.append(("Speech on against off: resident memory after start-up (MiB, median)",
                 "%.1f" % m_on, "%.1f (off)" % m_off, ratio(m_on, m_off), "<= 1.05x",
                 met(m_on <= 1.05 * m_off)))
    (c_on, w_on, _), (c_off, w_off, _) = on["idle"], off["idle"]
    rows.append(("Speech on against off: CPU idle on the start screen (%% of one core over %d s;"
                 " wake-ups/s)" % IDLE_SECONDS, "%.3f; %.1f" % (c_on, w_on),
                 "%.3f; %.1f (off)" % (c_off, w_off), ratio(c_on, c_off), "<= 1.05x",
                 met(c_on <= 1.05 * c_off or c_on - c_off < 0.005)))
    c_sp, w_sp, _ = sp["spoken"]["idle"]
    rows.append(("After a spoken word, quiet again: CPU (% of one core; wake-ups/s) and"
                 " resident memory (MiB)", "%.3f; %.1f; %.1f MiB" % (c_sp, w_sp,
                                                                    sp["spoken"]["rss"]),
                 "-", "-", "< 0.1%", met(c_sp < 0.1)))
    return rows


def scaled_part(build, out):
    """Changes and typed keys at scales 3 and 2, one window at a time on a 2600x1500 screen
    (the trainer opens at scale 3 there, and is made 1280x960 for scale 2)."""
    zendrill, bare, shim = paths(build)
    keys = XTest()
    work = tempfile.mkdtemp(prefix="zendrill-scaled-")
    r = {}
    try:
        for scale in (3, 2):
            b, _, _ = start([bare, str(scale)], "zendrill-bare", shim, work)
            xdotool("windowmove", "--sync", b.window(), 0, 0)
            b.settle(0.3)
            bchanges = measure_changes(b, keys, ["a"])
            b.stop()
            cwd = os.path.join(work, "scale%d" % scale)
            os.makedirs(cwd)
            prog, _, _ = start([zendrill], "Zendrill", shim, cwd)
            xdotool("windowmove", "--sync", prog.window(), 0, 0)
            xdotool("windowsize", "--sync", prog.window(), 640 * scale, 480 * scale)
            prog.scale = scale
            xdotool("mousemove", "--window", prog.window(), 420 * scale, 440 * scale)
            prog.settle(0.5)
            changes = measure_changes(prog, keys, ["F9", "Escape"])
            to_drill(prog, keys)
            typed = measure_changes(prog, keys, ["a", "BackSpace"], KEYS)
            prog.stop()
            r[str(scale)] = {"bare": bchanges, "changes": changes, "typed": typed}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(out, "w") as f:
        json.dump(r, f)
    return 0


class Resizer:
    """Window resizes sent straight to the X server as fast as it takes them (XResizeWindow),
    as a window manager gone wild would."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint,
                                         ctypes.c_uint]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)

    def storm(self, window, seconds, rate=4000):
        """`rate` resizes a second for `seconds` (the storm first seen: 240,000 in 60 s)."""
        n = 0
        t0 = time.monotonic()
        end = t0 + seconds
        while time.monotonic() < end:
            for _ in range(40):
                self.x.XResizeWindow(self.display, window, 640 + n % 400, 480 + (n * 7) % 300)
                n += 1
            self.x.XSync(self.display, 0)
            ahead = t0 + n / rate - time.monotonic()
            if ahead > 0:
                time.sleep(ahead)
        # Back to the size it had, so that its memory can be compared with before.
        self.x.XResizeWindow(self.display, window, 640, 480)
        self.x.XSync(self.display, 0)
        return n + 1


def storm(build, seconds=60):
    """Resize storm: the trainer's memory before, the resizes sent, how long after the storm
    until it idles (under 1% of a core over 0.5 s), its idle share and memory then, and whether
    a SIGTERM still ends it."""
    zendrill, _, shim = paths(build)
    work = tempfile.mkdtemp(prefix="zendrill-storm-")
    try:
        prog, _, _ = start([zendrill], "Zendrill", shim, work)
        prog.settle(0.5)
        rss0 = prog.rss_mib()
        frames0 = len(prog.frames())
        sent = Resizer().storm(int(prog.window()), seconds, int(os.environ.get("STORM_RATE", "4000")))
        end = time.monotonic()
        idle_after = None
        while time.monotonic() - end < 60:
            share, _, _ = prog.idle(0.5)
            if share < 1.0:
                idle_after = time.monotonic() - end
                break
        share, wakeups, _ = prog.idle(5)
        rss1 = prog.rss_mib()
        frames = len(prog.frames()) - frames0
        t = time.monotonic()
        prog.proc.terminate()
        try:
            prog.proc.wait(timeout=10)
            ended = "%.2f s" % (time.monotonic() - t)
        except subprocess.TimeoutExpired:
            ended = "not within 10 s"
        prog.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("resizes sent           %d in %d s (%d/s); frames presented meanwhile and after: %d"
          % (sent, seconds, sent / seconds, frames))
    print("idle again             %s after the storm ended" %
          ("%.1f s" % idle_after if idle_after is not None else "not within 60 s"))
    print("idle CPU then          %.3f%% of one core over 5 s (%.1f wake-ups/s)" % (share, wakeups))
    print("resident memory        %.1f MiB before, %.1f MiB after (%+.1f MiB)" % (rss0, rss1,
                                                                              rss1 - rss0))
    print("SIGTERM afterwards     ended in %s" % ended)
    return 0 if idle_after is not None and idle_after <= 5 and abs(rss1 - rss0) <= 2 else 1


def pie_micros(build):
    """The progress meter's pie from the benchmark program, in microseconds, by angle."""
    bench = os.path.join(os.path.abspath(build), "zendrill_bench")
    if not os.path.exists(bench):
        return {}
    out = subprocess.run([bench, "--benchmark_filter=BM_sector_meter",
                          "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out).get("benchmarks", []):
        if b.get("aggregate_name") == "median":
            result[b["run_name"].split("/")[-1]] = b["real_time"]
    return result


def markdown(r, sc, pie, out):
    z, b = r["zendrill"], r["bare"]
    med = statistics.median

    def ratio(a, c):
        return "%.2f" % (a / c) if c > 0 else "-"

    def met(ok):
        return "yes" if ok else "**no**"

    rows = []
    zf, bf = med(z["first"]), med(b["first"])
    rows.append(("First presented frame after exec (ms, median of %d)" % STARTS,
                 "%.1f" % zf, "%.1f" % bf, ratio(zf, bf), "< 60 ms, <= 1.3x",
                 met(zf < 60 and zf <= 1.3 * bf)))
    zs = med(z["settled"])
    rows.append(("Exec to the complete start screen, its last frame (ms, median), against the "
                 "bare window's first frame", "%.1f" % zs, "%.1f" % bf, ratio(zs, bf),
                 "<= 1.15x", met(zs <= 1.15 * bf)))
    rows.append(("Frames presented during start-up (median)", "%g" % med(z["startframes"]),
                 "%g" % med(b["startframes"]), "-", "1", met(med(z["startframes"]) == 1)))
    zr, br = med(z["rss"]), med(b["rss"])
    rows.append(("Resident memory after start-up (MiB, median)", "%.1f" % zr, "%.1f" % br,
                 ratio(zr, br), "< 20 MiB", met(zr < 20)))
    for key, label in (("idle", "CPU idle on the start screen"),
                       ("drillidle", "CPU while a drill waits for an answer")):
        share, wakeups, drawn = z[key]
        bshare, bwakeups, _ = b["idle"]
        rows.append(("%s (%% of one core over %d s; wake-ups/s)" % (label, IDLE_SECONDS),
                     "%.3f; %.1f" % (share, wakeups), "%.3f; %.1f" % (bshare, bwakeups),
                     ratio(share, bshare), "< 0.1%", met(share < 0.1)))
    for label, f in (("median", med), ("95th percentile", p95)):
        zk, bk = f(z["keys"]), f(b["keys"])
        rows.append(("Typed key to the frame showing it, %s of %d (ms)" % (label, KEYS),
                     "%.2f" % zk, "%.2f" % bk, ratio(zk, bk), "<= 1.3x", met(zk <= 1.3 * bk)))
    zc, bc = z["changes"], b["changes"]
    zd, bd = med(zc["delays"]), med(bc["delays"])
    rows.append(("Key to the complete full-screen change at scale 1, median of %d (ms)" % CHANGES,
                 "%.2f" % zd, "%.2f" % bd, ratio(zd, bd), "<= 2x, <= 4 ms",
                 met(zd <= 2 * bd and zd <= 4)))
    rows.append(("Frames per full-screen change (median; most)",
                 "%g; %d" % (med(zc["frames"]), max(zc["frames"])),
                 "%g; %d" % (med(bc["frames"]), max(bc["frames"])), "-", "1",
                 met(max(zc["frames"]) == 1)))
    zu, bu = med(zc["cpu"]), med(bc["cpu"])
    rows.append(("CPU per full-screen change at scale 1 (ms, median), against one whole "
                 "conversion and present", "%.2f" % zu, "%.2f" % bu, ratio(zu, bu), "<= 1.2x",
                 met(zu <= 1.2 * bu)))
    for scale, limit in (("2", 2.5), ("3", 4.0)):
        if scale not in sc:
            continue
        part = sc[scale]
        td, bdl = med(part["typed"]["delays"]), med(part["bare"]["delays"])
        rows.append(("Typed key to the complete frame at scale %s, median of %d (ms), against "
                     "the bare window's whole frame" % (scale, KEYS), "%.2f" % td, "%.2f" % bdl,
                     ratio(td, bdl), "<= %g ms" % limit, met(td <= limit)))
        cd = med(part["changes"]["delays"])
        rows.append(("Key to the complete full-screen change at scale %s, median of %d (ms)"
                     % (scale, CHANGES), "%.2f" % cd, "%.2f" % bdl, ratio(cd, bdl), "-", "-"))
        cu, bcu = med(part["changes"]["cpu"]), med(part["bare"]["cpu"])
        rows.append(("CPU per full-screen change at scale %s (ms, median)" % scale,
                     "%.2f" % cu, "%.2f" % bcu, ratio(cu, bcu), "-", "-"))
    for angle in sorted(pie, key=int):
        rows.append(("Progress meter's pie from 0 to %s degrees (us, median of 5 runs)" % angle,
                     "%.1f" % pie[angle], "-", "-", "<= 25 us", met(pie[angle] <= 25)))

    rows += speech_rows(r["speech"], med, ratio, met)

    lines = [
        "# Performance",
        "",
        "Measured by `bench/report.sh` on %s (UTC), in one run: the trainer and a bare"
        % time.strftime("%Y-%m-%d %H:%M", time.gmtime()),
        "SDL2 window (`bench/bare.c`: a 640x480 picture of palette indices converted the fastest",
        "way found straight into the window surface) under Xvfb. Ratio is the trainer's figure",
        "over the bare window's.",
        "",
        "Machine: " + r["machine"] + ". Scale 1: Xvfb at 1300x800x24, both windows side by side;",
        "scales 2 and 3: Xvfb at 2600x1500x24, one window at a time.",
        "",
        "| Figure | Zendrill | Bare SDL2 window | Ratio | Target | Met |",
        "|---|---|---|---|---|---|",
    ]
    lines += ["| %s |" % " | ".join(row) for row in rows]
    lines += [
        "",
        "Typed keys (ms), trainer: " + ", ".join("%.2f" % d for d in z["keys"]),
        "",
        "Typed keys (ms), bare window: " + ", ".join("%.2f" % d for d in b["keys"]),
        "",
        "Full-screen changes at scale 1 (ms), trainer: " +
        ", ".join("%.2f" % d for d in zc["delays"]),
        "",
        "## How the figures are taken",
        "",
        "- Frames: `bench/presentstamp.c` is preloaded (`LD_PRELOAD`) into both programs and",
        "  appends a CLOCK_MONOTONIC timestamp after every `SDL_UpdateWindowSurface`,",
        "  `SDL_UpdateWindowSurfaceRects` or `SDL_RenderPresent`; neither program is changed",
        "  for the measurement.",
        "- Start-up: the time from just before the program is spawned to its first presented",
        "  frame, and to the last frame before it goes quiet for 0.5 s (the complete start",
        "  screen with its pointer); %d starts of each, alternating, each in an empty folder."
        % STARTS,
        "- Resident memory: `VmRSS` of `/proc/PID/status` 0.5 s after start-up settled.",
        "- CPU: the run time of all the program's threads from `/proc/PID/task/*/schedstat`",
        "  (nanoseconds) over %d s without input, as a share of one core; wake-ups are the"
        % IDLE_SECONDS,
        "  times its threads were scheduled in. The drill figure is taken in a fill-in-the-blank",
        "  drill reached as a student would (new session, TOPIC, LEVEL, START by mouse and keys).",
        "- Keys are sent with the XTest extension from the measuring process; each delay runs",
        "  from just before the key is sent. Typed keys (a letter, then Backspace, in turn)",
        "  change the drill's typed answer; the first frame after the key counts at scale 1, the",
        "  last before the window goes quiet for 0.15 s at scales 2 and 3 (the complete frame).",
        "- Full-screen changes: the start screen's help page opened with F9 and closed with Esc",
        "  in turn; the delay runs to the last frame before the window goes quiet for 0.15 s (the",
        "  complete picture), the frames are those presented for the change, and the CPU time",
        "  is the program's from just before the key to then. The bare window converts its whole",
        "  picture and presents it for every key: one conversion and present. At scale 1 the two",
        "  windows take the keys in turn, change for change.",
        "- The pie: `zendrill_bench --benchmark_filter=BM_sector_meter` (Release build), the",
        "  meter's pie at its centre and radius to the given angle.",
        "- Speech: the trainer with speech switched on in its preferences file against the same",
        "  with it switched off, both with a sound device (SDL's disk driver writing to",
        "  /dev/null, which takes samples at a sound card's pace); %d starts of each, alternating,"
        % SPEECH_STARTS,
        "  then both idle side by side on the start screen. \"After a spoken word\" is one",
        "  trainer that has answered a question in a drill, spoken the answer and been left",
        "  quiet for 8 s. Targets: no more than 5 % worse than with speech off (for the CPU",
        "  share, or within 0.005 points of one core, below what one run can tell apart).",
        "",
        "## How to reproduce",
        "",
        "    bench/report.sh            # Release build in build-bench/, then writes this file",
        "    bench/idle.sh              # idle CPU share and resident memory of the trainer alone",
        "    bench/storm.sh             # a 60 s storm of window resizes and how the trainer recovers",
        "    xvfb-run -a -s \"-screen 0 1300x800x24\" python3 bench/probe.py changes build-bench 5",
        "                               # CPU per full-screen change at scale 1 alone, 5 rounds",
        "",
        "They need xvfb, xdotool, imagemagick and python3. `BUILD=<dir>` picks another build",
        "folder, `TRAINER=<path>` another trainer. None runs in `make test`.",
        "",
    ]
    # Notes written by hand below the generated part are kept.
    try:
        with open(out) as f:
            old = f.read()
        at = old.find("\n## Notes")
        if at >= 0:
            lines.append(old[at + 1:].rstrip("\n"))
            lines.append("")
    except OSError:
        pass
    return "\n".join(lines)


def write(window_json, scaled_json, build, out):
    with open(window_json) as f:
        r = json.load(f)
    sc = {}
    if os.path.exists(scaled_json):
        with open(scaled_json) as f:
            sc = json.load(f)
    text = markdown(r, sc, pie_micros(build), out)
    with open(out, "w") as f:
        f.write(text)
    print(text)
    return 0


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "window":
        return window_part(args[1], args[2])
    if len(args) == 3 and args[0] == "scaled":
        return scaled_part(args[1], args[2])
    if len(args) == 5 and args[0] == "write":
        return write(args[1], args[2], args[3], args[4])
    if len(args) == 2 and args[0] == "storm":
        return storm(args[1], int(os.environ.get("STORM_SECONDS", "60")))
    if len(args) in (2, 3) and args[0] == "changes":
        return changes_only(args[1], int(args[2]) if len(args) == 3 else 3)
    if len(args) == 2 and args[0] == "idle":
        return idle_only(args[1])
    if len(args) == 2 and args[0] == "speech":
        return speech_only(args[1])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
