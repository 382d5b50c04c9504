// The page's side of the web version: scaling the canvas, the page's input events for the
// program, the session files' export and import, the browser's storage, and what the page says
// under the screen. The program (zendrill.js, zendrill.wasm) reaches this through Module.zd.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var one = params.get('scale') === '1';
  if (one) {
    document.documentElement.classList.add('one');
    document.body.classList.add('one');
  }
  var canvas = document.getElementById('canvas');
  var note = document.getElementById('note');
  var closed = document.getElementById('closed');
  var buttons = ['export', 'import', 'keys'].map(function (id) {
    return document.getElementById(id);
  });
  function enable(on) { buttons.forEach(function (b) { b.disabled = !on; }); }
  function say(text) { note.textContent = text; }
  // A step of the start on the page's clock (start.js names them).
  function mark(step) { if (window.zdstart) zdstart.mark(step); }
  // What the program printed last: the cause when it stops at its start.
  var printed = [];
  // A failure at the start, or the end of the trainer: said big over the screen.
  function shutter(big, small) {
    closed.textContent = '';
    var line = document.createElement('div');
    line.textContent = big;
    closed.appendChild(line);
    if (small) {
      var more = document.createElement('small');
      more.textContent = small;
      closed.appendChild(more);
    }
    closed.classList.add('open');
  }
  // The canvas black, as before the start screen was shown.
  function blank() {
    zd.context.fillStyle = '#000';
    zd.context.fillRect(0, 0, 640, 480);
  }
  function startfailed(cause) {
    zd.running = zd.taking = false;
    if (!zd.frames) blank();
    zdfolder.keepoffline();
    enable(false);
    shutter(cause, 'The trainer could not start. Reload the page to try again.');
    say('');
  }
  var zd = {
    events: [], frames: 0, framepending: false, waiting: null, running: false, taking: true,
    canvas: canvas, screen: document.getElementById('screen'),
    context: canvas.getContext('2d', { alpha: false }),
    // When the student last pressed a key or a button (the voice lets a word finish before it).
    inputat: -1,
    wake: function () { var w = zd.waiting; zd.waiting = null; if (w) w(); },
    // Input for the program. What comes while the start screen is shown before the program
    // runs is kept for it, as a desktop's window keeps what comes while its program starts;
    // none is kept while another tab has the trainer, nor once it has ended.
    push: function (e) {
      if (!zd.taking) return;
      if (e[0] === 1 || (e[0] === 2 && e[1] !== 0)) zd.inputat = performance.now();
      zd.events.push(e);
      zd.wake();
    },
    finished: function (status) {
      zd.running = zd.taking = false;
      // This tab's copy of the files is no longer kept in step: no more exports or imports.
      enable(false);
      if (document.activeElement === typing) canvas.focus();
      if (status !== 0 || zd.frames === 0) {
        var cause = printed.length ? printed.slice(-4).join('\n')
                                   : 'The trainer stopped (' + status + ').';
        startfailed(cause);
      } else {
        shutter('You can close this tab', 'Reloading the page starts the trainer again.');
      }
      if (window.zdstart && zdstart.release) zdstart.release();
    },
    // The start screen is on the canvas: the rest of the start goes on behind it, after the
    // browser has painted this frame.
    firstshown: function () {
      mark('first frame');
      setTimeout(zdfolder.keepoffline, 0);
    },
    // After every save and delete the program copies its files to the browser's storage.
    synced: function (ok) {
      if (ok) keepstorage();
      setTimeout(refresh, 0);
    }
  };
  window.zd = zd;

  // ---- Scaling: the largest size that fits the page, in whole device-pixel steps when one
  // fills nearly as much, else exactly to fit; crisp pixels either way ----
  function fit() {
    if (one) return;
    var box = zd.screen.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var s = Math.min(box.width / 640, box.height / 480) * dpr;  // device pixels per pixel
    var whole = Math.floor(s);
    if (whole >= 1 && whole >= 0.9 * s) s = whole;
    // Whole device pixels, so that the edges stay sharp.
    var w = Math.max(1, Math.floor(640 * s)), h = Math.max(1, Math.floor(480 * s));
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  }
  window.addEventListener('resize', fit);
  // Zoom changes the pixel ratio; some browsers send no resize for it.
  function watchratio() {
    var m = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var again = function () { fit(); watchratio(); };
    if (m.addEventListener) m.addEventListener('change', again, { once: true });
  }
  watchratio();
  if (window.ResizeObserver) new ResizeObserver(fit).observe(zd.screen);
  // A hidden tab draws no frames; the program looks again once it is shown.
  document.addEventListener('visibilitychange', function () { zd.wake(); });
  fit();

  // ---- Pointer: mouse, touch and pen, every button change an event of its own ----
  function at(e) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * 640 / r.width),
            Math.floor((e.clientY - r.top) * 480 / r.height)];
  }
  // The last button word and place sent, so that leaving the page can let go of the buttons.
  var held = 0, lastat = [0, 0];
  function send(buttons, p) {
    held = buttons; lastat = p;
    zd.push([2, buttons, p[0], p[1]]);
  }
  function pointer(e) { send(e.buttons & 7, at(e)); }
  // A release while the page has no focus never arrives: let go of the buttons now.
  window.addEventListener('blur', function () { if (held) send(0, lastat); });
  canvas.addEventListener('pointerdown', function (e) {
    if (document.activeElement !== typing) canvas.focus();
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    // A tap carries no button bits on some touch screens: it is a left press.
    if (e.pointerType !== 'mouse' && (e.buttons & 7) === 0) send(1, at(e));
    else pointer(e);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointerup', function (e) { pointer(e); e.preventDefault(); });
  canvas.addEventListener('pointercancel', pointer);
  canvas.addEventListener('pointerenter', function () { zd.push([3, 1]); });
  canvas.addEventListener('pointerleave', function (e) {
    if (e.pointerType === 'mouse') zd.push([3, 0]);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- Keys: the program turns key names into its bytes; the page keeps them from the browser ----
  window.addEventListener('keydown', function (e) {
    if (!zd.taking || e.isComposing) return;
    var t = e.target;
    if (t === typing) {
      // Text (and Backspace) reaches the trainer through the typing line's input events.
      if (e.key === 'Unidentified' || e.key === 'Process' || e.key === 'Backspace') return;
      if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) return;
    } else if (t && (t.tagName === 'SELECT' || t.tagName === 'BUTTON' || t.tagName === 'INPUT')) {
      return;
    }
    var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    zd.push([1, mods, e.key, e.code]);
    // The system's own shortcuts (Meta) stay with it; all else belongs to the trainer.
    if (!e.metaKey) e.preventDefault();
  });

  // ---- A touch screen's own keyboard: the Keyboard button focuses an invisible typing line;
  // what the line gains or loses becomes keys. A few blanks stay in it so that Backspace always
  // has something to delete (a keyboard sends nothing for Backspace on an empty line).
  var typing = document.getElementById('typing');
  var keysbutton = document.getElementById('keys');
  var blanks = '\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0';
  var typed = blanks;
  function resettyping() { typing.value = typed = blanks; }
  resettyping();
  typing.addEventListener('input', function () {
    var now = typing.value, same = 0;
    while (same < now.length && same < typed.length && now[same] === typed[same]) ++same;
    for (var k = same; k < typed.length; ++k) zd.push([1, 0, 'Backspace', 'Backspace']);
    Array.from(now.slice(same)).forEach(function (c) { zd.push([1, 0, c, '']); });
    typed = now;
    if (now.length < blanks.length || now.length > 64) resettyping();
  });
  typing.addEventListener('keydown', function (e) { if (e.key === 'Enter') resettyping(); });
  typing.addEventListener('focus', function () { keysbutton.setAttribute('aria-pressed', 'true'); });
  typing.addEventListener('blur', function () { keysbutton.setAttribute('aria-pressed', 'false'); });
  keysbutton.addEventListener('pointerdown', function (e) { e.preventDefault(); });
  keysbutton.addEventListener('click', function () {
    if (document.activeElement === typing) canvas.focus();
    else { resettyping(); typing.focus(); }
  });

  // ---- Leaving with an open session asks the browser's own question ----
  window.addEventListener('beforeunload', function (e) {
    if (zd.running && Module._webunsaved && Module._webunsaved()) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  // ---- The noun data: fetched from beside this page, so a teacher can replace the files ----
  function fetchbytes(name) {
    return fetch(name, { cache: 'no-cache' }).then(function (r) {
      if (!r.ok) throw new Error(name + ' could not be loaded (' + r.status + ' ' + r.statusText + ')');
      return r.arrayBuffer();
    }, function () {
      throw new Error(name + ' could not be loaded (no answer from the server)');
    });
  }
  // The class folder on the school's server, when zendrill.json or the link names one.
  var infolder = zdfolder.configure(say);
  // The lock and the storage, asked for by start.js as soon as it arrived (see there); when
  // this script runs first, it waits for that one. Its failure may have come before this
  // script ran: the page's load event, which waits for it either way, tells.
  var early = window.zdstart ? Promise.resolve(window.zdstart) : new Promise(function (done, fail) {
    function arrived() {
      if (window.zdstart) done(window.zdstart);
      else fail(new Error('start.js could not be loaded.'));
    }
    document.getElementById('early').addEventListener('load', arrived);
    window.addEventListener('load', arrived);
  });
  var sessionsdb = early.then(function (start) { return start.db; });
  // Fetched at once, side by side with the program's code, not after its loader has run.
  var nouns = Promise.all([fetchbytes('noun.ge'), fetchbytes('noun.key')]);
  // The program's code is compiled as it arrives, while its loader script is still on its way;
  // a server that does not call .wasm files application/wasm gets it compiled from the bytes.
  var wasm = fetch('zendrill.wasm');
  var compiled = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(wasm.then(function (r) { return r.clone(); }))
    : Promise.reject(new Error('no streaming'))).catch(function () {
    return wasm.then(function (r) {
      if (!r.ok) throw new Error('zendrill.wasm: ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (b) { return WebAssembly.compile(b); });
  });

  // ---- Framed by another site: the browser gives the page storage of its own there ----
  function sitename(host) {
    if (/^[0-9.]+$/.test(host) || host.indexOf(':') >= 0) return host;
    return host.split('.').slice(-2).join('.');
  }
  function framedelsewhere() {
    if (window.top === window.self) return false;
    var outer = null;
    if (location.ancestorOrigins && location.ancestorOrigins.length) {
      outer = location.ancestorOrigins[location.ancestorOrigins.length - 1];
    } else {
      try { outer = window.top.location.origin; } catch (err) { return true; }
    }
    try { return sitename(new URL(outer).hostname) !== sitename(location.hostname); } catch (err) {
      return true;
    }
  }
  var framed = framedelsewhere();
  var framednote = 'In another site\'s page the browser keeps these sessions apart from those at ' +
      location.host + ': export one to take it across.';

  // ---- Lasting storage: asked for at the first save, so the browser does not clear the
  // sessions when its disk runs short ----
  var askedkeep = false;
  function keepstorage() {
    // A class folder's page asks at its start (webfolder.js), for the device's copies.
    if (askedkeep || zdfolder.url || !navigator.storage || !navigator.storage.persist) return;
    askedkeep = true;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      if (!granted) {
        say('The browser keeps the sessions only while its disk has room: export the ones to' +
            ' keep.');
      }
    }, function () {});
  }

  // ---- Session files: export one, import one ----
  var FSDIR = '/sessions/';
  // Room for any session file, its block of review dates included.
  var FILEMAX = 65536;
  // Calls `fn(pointer)` with `size` bytes of the program's memory, freed afterwards.
  function withmemory(size, fn) {
    var p = Module._malloc(size);
    try { return fn(p); } finally { Module._free(p); }
  }
  function text(fn, n) {
    return withmemory(128, function (p) { return fn(n, p, 128) ? Module.UTF8ToString(p) : null; });
  }
  var list = document.getElementById('sessions');
  function refresh() {
    if (!zd.running) return;
    var FS = Module.FS, chosen = list.value;
    list.textContent = '';
    for (var n = 1; n <= 22; ++n) {
      var name = 'STU' + n;
      try { FS.stat(FSDIR + name); } catch (err) { continue; }
      var label = text(Module._websessionlabel, n);
      var o = document.createElement('option');
      o.value = name; o.textContent = label ? name + ': ' + label : name;
      list.appendChild(o);
    }
    if (chosen) list.value = chosen;
    if (!list.value && list.options.length) list.value = list.options[0].value;
    if (!list.options.length) {
      var none = document.createElement('option');
      none.textContent = 'No sessions yet'; none.value = '';
      list.appendChild(none);
    }
  }
  zd.refresh = refresh;
  list.addEventListener('focus', refresh);
  list.addEventListener('mousedown', refresh);
  function backtoscreen() { if (document.activeElement !== typing) canvas.focus(); }
  function download(bytes, name) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url; a.download = name;
    document.body.appendChild(a); a.click(); a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }
  document.getElementById('export').addEventListener('click', function () {
    refresh();
    var name = list.value;
    if (!name) { say('There is no session file to export.'); return; }
    var n = parseInt(name.slice(3), 10);
    // The open session as a save would write it now, drills since the last save included.
    var bytes = withmemory(FILEMAX, function (p) {
      var size = Module._websessionexport(n, p, FILEMAX);
      return size > 0 ? Module.HEAPU8.slice(p, p + size) : null;
    });
    if (!bytes) { say('Session file ' + name + ' could not be read.'); return; }
    var file = text(Module._websessionfilename, n) || name;
    download(bytes, file);
    say('Exported ' + name + ' as ' + file + (Module._webopen() === n
        ? ', with the work done since the last save.' : '.'));
    backtoscreen();
  });

  var ask = document.getElementById('ask');
  // Asks under the screen; `then(true)` for the first answer, `then(false)` for the second.
  function question(q, yes, no, then) {
    say('');
    document.getElementById('question').textContent = q;
    var by = document.getElementById('yes'), bn = document.getElementById('no');
    by.textContent = yes; bn.textContent = no;
    ask.classList.add('open');
    function answer(v) {
      ask.classList.remove('open');
      by.onclick = bn.onclick = null;
      then(v);
      backtoscreen();
    }
    by.onclick = function () { answer(true); };
    bn.onclick = function () { answer(false); };
    by.focus();
  }
  // Writes `bytes` as session `n` beside its place, renames it over it, then makes it lasting.
  // When the storage refuses it, the folder is put back as it was.
  function store(bytes, n, done) {
    var FS = Module.FS, name = FSDIR + 'STU' + n, temp = name + '.import';
    var before = null;
    try { before = FS.readFile(name); } catch (err) { before = null; }
    if (zdfolder.url) {
      // In a class folder the server takes the file first: a new number only where no file
      // is, a replacement only over the file as it was read.
      zdfolder.put(n, bytes, !before, false).then(function (put) {
        if (put === 1) {
          try { FS.writeFile(name, bytes); } catch (err) {}
          zdfolder.refresh();
        }
        done(put === 1);
      });
      return;
    }
    function putback() {
      try {
        if (before) FS.writeFile(name, before);
        else FS.unlink(name);
      } catch (err) {}
    }
    try {
      FS.writeFile(temp, bytes);
      FS.rename(temp, name);
    } catch (err) {
      try { FS.unlink(temp); } catch (e2) {}
      done(false);
      return;
    }
    FS.syncfs(false, function (err) {
      if (err) putback();
      done(!err);
    });
  }
  var file = document.getElementById('file');
  document.getElementById('import').addEventListener('click', function () {
    if (!zd.running) {
      say('The trainer is not running in this tab: nothing can be imported here now.');
      return;
    }
    file.click();
  });
  function imported(f, bytes) {
    // "STU3", "STU3-Schmidt-Anna-8a", "STU3-Schmidt-Anna-8a (1)": the number it had.
    var m = /^STU0*([1-9][0-9]?)(?![0-9])/i.exec(f.name);
    var info = withmemory(bytes.length + 16, function (p) {
      Module.HEAPU8.set(bytes, p + 16);
      var n = Module._webimportcheck(p + 16, bytes.length, m ? parseInt(m[1], 10) : 0, p);
      var found = Module.HEAP32.subarray(p >> 2, (p >> 2) + 4);
      return { slot: n, same: found[0], filerights: found[1], hererights: found[2],
               samehistory: found[3] === 1 };
    });
    if (info.slot === 0) { say(f.name + ' is damaged or not a session file: nothing was imported.'); return; }
    function put(n, how) {
      store(bytes, n, function (ok) {
        if (!ok) { say(f.name + ' could not be stored in the browser: nothing was imported.'); return; }
        refresh();
        list.value = 'STU' + n;
        say('Imported ' + f.name + ' ' + how + 'STU' + n + '.');
      });
    }
    if (info.same > 0) {
      var here = 'STU' + info.same;
      if (Module._webopen() === info.same) {
        say(f.name + ' is the session ' + here + ', which is open in the trainer: save it first,' +
            ' then import.');
        return;
      }
      function rights(n) { return n === 1 ? '1 right answer' : n + ' right answers'; }
      var newer = info.samehistory ? 'Both hold the same history.'
        : info.filerights > info.hererights ? 'The file looks newer (' +
          rights(info.filerights) + ' in its history, ' + here + ' ' + info.hererights + ').'
        : info.filerights < info.hererights ? here + ' looks newer (' +
          rights(info.hererights) + ' in its history, the file ' + info.filerights + ').'
        : 'Both hold ' + rights(info.filerights) + ', in different words.';
      question(f.name + ' is the same student\'s session as ' + here + '. ' + newer,
               'Replace ' + here, 'Keep ' + here, function (yes) {
                 if (yes) put(info.same, 'over ');
                 else say('Nothing was imported: ' + here + ' is kept as it was.');
               });
      return;
    }
    if (info.slot < 0) { say('All 22 session numbers are taken: delete one first.'); return; }
    put(info.slot, 'as ');
  }
  file.addEventListener('change', function () {
    var f = file.files[0];
    file.value = '';
    if (!f) return;
    // Far more than the largest session file with its review dates; the reader decides.
    if (f.size > FILEMAX) { say(f.name + ' is not a session file: nothing was imported.'); return; }
    f.arrayBuffer().then(function (data) { imported(f, new Uint8Array(data)); });
  });

  // ---- The program ----
  window.Module = {
    zd: zd,
    print: function (line) { console.log(line); printed.push(line); say(line); },
    printErr: function (line) { console.error(line); },
    // The sessions are read while the program's code is still compiling.
    preInit: [function () { storage(); }],
    instantiateWasm: function (imports, done) {
      compiled.then(function (module) {
        mark('compiled');
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          done(instance, module);
        });
      }).catch(function (err) {
        startfailed('The trainer could not be loaded (' + err + ').');
      });
      return {};
    },
    onAbort: function (what) { startfailed('The trainer stopped (' + what + ').'); },
    onRuntimeInitialized: function () {
      mark('main');
      zd.running = true;
      enable(true);
      canvas.focus();
      // The program's main has taken the session folder as its own by the time it first waits.
      setTimeout(refresh, 0);
    }
  };
  // One tab of this browser at a time (start.js holds the lock). The program is fetched and
  // compiled at once; it starts when this tab holds the lock and has read the sessions (only
  // then, so that it never reads a copy older than the last tab's). The sessions are read into
  // the runtime's file system as soon as its loader has run, while the code may still be
  // compiling.
  var locked = early.then(function (start) {
    return start.lock.then(function (atonce) {
      if (atonce) return;
      // No start screen and no input here until it is this tab's turn.
      zd.taking = false;
      zd.events.length = 0;
      blank();
      say('Zendrill is already open in another tab of this browser: it starts here once that ' +
          'tab is closed.');
      return start.waiting.then(function () {
        zd.taking = true;
        say(framed ? framednote : '');
      });
    });
  });
  // Holds the program back until the sessions and the noun data are in place. When the noun
  // data cannot be had, the program does not start: the page says why.
  function storage() {
    var FS = Module.FS;
    Module.addRunDependency('storage');
    locked.then(function () { return infolder; }).then(function (remote) {
      FS.mkdir('/sessions');
      // The class folder's copies, in memory; else the page's lasting storage: IndexedDB,
      // through emscripten's IDBFS.
      var read = remote ? zdfolder.start(FS) : sessionsdb.then(function (db) {
        var idbfs = Module.IDBFS || window.IDBFS;
        // The runtime keeps one open database per mount point; this one is made as it makes it.
        var name = zdstart.SESSIONSDB;
        if (db && idbfs.DB_VERSION === zdstart.DBVERSION &&
            idbfs.DB_STORE_NAME === zdstart.DBSTORE && !idbfs.dbs[name])
          idbfs.dbs[name] = db;
        else if (db)
          db.close();
        return new Promise(function (done) {
          FS.mount(idbfs, {}, name);
          FS.syncfs(true, function (err) {
            mark('sessions read');
            if (err) say('The browser\'s storage could not be read: sessions will not be kept.');
            done();
          });
        });
      });
      if (remote) sessionsdb.then(function (db) { if (db) db.close(); });
      var data = nouns.then(function (files) {
        FS.mkdirTree('/data');
        FS.writeFile('/data/noun.ge', new Uint8Array(files[0]));
        FS.writeFile('/data/noun.key', new Uint8Array(files[1]));
      });
      return Promise.all([read, data]);
    }).then(function () {
      if (framed) say(framednote);
      Module.removeRunDependency('storage');
    }, function (err) { startfailed(err.message); });
  }
  // The program's loader, zendrill.js, runs next (a deferred script after this one).
  document.getElementById('loader').onerror = function () {
    startfailed('zendrill.js could not be loaded.');
  };
})();
