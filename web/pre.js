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

// Syncs run one at a time; writes during a sync get one more after it. pulauSavesStored is the number of
// the last write that storage holds (writes are counted in pulauSavesAsked).
Module['pulauSavesAsked'] = 0;
Module['pulauSavesStored'] = 0;
var pulauSyncing = false;
function pulauSync() {
  pulauSyncing = true;
  var covers = Module['pulauSavesAsked'];
  FS.syncfs(false, function (err) {
    pulauSyncing = false;
    if (err) console.error('[Save] tidak bisa menyimpan ke browser: ' + err);
    else Module['pulauSavesStored'] = covers;
    if (Module['pulauSavesAsked'] > covers) pulauSync();
  });
}
Module['pulauSyncSave'] = function () {
  Module['pulauSavesAsked']++;
  if (!pulauSyncing) pulauSync();
};
