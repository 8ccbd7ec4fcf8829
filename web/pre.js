// Runs before the program starts (emcc --pre-js), in its scope. On a page: the address's query becomes the
// program's arguments (?seed=5 is --seed 5, ?headless alone is --headless; services=ORIGIN moves the
// publisher's services), and the data folder /data is loaded from the page's IndexedDB before main.
// Under node, nothing here: the program reads its arguments and keeps its files in memory.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
if (typeof window === 'object') {
  var jjParams = new URLSearchParams(location.search);
  Module.arguments = [];
  jjParams.forEach(function (value, name) {
    if (name === 'services') return;
    Module.arguments.push('--' + name);
    if (value !== '') Module.arguments.push(value);
  });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (jjParams.get('services')) ENV.JJ_SERVICES = jjParams.get('services');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('jj-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('joltjar: the saved data could not be read: ' + err);
      removeRunDependency('jj-data');
    });
  });
  // One copy to IndexedDB at a time; a request during one makes one more after it.
  var jjSaving = false, jjSaveAgain = false;
  Module.jjSaveData = function () {
    if (jjSaving) {
      jjSaveAgain = true;
      return;
    }
    jjSaving = true;
    FS.syncfs(false, function (err) {
      jjSaving = false;
      if (err) console.warn('joltjar: the data could not be saved: ' + err);
      if (jjSaveAgain) {
        jjSaveAgain = false;
        Module.jjSaveData();
      }
    });
  };
  window.addEventListener('pagehide', function () { Module.jjSaveData(); });
}
