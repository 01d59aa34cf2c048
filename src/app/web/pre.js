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

// One write to IndexedDB at a time; a request made meanwhile runs once the current one ends.
(function () {
  var busy = false, again = false;
  Module.coachwaySync = function () {
    if (typeof indexedDB === 'undefined') return;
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
