// Runs inside the game's module before main: saved progress lives in the browser's IndexedDB
// (IDBFS over the data folder). main waits until the stored copy has been read back.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share/coachway';
  FS.mkdirTree(dir);
  if (typeof indexedDB === 'undefined') return;  // node (tests of the build): memory only
  FS.mount(IDBFS, {}, dir);
  addRunDependency('coachway-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('coachway: saved progress could not be read from the browser: ' + err);
    removeRunDependency('coachway-storage');
  });
});

// One tab of the page keeps saved progress, as one running copy does on the desktop: the first
// holds a browser lock for its whole life (a closed or crashed tab lets it go). A later tab finds
// it held (Module.coachwayTabLock 'held'): the store opens as in use by another copy
// (FolderLock::take) and that tab never writes to IndexedDB. 'taken' is the holder; 'free' a
// later tab whose holder has gone (a reload keeps progress); 'none' where there are no Web Locks
// (each tab then keeps its own copy and the last write wins).
Module.coachwayTabLock = 'none';
Module.preRun.push(function () {
  if (typeof indexedDB === 'undefined') return;
  if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) {
    console.warn('coachway: this browser has no Web Locks API (or the page is not served from a secure ' +
                 'address): every tab of this page keeps its own saved progress, and the last one to write wins');
    return;
  }
  var name = 'coachway-saved-progress';
  addRunDependency('coachway-tab');
  var decided = false;
  var decide = function (state) {
    if (decided) return;
    decided = true;
    Module.coachwayTabLock = state;
    removeRunDependency('coachway-tab');
  };
  var hold = function (lock) {
    decide('taken');
    return new Promise(function () {});  // never settles: held until the tab goes
  };
  navigator.locks.request(name, { ifAvailable: true }, function (lock) {
    if (lock) return hold(lock);
    // A reloaded page's old document may hold it a moment longer: wait briefly before giving up.
    var stop = new AbortController();
    var timer = setTimeout(function () { stop.abort(); }, 1500);
    navigator.locks.request(name, { signal: stop.signal }, function (l) { clearTimeout(timer); return hold(l); })
      .catch(function () {
        decide('held');
        // Still in line: once the holder goes this tab may keep progress, from its next start (this
        // start read the other's and plays without saving). It holds the lock meanwhile, so no
        // tab opened later takes it first; a reload is this tab again.
        navigator.locks.request(name, function () {
          Module.coachwayTabLock = 'free';
          if (Module.onTabLockFree) Module.onTabLockFree();
          return new Promise(function () {});
        }).catch(function () {});
      });
  }).catch(function (err) {
    console.warn('coachway: the tab lock could not be asked for (' + err + '): saved progress as without Web Locks');
    decide('none');
  });
});

// One write to IndexedDB at a time; a request made meanwhile runs once the current one ends.
(function () {
  var busy = false, again = false;
  Module.coachwaySync = function () {
    if (typeof indexedDB === 'undefined') return;
    if (Module.coachwayTabLock === 'held') return;  // another tab's progress: never written over
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('coachway: saved progress could not be written to the browser: ' + err);
      else Module.coachwaySynced = (Module.coachwaySynced || 0) + 1;
      if (again) { again = false; Module.coachwaySync(); }
    });
  };
})();

// What the page and its checks may read of the game. The exports are called directly: while
// the game's loop waits for its next frame, ccall would take it for an asynchronous call.
function coachwayCall(name, arg) {
  var f = Module['_' + name];
  if (arg === undefined) return f();
  var n = lengthBytesUTF8(arg) + 1, p = _malloc(n);
  stringToUTF8(arg, p, n);
  try { return f(p); } finally { _free(p); }
}
Module.coachwayScene = function () { return UTF8ToString(coachwayCall('coachway_scene')); };
Module.coachwayPrefInt = function (key) { return coachwayCall('coachway_pref_int', key); };
Module.coachwayShown = function (path) { return coachwayCall('coachway_shown', path) === 1; };
Module.coachwayNotice = function () { return UTF8ToString(coachwayCall('coachway_notice')); };
// {throttle, brake, steer, kmh} as the game read them this frame, or null before the game runs.
Module.coachwayDrive = function () {
  var t = UTF8ToString(coachwayCall('coachway_drive'));
  if (!t) return null;
  var v = t.split(' ').map(Number);
  return { throttle: v[0], brake: v[1], steer: v[2], kmh: v[3] };
};
Module.coachwayTime = function () { return coachwayCall('coachway_time'); };
// {sound name: loudest on the page's output so far} for every sound heard.
Module.coachwayHeard = function () {
  var out = {};
  UTF8ToString(coachwayCall('coachway_heard')).split('\n').forEach(function (line) {
    var at = line.lastIndexOf(' ');
    if (at > 0) out[line.slice(0, at)] = Number(line.slice(at + 1));
  });
  return out;
};
// The middle of a UI object in the page's CSS pixels (the game screen is 16:9 with bars), or null.
Module.coachwayTapTarget = function (path) {
  var r = UTF8ToString(coachwayCall('coachway_rect', path));
  if (!r) return null;
  var v = r.split(' ').map(Number);
  var box = Module.canvas.getBoundingClientRect();
  var scale = Math.min(box.width / 1280, box.height / 720);
  var x0 = box.left + (box.width - 1280 * scale) / 2, y0 = box.top + (box.height - 720 * scale) / 2;
  return [x0 + (v[0] + v[2] / 2) * scale, y0 + (v[1] + v[3] / 2) * scale];
};
