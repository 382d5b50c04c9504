// The class folder on the school's WebDAV server, for the page (index.html) and the program's
// folder hooks (webfolder.cpp). The teacher names the folder in zendrill.json beside the page
// ({"folder": "class/"}, relative to the page or absolute) or in a link ?folder=...; the page
// then keeps its sessions there: the chooser lists the folder's STU1..STU22 (copies in the
// program's session folder, in memory), an open session holds the server's lock on its file
// (refreshed while the page is open), a save writes only over the copy this device read (its
// ETag, with the lock's token), a new session only where no file is. Sign-in is the server's
// own: the browser asks for the password or sends the school's cookie; nothing is stored here.
// Offline first: the page's files come from its service worker (sw.js); every copy read from the
// folder is kept on the device too (IndexedDB), so that without the server the sessions seen
// here still load, and a save is kept on the device ("not yet on the server") and written,
// only over the file as it was read, once the server answers again.
(function () {
  'use strict';
  var maxsessions = 22, maxbytes = 8192;
  var folder = {
    url: '',        // the folder's address, ending in '/'; '' when the sessions stay here
    timeout: 120,   // seconds a lock lasts unless refreshed
    known: {},      // n -> the ETag of the copy of STUn in the session folder
    tokens: {},     // n -> the lock token held on STUn
    timers: {},     // n -> the timer that refreshes that lock
    nolocks: false, // the server answered LOCK as a server without locks
    pending: {},    // n -> a save kept on the device, not yet on the server
    db: null,       // the device's copies: a promise of the IndexedDB database
    FS: null,
    offline: false, // the service worker has been asked for
    said: '',       // what the folder said last on the line under the screen
    say: function () {}
  };
  window.zdfolder = folder;

  // The page's files for starting offline (sw.js); a page opened as a local file has none. The
  // page asks for it once the trainer has shown its start screen (or could not start), so that
  // the worker's first copy of every file does not compete with the start for the network.
  folder.keepoffline = function () {
    if (folder.offline) return;
    folder.offline = true;
    if (navigator.serviceWorker && /^https?:$/.test(location.protocol))
      navigator.serviceWorker.register('sw.js').catch(function () {});
  };

  var propfind = '<?xml version="1.0" encoding="utf-8"?><D:propfind xmlns:D="DAV:"><D:prop>' +
      '<D:getetag/><D:resourcetype/></D:prop></D:propfind>';
  var lockinfo = '<?xml version="1.0" encoding="utf-8"?><D:lockinfo xmlns:D="DAV:">' +
      '<D:lockscope><D:exclusive/></D:lockscope><D:locktype><D:write/></D:locktype>' +
      '<D:owner>Zendrill</D:owner></D:lockinfo>';

  function dav(method, name, headers, body, keepalive) {
    return fetch(folder.url + name, {
      method: method, headers: headers || {}, body: body, credentials: 'include',
      cache: 'no-store', redirect: 'error', keepalive: !!keepalive
    });
  }

  // ---- The device's copies: per folder and number, the bytes, their ETag, and whether they
  // are a save not yet on the server ----
  function opendb() {
    if (!folder.db) folder.db = new Promise(function (done) {
      if (!window.indexedDB) { done(null); return; }
      var req = indexedDB.open('zendrill-folder', 1);
      req.onupgradeneeded = function () { req.result.createObjectStore('copies'); };
      req.onsuccess = function () { done(req.result); };
      req.onerror = function () { done(null); };
    });
    return folder.db;
  }
  function keyof(n) { return folder.url + 'STU' + n; }
  function store(n, copy) {
    return opendb().then(function (db) {
      if (!db) return false;
      return new Promise(function (done) {
        var t = db.transaction('copies', 'readwrite'), os = t.objectStore('copies');
        if (copy) os.put(copy, keyof(n)); else os.delete(keyof(n));
        t.oncomplete = function () { done(true); };
        t.onerror = t.onabort = function () { done(false); };
      });
    });
  }
  function copies() {
    return opendb().then(function (db) {
      if (!db) return {};
      return new Promise(function (done) {
        var out = {}, os = db.transaction('copies').objectStore('copies');
        var req = os.openCursor();
        req.onsuccess = function () {
          var c = req.result;
          if (!c) { done(out); return; }
          if (typeof c.key === 'string' && c.key.indexOf(folder.url) === 0) {
            var n = numberof(c.key.slice(folder.url.length));
            if (n) out[n] = c.value;
          }
          c.continue();
        };
        req.onerror = function () { done(out); };
      });
    });
  }

  // ---- The trainer's settings (zendrill.cfg: review mode, speech) belong to the device, not to
  // the class folder: they are kept in the device's store beside the copies, as the browser's
  // storage keeps them without a folder ----
  var SETTINGS = 'zendrill.cfg', settingsname = '/sessions/zendrill.cfg', settingskept = '';
  function readsettings(FS) {
    return opendb().then(function (db) {
      if (!db) return;
      return new Promise(function (done) {
        var req = db.transaction('copies').objectStore('copies').get(SETTINGS);
        req.onsuccess = function () {
          if (req.result instanceof ArrayBuffer) {
            var bytes = new Uint8Array(req.result);
            FS.writeFile(settingsname, bytes);
            settingskept = bytes.join();
          }
          done();
        };
        req.onerror = function () { done(); };
      });
    });
  }
  // Called whenever the program makes its files lasting: a changed settings file is written
  // to the device's store; true when it is there. Only the save that changed it can fail, so
  // a session's save, already on the server, never fails for it.
  folder.keepsettings = async function () {
    var bytes;
    try { bytes = folder.FS.readFile(settingsname); } catch (e) { return true; }
    if (bytes.join() === settingskept) return true;
    settingskept = bytes.join();
    var db = await opendb();
    if (!db) return false;
    return new Promise(function (done) {
      var t = db.transaction('copies', 'readwrite');
      t.objectStore('copies').put(bytes.slice().buffer, SETTINGS);
      t.oncomplete = function () { done(true); };
      t.onerror = t.onabort = function () { done(false); };
    });
  };

  // The number of a file name STU1..STU22, 0 for any other name.
  function numberof(name) {
    var m = /^STU([1-9][0-9]?)$/.exec(name);
    var n = m ? parseInt(m[1], 10) : 0;
    return n <= maxsessions ? n : 0;
  }

  // n -> ETag ('' when the server gives none) of the session files a PROPFIND answer lists.
  function listed(xml) {
    var doc = new DOMParser().parseFromString(xml, 'application/xml'), out = {};
    var rows = doc.getElementsByTagNameNS('DAV:', 'response');
    for (var i = 0; i < rows.length; ++i) {
      var href = rows[i].getElementsByTagNameNS('DAV:', 'href')[0];
      if (!href || rows[i].getElementsByTagNameNS('DAV:', 'collection').length) continue;
      var path = href.textContent.replace(/\/+$/, ''), name;
      try { name = decodeURIComponent(path.slice(path.lastIndexOf('/') + 1)); } catch (e) { continue; }
      var n = numberof(name);
      if (!n) continue;
      var tag = rows[i].getElementsByTagNameNS('DAV:', 'getetag')[0];
      out[n] = tag ? tag.textContent.trim() : '';
    }
    return out;
  }

  // The same version: a tag given weak within a second of a change is given strong later.
  function sametag(a, b) {
    return typeof a === 'string' && a.replace(/^W\//, '') === b.replace(/^W\//, '');
  }

  function localname(n) { return '/sessions/STU' + n; }
  function removelocal(n) {
    try { folder.FS.unlink(localname(n)); } catch (e) {}
    delete folder.known[n];
    store(n, null);
  }

  // Reads the folder's settings: true when the sessions live in a class folder. A ?folder= link
  // may name the page's own server or the one zendrill.json names, never another: a link
  // from elsewhere must not send a class's sessions to a stranger's server.
  folder.configure = function (say) {
    folder.say = function (text) {
      folder.said = text;
      say(text);
    };
    var asked = new URLSearchParams(location.search).get('folder');
    return fetch('zendrill.json', { cache: 'no-cache' })
      .then(function (r) { return r.ok ? r.json() : {}; })
      .catch(function () { return {}; })
      .then(function (cfg) {
        var where = typeof cfg.folder === 'string' ? cfg.folder : '', u;
        try {
          if (asked) {
            u = new URL(asked, location.href);
            var named = where ? new URL(where, location.href).origin : location.origin;
            if (u.origin !== location.origin && u.origin !== named) {
              say('The class folder ' + u.origin + ' is not one this page may use: the ' +
                  'sessions stay in this browser.');
              return false;
            }
          } else if (where) {
            u = new URL(where, location.href);
          } else {
            return false;
          }
        } catch (e) {
          say('The class folder\'s address is not an address: the sessions stay in this browser.');
          return false;
        }
        if (u.protocol !== 'https:' && u.protocol !== 'http:') return false;
        if (!/\/$/.test(u.pathname)) u.pathname += '/';
        u.search = ''; u.hash = '';
        folder.url = u.href;
        if (typeof cfg.locktimeout === 'number' && cfg.locktimeout >= 1)
          folder.timeout = Math.min(Math.floor(cfg.locktimeout), 3600);
        return true;
      });
  };

  // The first list, before the program starts; the session folder is the program's.
  folder.start = function (FS) {
    folder.FS = FS;
    window.addEventListener('pagehide', function () {
      // A closed tab gives its lock back at once; a crashed one leaves it to its timeout.
      Object.keys(folder.tokens).forEach(function (n) {
        dav('UNLOCK', 'STU' + n, { 'Lock-Token': folder.tokens[n] }, undefined, true)
          .catch(function () {});
      });
    });
    // Whether the browser keeps this device's copies for good. Its answer may come before or
    // after the start's news that the folder is out of reach: a refusal joins that line
    // instead of hiding it, or being hidden by it.
    var room = 'The browser keeps this device\'s copies only while it has room.';
    var cramped = false, unreached = '';
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        if (granted) return;
        cramped = true;
        folder.say(unreached && folder.said === unreached ? unreached + ' ' + room : room);
      }, function () {});
    }
    return readsettings(FS).then(copies).then(function (kept) {
      Object.keys(kept).forEach(function (k) {
        var n = +k, c = kept[k];
        if (c.pending) folder.pending[n] = c;
        // Offline, the copies seen here are what the list shows, at the version they were read.
        FS.writeFile(localname(n), new Uint8Array(c.bytes));
        folder.known[n] = c.etag;
      });
      return folder.refresh();
    }).then(function (reached) {
      if (!reached) {
        unreached = 'The class folder cannot be reached: the sessions seen on this device ' +
                    'can be used, and saves are kept here until it is back.';
        folder.say(cramped ? unreached + ' ' + room : unreached);
      }
      sendpending();
    });
  };

  // Writes the saves kept on the device, each only over the file as it was read; one another
  // device changed meanwhile stays here, and the student is told.
  var sending = false;
  async function sendpending() {
    if (sending) return;
    sending = true;
    try {
      for (var k of Object.keys(folder.pending)) {
        var n = +k, c = folder.pending[n];
        var put = await write(n, new Uint8Array(c.bytes), c.etag);
        if (put === 1) {
          delete folder.pending[n];
          await store(n, { bytes: c.bytes, etag: folder.known[n], pending: false });
          folder.say('STU' + n + ' is on the server now.');
        } else if (put === 0 && !c.conflict) {
          c.conflict = true;
          await store(n, c);
          folder.say('STU' + n + ' was changed on another computer while this device was ' +
                     'offline: this device\'s save was not written there (Export session ' +
                     'keeps it).');
        }
      }
    } finally { sending = false; }
    if (Object.keys(folder.pending).some(function (k) { return !folder.pending[k].conflict; }))
      setTimeout(sendpending, 2000);
  }
  folder.sendpending = sendpending;

  // Brings the copies in the session folder up to date: a file changed on the server is read
  // again, one gone from it goes here too. Nothing changes when the server cannot be reached.
  // n -> ETag of the folder's session files, by PROPFIND; throws when it cannot be read.
  async function list() {
    var r = await dav('PROPFIND', '', { Depth: '1', 'Content-Type': 'application/xml' }, propfind);
    if (r.status !== 207) throw new Error('' + r.status);
    return listed(await r.text());
  }

  // The teacher's page: every session file of the folder, n -> its bytes.
  folder.readall = async function () {
    var tags = await list(), out = {};
    for (var k of Object.keys(tags)) {
      var g = await dav('GET', 'STU' + k);
      if (!g.ok) continue;
      var bytes = new Uint8Array(await g.arrayBuffer());
      if (bytes.length <= maxbytes) out[k] = bytes;
    }
    return out;
  };

  folder.refresh = async function () {
    var tags;
    try {
      tags = await list();
    } catch (e) {
      folder.say('The class folder cannot be reached (' + e.message + ').');
      return false;
    }
    for (var n = 1; n <= maxsessions; ++n) {
      var here = true;
      try { folder.FS.stat(localname(n)); } catch (e) { here = false; }
      if (n in folder.pending) continue;  // this device's save, not yet written there
      if (!(n in tags)) {
        if (here || n in folder.known) removelocal(n);
        continue;
      }
      if (here && tags[n] !== '' && sametag(folder.known[n], tags[n])) continue;
      try {
        var g = await dav('GET', 'STU' + n);
        if (g.status === 404) { removelocal(n); continue; }
        if (!g.ok) continue;
        var bytes = new Uint8Array(await g.arrayBuffer());
        if (bytes.length > maxbytes) continue;
        folder.FS.writeFile(localname(n), bytes);
        folder.known[n] = g.headers.get('ETag') || tags[n];
        store(n, { bytes: bytes.buffer, etag: folder.known[n], pending: false });
      } catch (e) { /* the copy read before stays */ }
    }
    if (window.zd && zd.refresh) setTimeout(zd.refresh, 0);
    return true;
  };

  function hold(n, token) {
    folder.tokens[n] = token;
    clearInterval(folder.timers[n]);
    folder.timers[n] = setInterval(function () { renew(n); }, folder.timeout * 1000 / 3);
  }
  function release(n) {
    clearInterval(folder.timers[n]);
    delete folder.timers[n];
    delete folder.tokens[n];
  }
  // A lock that could not be renewed is gone: the save then counts on the ETag alone.
  async function renew(n) {
    var token = folder.tokens[n];
    if (!token) return;
    try {
      var r = await dav('LOCK', 'STU' + n, { Timeout: 'Second-' + folder.timeout, If: '(' + token + ')' });
      if (r.status === 412 || r.status === 423 || r.status === 404) release(n);
    } catch (e) { /* offline: tried again at the next turn */ }
  }

  // `tag`, when given, is the ETag the file must still have (412 otherwise: 0 is returned); a
  // lock of a file gone from the server would make an empty one.
  async function takelock(n, tag) {
    try {
      var headers = {
        Timeout: 'Second-' + folder.timeout, Depth: '0',
        'Content-Type': 'application/xml; charset=utf-8'
      };
      if (tag) headers.If = '<' + folder.url + 'STU' + n + '> ([' + tag + '])';
      var r = await dav('LOCK', 'STU' + n, headers, lockinfo);
      if (tag && r.status === 412) return 0;
      if (r.status === 200 || r.status === 201) {
        var token = r.headers.get('Lock-Token');
        if (!token) {
          var m = /<[^>]*href>\s*(opaquelocktoken:[^<\s]+)/.exec(await r.text());
          token = m ? '<' + m[1] + '>' : '';
        }
        if (token) hold(n, token.trim());
        return 1;
      }
      if (r.status === 423) return 0;
      if (r.status === 405 || r.status === 501) folder.nolocks = true;
    } catch (e) { /* not reached: the ETag check at save still stands */ }
    return 1;
  }

  // 1 held (or nothing to hold: no file yet, a server without locks), 0 held elsewhere.
  folder.lock = async function (n) {
    if (folder.tokens[n]) return 1;
    if (!(n in folder.known) || folder.nolocks) return 1;
    return await takelock(n);
  };

  folder.unlock = async function (n) {
    var token = folder.tokens[n];
    if (!token) return;
    release(n);
    try { await dav('UNLOCK', 'STU' + n, { 'Lock-Token': token }); } catch (e) {}
  };

  // The condition of a write over STUn: the lock's token and the ETag read, in the If header
  // (which compares the tag as it stands, weak ones too), tagged with the file's address so that
  // it does not bind the folder a delete also checks; If-Match as well for a strong tag.
  function condition(n, headers) {
    var tag = folder.known[n] || '', token = folder.tokens[n] || '';
    var list = (token ? token : '') + (tag ? (token ? ' ' : '') + '[' + tag + ']' : '');
    if (list) headers.If = '<' + folder.url + 'STU' + n + '> (' + list + ')';
    if (tag && !/^W\//.test(tag)) headers['If-Match'] = tag;
    return headers;
  }

  // After a write: the file's new ETag, taken only when the file holds what was written (a
  // device that wrote just after leaves a tag no later write of ours will match).
  async function learn(n, data) {
    folder.known[n] = '?';
    try {
      var g = await dav('GET', 'STU' + n);
      if (!g.ok) return;
      var got = new Uint8Array(await g.arrayBuffer());
      if (got.length !== data.length) return;
      for (var i = 0; i < got.length; ++i) if (got[i] !== data[i]) return;
      folder.known[n] = g.headers.get('ETag') || '';
    } catch (e) {}
  }

  // 1 written, 0 refused (changed by another device, or the number taken), -1 not written.
  // A new session made by the program keeps the lock it is opened with (`keeplock`). A save
  // without a lock held (one lost, or never had) takes one for the write: a server checks a
  // write's conditions and makes it in two steps, and two devices' saves in between would
  // both pass; under a lock only one can.
  folder.put = async function (n, data, create, keeplock) {
    if (!create && !(n in folder.known)) return 0;  // gone from the server since it was read
    if (!create && n in folder.pending) {
      // An earlier save is still on the device only: this one takes its place there.
      return (await keep(n, data, folder.pending[n].etag)) ? 1 : -1;
    }
    var put = await write(n, data, create ? null : folder.known[n], create, keeplock);
    if (put === 1) store(n, { bytes: data.slice().buffer, etag: folder.known[n], pending: false });
    if (put === -2) {
      // The server cannot be reached: a save is kept on the device; a new session needs the
      // server for its number.
      if (create) return -1;
      return (await keep(n, data, folder.known[n])) ? 1 : -1;
    }
    return put;
  };

  async function keep(n, data, tag) {
    var c = { bytes: data.slice().buffer, etag: tag, pending: true };
    if (!(await store(n, c))) return false;
    folder.pending[n] = c;
    folder.say('STU' + n + ' is saved on this device, not yet on the server.');
    setTimeout(sendpending, 2000);
    return true;
  }

  // The server's part of a write: over the file with ETag `tag` (a create when null). 1
  // written, 0 refused, -1 not written, -2 the server not reached.
  async function write(n, data, tag, create, keeplock) {
    if (!create) folder.known[n] = tag;
    var own = false;
    if (!create && !folder.tokens[n] && !folder.nolocks) {
      if (folder.known[n] === '?' || (await takelock(n, folder.known[n])) === 0) return 0;
      own = !!folder.tokens[n];
    }
    try {
      var headers = { 'Content-Type': 'application/octet-stream' };
      if (create) headers['If-None-Match'] = '*';
      else condition(n, headers);
      var r;
      try { r = await dav('PUT', 'STU' + n, headers, data); } catch (e) { return -2; }
      if (r.status === 412 || r.status === 423) return 0;
      if (!r.ok) return -1;
      await learn(n, data);
      if (create && keeplock !== false && !folder.nolocks) await takelock(n);
      return 1;
    } finally {
      if (own) await folder.unlock(n);
    }
  }

  // 1 removed, 0 changed or gone since it was read, -1 not removed.
  folder.remove = async function (n) {
    if (!(n in folder.known)) return 0;
    var headers = condition(n, {}), r;
    try { r = await dav('DELETE', 'STU' + n, headers); } catch (e) { return -1; }
    if (r.status === 412 || r.status === 423 || r.status === 404) return 0;
    if (!r.ok) return -1;
    release(n);
    delete folder.known[n];
    return 1;
  };
})();
