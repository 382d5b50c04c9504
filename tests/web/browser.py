"""A headless Chromium driven through the DevTools protocol over a pipe, and a throwaway web
server for a folder: what the web tests and the web benchmark share. Standard library only."""

import base64
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import functools
import select


class Server:
    """Serves `folder` on 127.0.0.1 at a free port until stop(), with `headers` (a dict) added
    to every answer."""

    def __init__(self, folder, headers=None):
        handler = functools.partial(Quiet, directory=folder, extra=headers or {})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def __init__(self, *args, extra=None, **kwargs):
        self.extra = extra or {}
        super().__init__(*args, **kwargs)

    def end_headers(self):
        for name, value in self.extra.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


def chromiumpath():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with a fresh profile, one page attached."""

    def __init__(self, width=640, height=480, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="zendrill-chromium-")
        args = [chromiumpath(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + self.profile,
                "--remote-debugging-pipe", "--window-size=%d,%d" % (width, height),
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses its sandbox to root
        tobrowser_r, self.tobrowser = os.pipe()
        self.frombrowser, frombrowser_w = os.pipe()

        def fds():
            os.dup2(tobrowser_r, 3)
            os.dup2(frombrowser_w, 4)

        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(tobrowser_r)
        os.close(frombrowser_w)
        self.buffer = b""
        self.nextid = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = [t for t in targets if t["type"] == "page"][0]
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True, session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)
        if downloads:
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                      eventsEnabled=True, session=False)

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.tobrowser)
        os.close(self.frombrowser)
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- The protocol ----
    def send(self, method, params, session):
        self.nextid += 1
        msg = {"id": self.nextid, "method": method, "params": params}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.tobrowser, json.dumps(msg).encode() + b"\0")
        return self.nextid

    def receive(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from the browser")
            ready, _, _ = select.select([self.frombrowser], [], [], left)
            if ready:
                chunk = os.read(self.frombrowser, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser went away")
                self.buffer += chunk
        msg, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, session=True, timeout=30, **params):
        want = self.send(method, params, session)
        while True:
            msg = self.receive(timeout)
            if msg.get("id") == want:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self.events.append(msg)

    def waitevent(self, method, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            for i, msg in enumerate(self.events):
                if msg.get("method") == method:
                    return self.events.pop(i)
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no %s event" % method)
            self.events.append(self.receive(left))

    def openpage(self, url):
        """Opens a second tab at `url`; returns its session for `use`."""
        target = self.call("Target.createTarget", url=url, session=False)["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True,
                            session=False)["sessionId"]
        return session

    def use(self, session):
        """Points the page calls at `session` (a tab's); returns the one used before."""
        before, self.session = self.session, session
        return before

    # ---- The page ----
    def evaluate(self, expr, awaitpromise=False):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True,
                      awaitPromise=awaitpromise)
        if "exceptionDetails" in r:
            raise RuntimeError("page error: %s" % r["exceptionDetails"])
        return r["result"].get("value")

    def waitfor(self, expr, timeout=10, what=None):
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expr)
            except RuntimeError:
                value = None  # the page is not there yet (still loading)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("timed out waiting for " + (what or expr))
            time.sleep(0.02)

    def navigate(self, url):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.call("Page.navigate", url=url)

    def screenshot(self):
        """The page's top-left 640x480 as PNG bytes."""
        data = self.call("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": 640, "height": 480, "scale": 1})["data"]
        return base64.b64decode(data)

    # ---- Input, as the browser's own input events ----
    def key(self, key, code=None, text=None, mods=0, keycode=0):
        params = {"key": key, "code": code or key, "modifiers": mods,
                  "windowsVirtualKeyCode": keycode}
        if text is not None:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", type="keyDown" if text is not None else "rawKeyDown",
                  **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **{k: v for k, v in params.items()
                                                              if k != "text"})

    def type(self, s):
        for c in s:
            if c == "\r":
                self.key("Enter", "Enter", keycode=13, text="\r")
            else:
                code = "Key" + c.upper() if c.isascii() and c.isalpha() else ""
                self.key(c, code, text=c, mods=8 if c.isupper() and c.isascii() else 0)

    def click(self, x, y, button="left"):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=button,
                  buttons=1, clickCount=1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button,
                  buttons=0, clickCount=1)

    def tap(self, x, y):
        """A finger down and up at one place."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def move(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)



def consolelines(browser):
    """What the page has written to its console and the errors it threw, oldest first."""
    out = []
    for e in browser.events:
        if e.get("method") == "Runtime.consoleAPICalled":
            out.append(" ".join(str(a.get("value", a.get("description", "")))
                                for a in e["params"]["args"]))
        elif e.get("method") == "Runtime.exceptionThrown":
            d = e["params"]["exceptionDetails"]
            out.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
    return out


# Every picture put on a canvas, stamped on the page's clock (0 = navigation start) and kept in
# window.zdshown as [time, RGBA bytes]; installed before the page's own scripts run
# (Page.addScriptToEvaluateOnNewDocument).
SHOWN = ("window.zdshown = []; (function () {"
         " var put = CanvasRenderingContext2D.prototype.putImageData;"
         " CanvasRenderingContext2D.prototype.putImageData = function (img) {"
         "  put.apply(this, arguments); var at = performance.now();"
         "  var px = arguments.length === 3 && img.width === this.canvas.width &&"
         "   img.height === this.canvas.height ? new Uint8Array(img.data)"
         "   : new Uint8Array(this.getImageData(0, 0, this.canvas.width, this.canvas.height).data);"
         "  zdshown.push([at, px]); }; })();")


def sameshown(b, i, j):
    """Whether pictures `i` and `j` of zdshown (negative: from the end) are the same."""
    return b.evaluate("(function (i, j) { var n = zdshown.length;"
                      " var a = zdshown[(i + n) %% n][1], z = zdshown[(j + n) %% n][1];"
                      " if (a.length !== z.length) return false;"
                      " for (var k = 0; k < a.length; ++k) if (a[k] !== z[k]) return false;"
                      " return true; })(%d, %d)" % (i, j))


def settled(b):
    """The time the canvas first showed the picture it shows last, and the last one's time."""
    n = b.evaluate("zdshown.length")
    first = next(k for k in range(n) if sameshown(b, k, -1))
    return b.evaluate("[zdshown[%d][0], zdshown[%d][0]]" % (first, n - 1))
