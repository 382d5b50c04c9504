// The first steps of the page's start, run as soon as this small script arrives (it is async,
// so it waits neither for the page's other scripts nor for the page's first layout): this tab
// asks for the one-tab lock and opens the browser's storage. In a new profile both are slow
// to answer the first time, and the rest of the start (the program's loader, its compile, the
// noun data) goes on meanwhile. page.js takes the two promises from window.zdstart (waiting
// for this script when it arrives late) and says so when it could not be loaded.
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
})();
