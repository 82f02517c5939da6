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
  function showError(id) {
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
    setStatus: function (text) {
      // "Downloading data... (12/34)" while the module's files arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var pct = Math.floor(100 * Number(m[1]) / Math.max(1, Number(m[2])));
        bar.style.width = pct + '%';
        status.textContent = pct + '%';
      } else if (!text) {
        bar.style.width = '100%';
        status.textContent = '100%';
      }
    },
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
  window.addEventListener('error', function (e) {
    if (e && e.target && e.target.tagName === 'SCRIPT') showError('WEB_LOAD_FAILED');
  }, true);

  if (!document.createElement('canvas').getContext('webgl2')) {
    showError('WEB_NO_WEBGL2');
  }
  // Clicks on the page give the game the keyboard.
  document.addEventListener('pointerdown', function () { canvas.focus(); });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('service worker: ' + e); });
    });
  }
})();
