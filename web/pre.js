// Runs inside the game's module before main: the save folder lives in IndexedDB, loaded before the game
// looks for a save and stored again after every write (the game writes a temporary file and renames it first).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('pulau-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('[Save] tidak bisa membaca simpanan browser: ' + err);
    removeRunDependency('pulau-save');
  });
});

// Syncs run one at a time; a write during a sync gets one more after it.
Module['pulauSavesStored'] = 0;
var pulauSyncing = false, pulauSyncAgain = false;
Module['pulauSyncSave'] = function () {
  if (pulauSyncing) { pulauSyncAgain = true; return; }
  pulauSyncing = true;
  FS.syncfs(false, function (err) {
    pulauSyncing = false;
    if (err) console.error('[Save] tidak bisa menyimpan ke browser: ' + err);
    else Module['pulauSavesStored']++;
    if (pulauSyncAgain) { pulauSyncAgain = false; Module['pulauSyncSave'](); }
  });
};
