// The host page's side of the game: loads the module with a loading bar,
// keeps the canvas focused, tells the game the device kind and the page's
// focus changes (by class and operation name), asks for tilt where the
// browser wants a permission, and registers the service worker that keeps
// the game playable offline.
'use strict';

(function () {
  var bar = document.querySelector('#bar div');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');

  // The page's few texts come from the game's own texts file, in the
  // browser's language (English otherwise).
  var texts = null;
  function loadTexts() {
    if (texts) return texts;
    texts = fetch('LStrings.xml').then(function (r) { return r.text(); }).then(function (xml) {
      return new DOMParser().parseFromString(xml, 'application/xml');
    }).catch(function () { return null; });
    return texts;
  }
  var failed = false;
  function showError(id) {
    failed = true;  // the loading bar's figures stop here
    loadTexts().then(function (doc) {
      var lang = (navigator.language || 'en').slice(0, 2).toLowerCase();
      var text = '';
      var node = doc && doc.querySelector('string[id="' + id + '"]');
      if (node) {
        var el = node.querySelector(lang) || node.querySelector('en');
        text = el ? el.textContent : '';
      }
      status.textContent = text || id;
      status.className = 'error';
      loading.classList.remove('done');
    });
  }

  // "mobile" for a phone or tablet (a coarse pointer and no hover), as the
  // game's DeviceType entry point expects; "desktop" otherwise.
  function deviceKind() {
    if (navigator.userAgentData && typeof navigator.userAgentData.mobile === 'boolean' && navigator.userAgentData.mobile) {
      return 'mobile';
    }
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse) and (hover: none)').matches;
    return coarse ? 'mobile' : 'desktop';
  }

  function send(className, operation, argument) {
    return Module.ccall('nl_send', 'number', ['string', 'string', 'string'], [className, operation, argument || '']);
  }

  // The game stops when the page is hidden or the window loses focus, and
  // goes on when it is back: one BrowserBlur per loss, one BrowserFocus per
  // return.
  var blurred = false;
  function followFocus(event) {
    var type = event && event.type;
    var away = type === 'blur' || type === 'pagehide' ? true
             : document.hidden;
    if (away === blurred) return;
    blurred = away;
    Module._nl_page_focus(away ? 0 : 1);
    send('WebGL_Control', away ? 'BrowserBlur' : 'BrowserFocus');
  }

  // In the installed app (fullscreen, no browser buttons) the phone's back
  // button is the game's Escape, as in a native app, instead of leaving the
  // game. In a browser tab it goes back as usual.
  function followBackButton() {
    var app = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!app) return;
    history.pushState({nitrolanes: true}, '');
    window.addEventListener('popstate', function () {
      Module.ccall('nl_key', null, ['string', 'number'], ['Escape', 1]);
      Module.ccall('nl_key', null, ['string', 'number'], ['Escape', 0]);
      history.pushState({nitrolanes: true}, '');
    });
  }

  // Phones ask before a page may read the tilt (iOS): the question has to
  // come from a touch, so the first one asks.
  function askForTilt() {
    var Motion = window.DeviceMotionEvent;
    if (Motion && typeof Motion.requestPermission === 'function') {
      Motion.requestPermission().catch(function () {});
    }
  }
  window.addEventListener('touchend', askForTilt, {once: true, capture: true});

  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    nlOnGameReady: function () {
      send('X', 'DeviceType', deviceKind());
      followBackButton();
      followFocus();
      document.addEventListener('visibilitychange', followFocus);
      ['pagehide', 'pageshow'].forEach(function (t) { window.addEventListener(t, followFocus); });
      window.addEventListener('blur', followFocus);
      window.addEventListener('focus', followFocus);
    },
    nlOnFirstFrame: function (ms) {
      Module.nlFirstFrameMs = ms;
      loading.classList.add('done');
      canvas.focus();
    },
    onAbort: function () { showError('WEB_LOAD_FAILED'); },
  };

  // The module's two big files are fetched here, with the loading bar
  // following both, and handed to the module when they are in.
  function download(name, onProgress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { onProgress(b.byteLength, b.byteLength); return b; });
      }
      var reader = response.body.getReader(), parts = [], loaded = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(loaded), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            onProgress(loaded, loaded);
            return bytes.buffer;
          }
          parts.push(step.value);
          loaded += step.value.length;
          onProgress(loaded, Math.max(total, loaded));
          return pump();
        });
      }
      return pump();
    });
  }
  function loadGame() {
    // Each file counts half: a file's size is known only once it starts.
    var progress = {wasm: [0, 1], data: [0, 1]};
    function show() {
      if (failed) return;
      var part = function (p) { return p[0] / Math.max(1, p[1]); };
      var pct = Math.min(100, Math.floor(50 * (part(progress.wasm) + part(progress.data))));
      bar.style.width = pct + '%';
      status.textContent = pct + '%';
    }
    Promise.all([
      download('nitrolanes.wasm', function (l, t) { progress.wasm = [l, t]; show(); }),
      download('nitrolanes.data', function (l, t) { progress.data = [l, t]; show(); }),
    ]).then(function (files) {
      Module.wasmBinary = files[0];
      Module.getPreloadedPackage = function () { return files[1]; };
      var script = document.createElement('script');
      script.src = 'nitrolanes.js';
      script.onerror = function () { showError('WEB_LOAD_FAILED'); };
      document.body.appendChild(script);
    }).catch(function (e) {
      console.warn('loading: ' + e);
      showError('WEB_LOAD_FAILED');
    });
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    showError('WEB_NO_WEBGL2');
  } else {
    loadGame();
  }
  // Clicks on the page give the game the keyboard.
  document.addEventListener('pointerdown', function () { canvas.focus(); });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('service worker: ' + e); });
    });
  }
})();
