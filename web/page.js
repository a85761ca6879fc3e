// Hushfall's page: downloads the module and its assets with a progress bar,
// shows a clear message for whatever stops the game (no WebGL 2, a failed
// download, a store that cannot be written, a crash), handles the first tap
// (full screen, landscape, sound) and offers two calls to tests and tools:
//
//   Hushfall.dump()             the game's state dump (live, or the final one)
//   Hushfall.play(script, args) a new run playing that input script with
//                               those command-line options, as the native
//                               runner's --input does (the page reloads into it)
//
// Options come from the address: ?args=--scene%203%20--seed%201 (space
// separated); without them a touch device starts in touch mode.
(function () {
  'use strict';

  var SCRIPT_KEY = 'hushfall.script';
  var ARGS_KEY = 'hushfall.args';
  var MODULE_FILES = ['hushfall.wasm', 'hushfall.data'];

  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var barFill = document.getElementById('bar-fill');
  var loadingText = document.getElementById('loading-text');

  function showMessage(title, text) {
    loading.hidden = true;
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
  }

  function showBanner(text) {
    var banner = document.getElementById('banner');
    banner.textContent = text;
    banner.hidden = false;
  }

  var Hushfall = (window.Hushfall = {
    frames: 0, // the game's frame count
    steps: 0, // frames run by this page, and the time they took
    stepMs: 0,
    stepTimes: [], // ms of each
    started: false,
    ended: false,
    failure: null,
    firstFrameAt: null, // ms since the page began loading
    storeWritable: true,
    storeFlushes: 0,
    script: null, // the input script this run plays, if any
    args: [],

    dump: function () {
      if (!window.Module || !Module._hf_web_dump) return null;
      return JSON.parse(Module.UTF8ToString(Module._hf_web_dump()));
    },

    play: function (script, args) {
      sessionStorage.setItem(SCRIPT_KEY, String(script));
      sessionStorage.setItem(ARGS_KEY, JSON.stringify(args || []));
      location.search = '?run=script';
    },

    // Called by the module (web/WebMain.cpp, web/pre.js).
    _frame: function (frame, stepMs) {
      Hushfall.frames = frame;
      Hushfall.stepMs += stepMs;
      Hushfall.steps += 1;
      if (Hushfall.stepTimes.length < 100000) Hushfall.stepTimes.push(stepMs);
      if (Hushfall.args.indexOf('--headless') >= 0) {
        // Nothing is drawn: the panel says what runs instead.
        loadingText.textContent = 'Running without a display: frame ' + frame;
        barFill.style.width = '100%';
      }
      if (Hushfall.firstFrameAt === null) {
        Hushfall.firstFrameAt = performance.now();
        if (Hushfall.args.indexOf('--headless') < 0) loading.hidden = true;
        document.dispatchEvent(new Event('hushfall-first-frame'));
      }
    },
    _event: function (kind, text) {
      if (kind === 'started') {
        Hushfall.started = true;
      } else if (kind === 'ended') {
        Hushfall.ended = true;
        Hushfall.failure = text || null;
        document.dispatchEvent(new Event('hushfall-ended'));
        if (text) showMessage('The game stopped', text);
      } else if (kind === 'failed') {
        Hushfall.failure = text;
        showMessage('The game could not start', text);
      }
    },
    _storeWritten: function () {
      if (Hushfall.storeWritable) Module.flushStore();
    },
    _storeFailed: function (error) {
      if (!Hushfall.storeWritable) return;
      Hushfall.storeWritable = false;
      console.warn('Hushfall: the store cannot be written:', error);
      showBanner('This browser does not let the game save (private browsing or blocked storage): ' +
                 'you can play, but settings and progress are lost when the page closes.');
    },
    _audioContext: function (context) {
      if (audioContexts.indexOf(context) >= 0) return;
      audioContexts.push(context);
      if (!gestured && context.state !== 'closed') context.suspend();
    },
    audioState: function () {
      return audioContexts.map(function (context) { return context.state; });
    },
    _storeFlushed: function () {
      Hushfall.storeFlushes += 1;
    },
  });

  // --- What this run is ----------------------------------------------------

  function argsOfPage() {
    if (params.get('run') === 'script') {
      Hushfall.script = sessionStorage.getItem(SCRIPT_KEY);
      var args = JSON.parse(sessionStorage.getItem(ARGS_KEY) || '[]');
      return Hushfall.script === null ? args : args.concat(['--input', '/run/input.txt']);
    }
    if (params.has('args')) return params.get('args').split(/\s+/).filter(Boolean);
    var touch = window.matchMedia && matchMedia('(pointer: coarse)').matches;
    return touch ? ['--touch'] : [];
  }

  // --- Sound starts suspended, and resumes on the first touch or click ----

  var audioContexts = [];
  var gestured = false;
  (function suspendAudioUntilGesture() {
    var Native = window.AudioContext || window.webkitAudioContext;
    if (!Native) return;
    function Suspended(options) {
      var context = new Native(options);
      Hushfall._audioContext(context);
      return context;
    }
    Suspended.prototype = Native.prototype;
    window.AudioContext = Suspended;
    if (window.webkitAudioContext) window.webkitAudioContext = Suspended;
  })();

  function resumeAudio() {
    gestured = true;
    audioContexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  }

  // --- The first tap: full screen and landscape where allowed -------------

  var askedFullscreen = false;
  function askFullscreen() {
    if (askedFullscreen) return;
    askedFullscreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    var asked = request.call(root, { navigationUI: 'hide' });
    var lock = function () {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(function () {}); // not every device allows it
    };
    if (asked && asked.then) asked.then(lock, function () {});
    else lock();
  }

  function onGesture(event) {
    resumeAudio();
    if (event.type === 'touchend' || (event.pointerType && event.pointerType !== 'mouse')) askFullscreen();
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  });

  // --- Download with progress, then start the module -----------------------

  function fetchWithProgress(files, onProgress) {
    var loaded = files.map(function () { return 0; });
    var totals = files.map(function () { return 0; });
    function report() {
      var sum = function (a) { return a.reduce(function (x, y) { return x + y; }, 0); };
      onProgress(sum(loaded), sum(totals));
    }
    return Promise.all(files.map(function (file, i) {
      return fetch(file).then(function (response) {
        if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
        totals[i] = Number(response.headers.get('Content-Length')) || 0;
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        var reader = response.body.getReader();
        var chunks = [];
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return new Blob(chunks).arrayBuffer();
            chunks.push(step.value);
            loaded[i] += step.value.length;
            totals[i] = Math.max(totals[i], loaded[i]);
            report();
            return pump();
          });
        }
        return pump();
      }, function (error) {
        throw new Error(file + ': ' + (error && error.message ? error.message : 'network error'));
      });
    }));
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  function failBeforeStart(title, text) {
    Hushfall.failure = text;
    showMessage(title, text);
  }

  // Anything thrown before the first frame is a failure to start.
  window.addEventListener('error', function (event) {
    if (Hushfall.firstFrameAt === null && !Hushfall.failure)
      failBeforeStart('The game could not start', String(event.message || event.error));
  });

  function start() {
    if (!hasWebGl2()) {
      failBeforeStart('This browser cannot show the game',
                      'Hushfall needs WebGL 2, which this browser does not offer or has switched off. ' +
                      'Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
      return;
    }
    var args = argsOfPage();
    Hushfall.args = args;
    fetchWithProgress(MODULE_FILES, function (loaded, total) {
      var share = total > 0 ? Math.min(1, loaded / total) : 0;
      barFill.style.width = (share * 100).toFixed(1) + '%';
      loadingText.textContent = 'Loading… ' + (loaded / 1048576).toFixed(1) + ' / ' +
                                (total / 1048576).toFixed(1) + ' MB';
    }).then(function (buffers) {
      loadingText.textContent = 'Starting…';
      window.Module = {
        canvas: canvas,
        arguments: args,
        wasmBinary: new Uint8Array(buffers[0]),
        getPreloadedPackage: function () { return buffers[1]; },
        print: function (text) { console.log(text); },
        // The game's log lines name their level.
        printErr: function (text) {
          if (/^error:/.test(text)) console.error(text);
          else if (/^warning:/.test(text)) console.warn(text);
          else console.log(text);
        },
        onAbort: function (what) {
          Hushfall.failure = String(what);
          showMessage('The game stopped', 'Something went wrong inside the game (' + what + '). Reload the page to play again.');
        },
      };
      var script = document.createElement('script');
      script.src = 'hushfall.js';
      script.onerror = function () {
        failBeforeStart('The game could not be downloaded', 'hushfall.js could not be loaded. Check the connection and reload the page.');
      };
      document.body.appendChild(script);
    }, function (error) {
      failBeforeStart('The game could not be downloaded',
                      'A file of the game did not arrive (' + error.message + '). Check the connection and reload the page.');
    });
  }

  start();
})();
