// The teacher's page (report.html): reads the class folder into the report program's memory,
// runs zendrill-report there, and shows its page with the CSV table to download.
(function () {
  'use strict';
  var note = document.getElementById('note'), frame = document.getElementById('report');
  var csvlink = document.getElementById('csv');
  function say(text) { note.textContent = text; }
  var errors = [], printed = [];
  // What the report program writes to standard output with `args`.
  function run(args) {
    printed = [];
    errors = [];
    // The page names the folder by its address, not by its place in this runtime's memory.
    var status = Module.callMain(['/class', '--name', zdfolder.url].concat(args));
    if (status !== 0 && status !== undefined) throw new Error(errors.join(' ') || 'status ' + status);
    return printed.join('\n') + '\n';
  }
  var ready = new Promise(function (done) {
    window.Module = {
      // The report's pages come to standard output, line by line (a renamed file of this
      // runtime's memory cannot be opened again).
      print: function (t) { printed.push(t); },
      printErr: function (t) { console.error(t); if (t.indexOf('\r') < 0) errors.push(t); },
      onRuntimeInitialized: done
    };
  });
  // The trainer's files for starting offline, as the trainer's own page keeps them.
  zdfolder.keepoffline();
  var script = document.createElement('script');
  script.src = 'zendrill-report.js';
  document.body.appendChild(script);
  function bytes(name) {
    return fetch(name, { cache: 'no-cache' }).then(function (r) {
      return r.ok ? r.arrayBuffer().then(function (b) { return new Uint8Array(b); }) : null;
    }, function () { return null; });
  }
  function clear(FS, dir) {
    try { FS.readdir(dir).forEach(function (f) { if (f !== '.' && f !== '..') FS.unlink(dir + '/' + f); }); }
    catch (e) { FS.mkdirTree(dir); }
  }
  // Reads the folder into the report program's memory, as a desktop's mounted folder, and runs it.
  function make() {
    say('Reading the class folder …');
    var started = performance.now();
    zdfolder.configure(say).then(function (on) {
      if (!on) { say('No class folder is named (zendrill.json or ?folder=).'); return; }
      return Promise.all([zdfolder.readall(), bytes('noun.ge'), bytes('noun.key'), ready])
        .then(function (got) {
          var FS = Module.FS, files = got[0], count = Object.keys(files).length;
          clear(FS, '/class');
          Object.keys(files).forEach(function (n) { FS.writeFile('/class/STU' + n, files[n]); });
          if (got[1]) FS.writeFile('/class/noun.ge', got[1]);
          if (got[2]) FS.writeFile('/class/noun.key', got[2]);
          frame.srcdoc = run(['-o', '-']);
          var notes = errors.slice();
          var csv = run(['-o', '/tmp/report.html', '--csv', '-']);
          errors = notes;
          if (csvlink.href) URL.revokeObjectURL(csvlink.href);
          csvlink.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
          csvlink.hidden = false;
          window.reportms = performance.now() - started;
          window.reportat = performance.now();
          say(count + (count === 1 ? ' session file' : ' session files') + ' read from the class folder.' +
              (errors.length ? ' ' + errors.join(' ') : ''));
        });
    }).catch(function (e) {
      say('The class folder cannot be read (' + (e.code || e.message) + ').' +
          (errors.length ? ' ' + errors.join(' ') : ''));
    });
  }
  document.getElementById('again').addEventListener('click', make);
  make();
})();
