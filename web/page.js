// The page around the game: the loading screen, the no-WebGL 2 message, full screen and
// landscape on a touch device's first tap, the installed app's service worker, the end screen.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  function problem(text) {
    $('loading').hidden = true;
    $('problem-text').textContent = text;
    $('problem').hidden = false;
  }

  // Checked before downloading anything: without WebGL 2 the game cannot draw.
  var probe = document.createElement('canvas');
  if (!(window.WebAssembly && probe.getContext('webgl2'))) {
    problem('This browser cannot run Ashgrove: it needs WebGL 2 and WebAssembly. ' +
            'Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration turned on.');
    console.error('web: no WebGL 2 in this browser');
    return;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('web: no offline copy: ' + e); });
  }

  // Bytes of the download: the wasm (fetched here) and the packed assets (the loader reports them).
  var wasmBytes = 0, wasmTotal = 0, dataBytes = 0, dataTotal = 0;
  function progress() {
    var total = wasmTotal + dataTotal, done = wasmBytes + dataBytes;
    if (total > 0) {
      $('fill').style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
      $('what').textContent = 'Loading ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
    }
  }

  var coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
  var canvas = $('canvas');
  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    // The game logs everything to stderr; only its errors (and fatal "ashgrove: " lines) are errors.
    printErr: function (text) { (/^(error: |ashgrove: )/.test(text) ? console.error : console.log)(text); },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { dataBytes = +m[1]; dataTotal = +m[2]; progress(); }
    },
    // The wasm is fetched here to count its bytes, then compiled from memory.
    instantiateWasm: function (imports, ready) {
      fetch('ashgrove.wasm').then(function (response) {
        if (!response.ok) throw new Error('ashgrove.wasm: HTTP ' + response.status);
        wasmTotal = +response.headers.get('Content-Length') || 0;
        var reader = response.body.getReader(), parts = [];
        return (function pump() {
          return reader.read().then(function (r) {
            if (r.done) return new Blob(parts).arrayBuffer();
            parts.push(r.value);
            wasmBytes += r.value.length;
            if (wasmBytes > wasmTotal) wasmTotal = wasmBytes;  // a compressed transfer's length is smaller
            progress();
            return pump();
          });
        })();
      }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        ready(result.instance, result.module);
      }).catch(function (e) {
        problem('Ashgrove could not be loaded: ' + e.message);
        console.error('web: ' + e);
      });
      return {};
    },
    ashFirstFrame: function () {
      $('loading').hidden = true;
      window.ashFirstFrameAt = performance.now();
      console.log('web: first frame after ' + Math.round(window.ashFirstFrameAt) + ' ms');
    },
    ashGameEnded: function (status) {
      problem(status === 0 ? 'The game has ended. Reload the page to play again.'
                           : 'The game stopped with an error (status ' + status + '). Reload the page to try again.');
    },
    onAbort: function (what) { problem('Ashgrove stopped: ' + what); },
  };
  window.addEventListener('error', function (e) { console.error('web: ' + e.message); });
  canvas.addEventListener('webglcontextlost', function (e) {
    problem('The graphics were lost (the browser took WebGL away). Reload the page.');
    e.preventDefault();
  });

  // A touch device plays full screen, held sideways; browsers grant both only from a gesture.
  if (coarse) {
    var ask = function () {
      var root = document.documentElement;
      var full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : Promise.reject();
      full.then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* refused or not offered (an installed app already is) */ });
    };
    document.addEventListener('touchend', function once() {
      if (!document.fullscreenElement) ask();
    }, { passive: true });
  }
  canvas.focus();

  var script = document.createElement('script');
  script.src = 'ashgrove.js';
  script.onerror = function () { problem('Ashgrove could not be loaded (ashgrove.js). Check the connection and reload.'); };
  document.body.appendChild(script);
})();
