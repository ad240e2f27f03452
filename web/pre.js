// Browser build: joins the game to its page before main() runs (linked in by cmake/Web.cmake).
//   ?args=--autoplay%20--frames%201000   the desktop command line's options, split at spaces
//   ?env=NAME=value (repeatable)         environment-style settings the game reads with getenv
// Settings live under /data, backed by the browser's IndexedDB: read back before main() starts,
// written back by Module.ashSyncStorage (the game calls it when the file changes, on hide, at the end).
(function () {
  var query = typeof location != 'undefined' ? new URLSearchParams(location.search) : new URLSearchParams();
  var args = query.get('args');
  if (args !== null) Module['arguments'] = args.split(/\s+/).filter(function (a) { return a.length > 0; });

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    query.getAll('env').forEach(function (pair) {
      var m = /^([A-Za-z_][A-Za-z0-9_]*)=([\s\S]*)$/.exec(pair);
      if (m) ENV[m[1]] = m[2];
      else err('error: web: ignored ?env=' + pair + ' (it takes NAME=value)');
    });
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('ash-storage');
    FS.syncfs(true, function (e) {
      // Storage refused (a private window, say): the game runs with defaults and says so.
      if (e) err('error: web: browser storage cannot be read: ' + e);
      removeRunDependency('ash-storage');
    });
  });

  var writing = false, again = false;
  Module['ashSyncStorage'] = function store() {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (e) {
      writing = false;
      if (e) err('error: web: the settings cannot be stored: ' + e);
      else if (Module['ashStored']) Module['ashStored']();
      if (again) { again = false; store(); }
    });
  };
})();
