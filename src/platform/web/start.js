// The first steps of the page's start, run as soon as this small script arrives (it is async,
// so it waits neither for the page's other scripts nor for the page's first layout): this tab
// asks for the one-tab lock and opens the browser's storage, and the canvas shows the start
// screen. In a new profile the lock and the storage are slow to answer the first time, and
// the rest of the start (the program's loader, its compile, the noun data) goes on meanwhile.
// page.js takes the two promises from window.zdstart (waiting for this script when it arrives
// late) and says so when it could not be loaded.
(function () {
  'use strict';
  if (window.zdstart) return;
  var start = {
    // One tab of this browser at a time: each tab holds its own copy of the session files, and
    // the storage keeps the copy synced last, so a second tab could undo the first one's saves.
    // Resolves with true when this tab holds the lock at once, false when another tab holds it
    // (then `waiting` resolves once it is this tab's); `release` gives it back.
    lock: null, waiting: null, release: null,
    // The session folder's database, opened the way the runtime's IDBFS opens it; null when it
    // cannot be opened here (the runtime then tries itself and says what failed).
    db: null,
    SESSIONSDB: '/sessions', DBVERSION: 21, DBSTORE: 'FILE_DATA',
    // The steps of the start on the page's clock, for the browser's performance tools and the
    // benchmark: "zendrill lock", "zendrill storage open", "zendrill compiled", "zendrill sessions
    // read", "zendrill main", "zendrill first frame".
    mark: function (step) {
      if (window.performance && performance.mark) performance.mark('zendrill ' + step);
    },
    // The browser's German voice, null while it has none (its voices often come a second or
    // more after the start).
    germanvoice: function () {
      if (typeof speechSynthesis === 'undefined') return null;
      return (speechSynthesis.getVoices() || []).find(function (v) {
        return v.lang && v.lang.toLowerCase().replace('_', '-').startsWith('de');
      }) || null;
    }
  };
  window.zdstart = start;

  var granted, nowmine;
  start.lock = new Promise(function (done) { granted = done; });
  start.waiting = new Promise(function (done) { nowmine = done; });
  function hold() {
    return new Promise(function (release) { start.release = release; });
  }
  if (!navigator.locks) {
    granted(true);
    nowmine();
  } else {
    navigator.locks.request('zendrill', { ifAvailable: true }, function (lock) {
      if (lock) {
        start.mark('lock');
        granted(true);
        nowmine();
        return hold();
      }
      granted(false);
      navigator.locks.request('zendrill', function () {
        start.mark('lock');
        nowmine();
        return hold();
      });
    });
  }

  start.db = new Promise(function (done) {
    var req;
    try {
      req = window.indexedDB && indexedDB.open(start.SESSIONSDB, start.DBVERSION);
    } catch (err) {
      req = null;
    }
    if (!req) { done(null); return; }
    req.onupgradeneeded = function () {
      var db = req.result, tx = req.transaction;
      var store = db.objectStoreNames.contains(start.DBSTORE) ? tx.objectStore(start.DBSTORE)
                                                              : db.createObjectStore(start.DBSTORE);
      if (!store.indexNames.contains('timestamp'))
        store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      start.mark('storage open');
      done(req.result);
    };
    req.onerror = function (e) { e.preventDefault(); done(null); };
  });

  // Calls `put(colour, at, count)` for each run of one colour in `text` (the build's copy of
  // the start screen, startscreen.js, says how the runs are written).
  function eachrun(text, put) {
    var bytes = atob(text), i = 0, at = 0;
    while (i < bytes.length) {
      var b = bytes.charCodeAt(i++), n = (b & 15) + 1;
      if (n === 16) {
        var more = 0, shift = 0, g;
        do {
          g = bytes.charCodeAt(i++);
          more += (g & 127) * Math.pow(2, shift);
          shift += 7;
        } while (g & 128);
        n += more;
      }
      put(b >> 4, at, n);
      at += n;
    }
  }
  // The start screen, painted from the copy joined before this script: the program's first
  // frame shows the same pixels, some 40 ms later in a new profile and more on a slow computer.
  // Input meanwhile is kept for the program (page.js). The loudspeaker is drawn as the default
  // setting shows it, speaking when the browser has a German voice at this moment.
  function paint() {
    var pic = window.zdstartscreen, canvas = document.getElementById('canvas');
    if (!pic || !canvas || !canvas.getContext) return;
    var context = canvas.getContext('2d', { alpha: false });
    var image = context.createImageData(640, 480);
    // The canvas takes red, green, blue and alpha bytes: one little-endian word a pixel.
    var words = new Uint32Array(image.data.buffer);
    var colours = pic.colours.map(function (c) {
      return (0xff000000 | c[2] << 16 | c[1] << 8 | c[0]) >>> 0;
    });
    eachrun(pic.runs, function (c, at, n) { words.fill(colours[c], at, at + n); });
    if (start.germanvoice()) {
      var v = pic.voice;
      eachrun(v.runs, function (c, at, n) {
        for (var i = at; i < at + n; ++i)
          words[(v.y + Math.floor(i / v.w)) * 640 + v.x + i % v.w] = colours[c];
      });
    }
    context.putImageData(image, 0, 0);
    start.mark('start screen');
  }
  // A copy that cannot be read leaves the canvas black until the program draws.
  function painted() {
    try {
      paint();
    } catch (err) {
      if (window.console) console.error('The start screen could not be painted: ' + err);
    }
  }
  // In the page's head this may run before the canvas is parsed; the page is parsed before
  // its deferred scripts run, so the start screen still comes first.
  if (document.getElementById('canvas')) {
    painted();
  } else {
    document.addEventListener('readystatechange', function parsed() {
      document.removeEventListener('readystatechange', parsed);
      painted();
    });
  }
})();
