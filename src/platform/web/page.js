// The page's side of the web backend (page.h): the canvases, the key
// presses and the on-screen keys, the title and icon, and what the page
// says under the canvas.
//
// The game draws into #screen, 800 x 600 pixels, never shown; #view shows
// it at the largest size the window leaves room for, up to 800 x 600 CSS
// pixels, at the device's own pixels and placed on whole ones. The game
// makes the view's pixels itself, by its rule for any scale (scaled.h).
mergeInto(LibraryManager.library, {
  $zorvanta: {
    width: 800,
    height: 600,
    canvas: null,
    context: null,
    view: null,
    viewContext: null,
    ratioQuery: null,
    press: null,
    margin: 8,
    gap: 8,
    arrangedFor: '',
  },

  $zorvantaLayout__deps: ['$zorvanta'],
  // The page's first layout, in a task of its own as soon as the page is
  // parsed (this script is its last element), before the program starts
  // (module.js waits for it): the program's first task then lays out only
  // what it changes.
  $zorvantaLayout__postset: 'zorvantaLayout.laidOut = zorvantaLayout.layOutFirst();',
  $zorvantaLayout: {
    laidOut: null,

    layOutFirst: function() {
      var layout = this;
      return new Promise(function(resolve) {
        setTimeout(function() {
          document.body.classList.add('unplaced');
          if (window.matchMedia('(pointer: coarse)').matches) layout.showKeys();
          layout.room();
          resolve();
        });
      });
    },

    // On a touch screen, keys of the page's own: shown where the main
    // pointer is coarse, or from the first touch.
    showKeys: function() {
      var keys = document.getElementById('keys');
      if (!keys.hidden) return;
      keys.hidden = false;
      document.getElementById('keyboard').hidden = false;
      if (zorvanta.context) this.arrange();
    },

    // The room the page leaves the view and the keys, in CSS pixels, read
    // before anything is written, so that the page is laid out once.
    room: function() {
      var keys = document.getElementById('keys');
      var m = zorvanta.margin;
      return {
        width: document.documentElement.clientWidth - 2 * m,
        height: window.innerHeight - 2 * m - document.getElementById('said').offsetHeight,
        keysWidth: keys.offsetWidth,
        keysHeight: keys.offsetHeight,
      };
    },

    // The device pixels per canvas pixel that fit a box of CSS pixels,
    // never above the device's own ratio (800 x 600 CSS pixels): the
    // core's rule for a view of any size.
    ratioFor: function(width, height, dpr) {
      return _zv_page_view_scale(dpr, width * dpr, height * dpr);
    },

    // Whether a length of device pixels is a length the page can lay out
    // exactly: browsers keep lengths in 1/64 of a CSS pixel.
    laidOutExactly: function(devicePixels, dpr) {
      var units = devicePixels / dpr * 64;
      return Math.abs(units - Math.round(units)) < 1e-3;
    },

    // The device pixels nearest to a CSS length, at or after it (or, with
    // down, at or before it), that the page lays out exactly; where none
    // is near (a ratio such as 0.67 has few), the nearest at all.
    devicePixelsFor: function(length, dpr, down) {
      var nearest = down ? Math.floor(length * dpr + 1e-6) : Math.ceil(length * dpr - 1e-6);
      for (var step = 0; step < 16; ++step) {
        var pixels = nearest + (down ? -step : step);
        if (this.laidOutExactly(pixels, dpr)) return pixels;
      }
      return nearest;
    },

    // Sizes the view for the window, beside or under the keys where they
    // show (whichever leaves the larger canvas), and places what the page
    // says under it.
    arrange: function() {
      var dpr = window.devicePixelRatio || 1;
      var keys = document.getElementById('keys');
      var said = document.getElementById('said');
      var m = zorvanta.margin, gap = zorvanta.gap;
      var room = this.room();
      var width = room.width, height = room.height;
      var keysWidth = keys.hidden ? 0 : room.keysWidth + gap;
      var keysHeight = keys.hidden ? 0 : room.keysHeight + gap;
      // The same room as last time is the same arrangement: a browser may
      // tell of a resize that changed nothing (Chromium does as a phone's
      // page opens), and arranging again draws the whole view again.
      var arrangement = [dpr, width, height, keysWidth, keysHeight].join(' ');
      if (arrangement === zorvanta.arrangedFor) return;
      zorvanta.arrangedFor = arrangement;
      var under = this.ratioFor(width, height - keysHeight, dpr);
      var beside = this.ratioFor(width - keysWidth, height, dpr);
      var keysBeside = !keys.hidden && beside > under;
      var ratio = keysBeside ? beside : under;
      var view = zorvanta.view;
      view.width = Math.max(1, this.devicePixelsFor(zorvanta.width * ratio / dpr, dpr, true));
      view.height = Math.max(1, this.devicePixelsFor(view.width * zorvanta.height / zorvanta.width / dpr, dpr, true));
      var cssWidth = view.width / dpr, cssHeight = view.height / dpr;
      view.style.width = cssWidth + 'px';
      view.style.height = cssHeight + 'px';
      var total = keysBeside ? cssWidth + keysWidth : cssWidth;
      var left = this.devicePixelsFor(m + Math.max(0, (width - total) / 2), dpr) / dpr;
      var top = this.devicePixelsFor(m, dpr) / dpr;
      view.style.left = left + 'px';
      view.style.top = top + 'px';
      var below = top + cssHeight + gap / 2;
      if (keysBeside) {
        keys.style.left = left + cssWidth + gap + 'px';
        keys.style.top = top + 'px';
      } else {
        keys.style.left = m + Math.max(0, (width - room.keysWidth) / 2) + 'px';
        keys.style.top = below + 'px';
        below += keysHeight;
      }
      said.style.left = left + 'px';
      said.style.top = below + 'px';
      said.style.width = Math.max(cssWidth, 200) + 'px';
      document.body.classList.remove('unplaced');
      zorvanta.viewContext = view.getContext('2d', {alpha: false});
      _zv_page_view_sized(view.width, view.height);
    },

    // Arranges again when the window's size or its device pixel ratio
    // changes (a zoom, a move to another screen).
    follow: function() {
      var layout = this;
      window.addEventListener('resize', function() { layout.arrange(); });
      // The query is kept: one that is not may be collected, listener and all.
      var watchRatio = function() {
        zorvanta.ratioQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        zorvanta.ratioQuery.addEventListener('change', function() { layout.arrange(); watchRatio(); }, {once: true});
      };
      watchRatio();
    },
  },

  // Served, not opened from a file, the page keeps itself for playing
  // offline: its service worker (sw.js, beside it) caches the page, its
  // manifest and its icons. Without the worker (the page alone on a
  // server) the game plays all the same.
  $zorvantaKeepOffline: function() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('zorvanta: the page is not kept for playing offline:', error);
    });
  },

  zv_page_has_canvas__deps: ['$zorvanta'],
  zv_page_has_canvas: function() {
    zorvanta.canvas = document.getElementById('screen');
    zorvanta.view = document.getElementById('view');
    return zorvanta.canvas && zorvanta.view ? 1 : 0;
  },

  zv_page_open__deps: ['$zorvanta', '$zorvantaLayout', '$zorvantaKeepOffline', '$callUserCallback'],
  zv_page_open: function(title, icon, side, keyValue, keyRoom) {
    document.title = UTF8ToString(title);
    zorvantaKeepOffline();

    // The icon as the page's favicon, made in a task of its own.
    var pixels = new Uint8ClampedArray(HEAPU8.slice(icon, icon + side * side * 4).buffer);
    setTimeout(function() {
      var iconCanvas = document.createElement('canvas');
      iconCanvas.width = iconCanvas.height = side;
      iconCanvas.getContext('2d').putImageData(new ImageData(pixels, side, side), 0, 0);
      document.getElementById('icon').href = iconCanvas.toDataURL('image/png');
    });

    // Opaque: a canvas reads back transparent where nothing was drawn.
    zorvanta.context = zorvanta.canvas.getContext('2d', {alpha: false});
    zorvanta.context.fillStyle = '#000';
    zorvanta.context.fillRect(0, 0, zorvanta.width, zorvanta.height);

    // A key's value and modifiers to the game; whether it took the press.
    zorvanta.press = function(key, modifiers) {
      stringToUTF8(key, keyValue, keyRoom);
      var taken = false;
      callUserCallback(function() { taken = _zv_key_pressed(modifiers) !== 0; });
      return taken;
    };
    zorvanta.onKeyDown = function(event) {
      if (event.isComposing) return;
      var modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.getModifierState('AltGraph') ? 4 : 0);
      if (zorvanta.press(event.key, modifiers)) event.preventDefault();
    };
    // Keys reach the game wherever the page has the focus, without a click.
    window.addEventListener('keydown', zorvanta.onKeyDown);
    window.focus();

    // The on-screen keys from the first touch (zorvantaLayout.showKeys).
    // A tap is the key typed.
    var keys = document.getElementById('keys');
    window.addEventListener('touchstart', function() { zorvantaLayout.showKeys(); }, {passive: true, once: true});
    keys.addEventListener('pointerdown', function(event) {
      var key = event.target.closest('button');
      event.preventDefault();
      if (key && zorvanta.press) zorvanta.press(key.dataset.key, 0);
    });
    keys.addEventListener('contextmenu', function(event) { event.preventDefault(); });

    // A hidden tab's timers are slowed down: shown again, it is brought up
    // to date at once.
    document.addEventListener('visibilitychange', function() {
      if (!document.hidden && zorvanta.press) callUserCallback(function() { _zv_page_shown(); });
    });

    // The view is sized in a task of its own, before the first pass's.
    setTimeout(function() {
      zorvantaLayout.arrange();
      zorvantaLayout.follow();
    });
  },

  $zorvantaPut: function(context, rgba, x, y, width, height) {
    // A view of the program's memory, made anew: the memory may have grown.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), x, y);
  },

  zv_page_put__deps: ['$zorvanta', '$zorvantaPut'],
  zv_page_put: function(rgba, x, y, width, height) {
    zorvantaPut(zorvanta.context, rgba, x, y, width, height);
  },

  zv_page_put_view__deps: ['$zorvanta', '$zorvantaPut'],
  zv_page_put_view: function(rgba, x, y, width, height) {
    zorvantaPut(zorvanta.viewContext, rgba, x, y, width, height);
  },

  zv_page_close__deps: ['$zorvanta'],
  zv_page_close: function() {
    if (zorvanta.onKeyDown) window.removeEventListener('keydown', zorvanta.onKeyDown);
    zorvanta.onKeyDown = null;
    zorvanta.press = null;
  },

  zv_page_say: function(line) {
    document.body.classList.remove('unplaced');
    document.getElementById('status').textContent = UTF8ToString(line);
  },

  zv_page_end__deps: ['zv_page_close'],
  zv_page_end: function(status) {
    _zv_page_close();
    var said = document.getElementById('status');
    var again = status === 1 ? 'Reload the page to try again.' : 'Reload the page to play again.';
    said.textContent = (said.textContent ? said.textContent + ' ' : 'The game has ended. ') + again;
    document.body.classList.add('ended');
    document.body.dataset.status = status;
  },
});
