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
