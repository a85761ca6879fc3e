// Runs inside the module before main: mounts the preferences store on
// IndexedDB (read in before the game starts, written back after each save)
// and puts the page's input script where --input finds it. Talks to the
// page through window.Hushfall (web/page.js).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var page = window.Hushfall;
  if (page && page.script !== null) {
    FS.mkdirTree('/run');
    FS.writeFile('/run/input.txt', page.script);
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('store');
  var settled = false;
  function ready(error) {
    if (settled) return;
    settled = true;
    if (error && page) page._storeFailed(error);
    removeRunDependency('store');
  }
  try {
    // In, then straight back out: a store that reads but cannot be written
    // (private browsing) is found before the game relies on it.
    FS.syncfs(true, function (error) {
      if (error) return ready(error);
      FS.syncfs(false, ready);
    });
  } catch (error) {
    ready(error);
  }
});

// One write to IndexedDB at a time; a save during one is written after it.
Module.flushStore = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error && window.Hushfall) window.Hushfall._storeFailed(error);
      else if (again) run();
      else if (window.Hushfall) window.Hushfall._storeFlushed();
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();

// SDL's audio calls this helper of later emscripten releases on the context
// it makes; here the page suspends it until the first touch, click or key.
function autoResumeAudioContext(context) {
  if (window.Hushfall) window.Hushfall._audioContext(context);
}

// SDL's audio calls its mixing callback through dynCall, which this
// emscripten release leaves out unless asked; the function table has it.
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}
