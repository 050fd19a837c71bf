// The page's side of the web backend (page.h): the canvas, the key
// presses and the on-screen keys, the title and icon, and what the page
// says under the canvas.
//
// The game draws into #screen, 800 x 600 pixels, never shown; #view shows
// it at the largest size the window leaves room for, up to 800 x 600 CSS
// pixels, drawn at the device's own pixels and placed on whole ones. At a
// whole number of device pixels per canvas pixel each is an exact block;
// at a ratio above 1 but not whole, each is a block of the next whole
// number first, then the picture is smoothed down to the exact size;
// below 1 it is smoothed, so that no line is lost.
mergeInto(LibraryManager.library, {
  $zorvanta: {
    width: 800,
    height: 600,
    canvas: null,
    context: null,
    view: null,
    blocks: null,
    press: null,
    changed: null,  // the box of the game's canvas not yet shown: [x0, y0, x1, y1]
    frame: 0,
    margin: 8,
    gap: 8,
  },

  $zorvantaLayout__deps: ['$zorvanta'],
  $zorvantaLayout: {
    // The device pixels per canvas pixel that fit a box of CSS pixels,
    // never above the device's own ratio (800 x 600 CSS pixels).
    ratioFor: function(width, height, dpr) {
      return Math.max(0, Math.min(dpr, width * dpr / zorvanta.width, height * dpr / zorvanta.height));
    },

    // A CSS length on whole device pixels.
    onDevicePixels: function(length, dpr) {
      return Math.round(length * dpr) / dpr;
    },

    // Sizes the view for the window, beside or under the keys where they
    // show (whichever leaves the larger canvas), and places what the page
    // says under it.
    arrange: function() {
      var dpr = window.devicePixelRatio || 1;
      var keys = document.getElementById('keys');
      var said = document.getElementById('said');
      var m = zorvanta.margin, gap = zorvanta.gap;
      var width = document.documentElement.clientWidth - 2 * m;
      var height = window.innerHeight - 2 * m - said.offsetHeight;
      var keysWidth = keys.hidden ? 0 : keys.offsetWidth + gap;
      var keysHeight = keys.hidden ? 0 : keys.offsetHeight + gap;
      var under = this.ratioFor(width, height - keysHeight, dpr);
      var beside = this.ratioFor(width - keysWidth, height, dpr);
      var keysBeside = !keys.hidden && beside > under;
      var ratio = keysBeside ? beside : under;
      var view = zorvanta.view;
      view.width = Math.max(1, Math.floor(zorvanta.width * ratio));
      view.height = Math.max(1, Math.round(view.width * zorvanta.height / zorvanta.width));
      var cssWidth = view.width / dpr, cssHeight = view.height / dpr;
      view.style.width = cssWidth + 'px';
      view.style.height = cssHeight + 'px';
      var total = keysBeside ? cssWidth + keysWidth : cssWidth;
      var left = this.onDevicePixels(m + Math.max(0, (width - total) / 2), dpr);
      var top = this.onDevicePixels(m, dpr);
      view.style.left = left + 'px';
      view.style.top = top + 'px';
      var below = top + cssHeight + gap / 2;
      if (keysBeside) {
        keys.style.left = left + cssWidth + gap + 'px';
        keys.style.top = top + 'px';
      } else {
        keys.style.left = m + Math.max(0, (width - keys.offsetWidth) / 2) + 'px';
        keys.style.top = below + 'px';
        below += keysHeight;
      }
      said.style.left = left + 'px';
      said.style.top = below + 'px';
      said.style.width = Math.max(cssWidth, 200) + 'px';
      this.changed([0, 0, zorvanta.width, zorvanta.height]);
    },

    // A box of the game's canvas changed: shown at the next frame, with
    // what else changes before it.
    changed: function(box) {
      var c = zorvanta.changed;
      zorvanta.changed = c ? [Math.min(c[0], box[0]), Math.min(c[1], box[1]), Math.max(c[2], box[2]),
                              Math.max(c[3], box[3])] : box;
      if (!zorvanta.frame) zorvanta.frame = requestAnimationFrame(function() { zorvantaLayout.show(); });
    },

    // The changed box onto the view, by the rule above, with a canvas
    // pixel around it (smoothing reaches that far).
    show: function() {
      zorvanta.frame = 0;
      var c = zorvanta.changed;
      zorvanta.changed = null;
      if (!c) return;
      var view = zorvanta.view, context = view.getContext('2d', {alpha: false});
      var ratio = view.width / zorvanta.width;
      var x0 = Math.max(c[0] - 1, 0), y0 = Math.max(c[1] - 1, 0);
      var x1 = Math.min(c[2] + 1, zorvanta.width), y1 = Math.min(c[3] + 1, zorvanta.height);
      var source = zorvanta.canvas, scale = 1;
      if (ratio > 1 && !Number.isInteger(ratio)) {
        scale = Math.ceil(ratio);
        var blocks = zorvanta.blocks || (zorvanta.blocks = document.createElement('canvas'));
        if (blocks.width !== zorvanta.width * scale) {
          blocks.width = zorvanta.width * scale;
          blocks.height = zorvanta.height * scale;
        }
        var blocksContext = blocks.getContext('2d', {alpha: false});
        blocksContext.imageSmoothingEnabled = false;
        blocksContext.drawImage(source, x0, y0, x1 - x0, y1 - y0,
                                x0 * scale, y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale);
        source = blocks;
      }
      // Whole device pixels of the view that the box covers.
      var left = Math.floor(x0 * ratio), top = Math.floor(y0 * ratio);
      var right = Math.min(Math.ceil(x1 * ratio), view.width), bottom = Math.min(Math.ceil(y1 * ratio), view.height);
      var k = scale / ratio;
      context.imageSmoothingEnabled = !Number.isInteger(ratio);
      context.imageSmoothingQuality = 'high';
      context.drawImage(source, left * k, top * k, (right - left) * k, (bottom - top) * k,
                        left, top, right - left, bottom - top);
    },

    // Arranges again when the window's size or its device pixel ratio
    // changes (a zoom, a move to another screen).
    follow: function() {
      var layout = this;
      window.addEventListener('resize', function() { layout.arrange(); });
      var watchRatio = function() {
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function() { layout.arrange(); watchRatio(); }, {once: true});
      };
      watchRatio();
    },
  },

  zv_page_has_canvas__deps: ['$zorvanta'],
  zv_page_has_canvas: function() {
    zorvanta.canvas = document.getElementById('screen');
    zorvanta.view = document.getElementById('view');
    return zorvanta.canvas && zorvanta.view ? 1 : 0;
  },

  zv_page_open__deps: ['$zorvanta', '$zorvantaLayout', '$callUserCallback'],
  zv_page_open: function(title, icon, side, keyValue, keyRoom) {
    document.title = UTF8ToString(title);

    // The icon as the page's favicon.
    var iconCanvas = document.createElement('canvas');
    iconCanvas.width = iconCanvas.height = side;
    var pixels = new Uint8ClampedArray(HEAPU8.slice(icon, icon + side * side * 4).buffer);
    iconCanvas.getContext('2d').putImageData(new ImageData(pixels, side, side), 0, 0);
    document.getElementById('icon').href = iconCanvas.toDataURL('image/png');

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

    // On a touch screen, keys of the page's own: shown where the main
    // pointer is coarse, or from the first touch. A tap is the key typed.
    var keys = document.getElementById('keys');
    var showKeys = function() {
      if (!keys.hidden) return;
      keys.hidden = false;
      document.getElementById('keyboard').hidden = false;
      zorvantaLayout.arrange();
    };
    if (window.matchMedia('(pointer: coarse)').matches) showKeys();
    window.addEventListener('touchstart', showKeys, {passive: true, once: true});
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

    zorvantaLayout.arrange();
    zorvantaLayout.follow();
  },

  zv_page_put__deps: ['$zorvanta', '$zorvantaLayout'],
  zv_page_put: function(rgba, x, y, width, height) {
    // A view of the program's memory, made anew: the memory may have grown.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, zorvanta.width * zorvanta.height * 4);
    zorvanta.context.putImageData(new ImageData(pixels, zorvanta.width, zorvanta.height),
                                  0, 0, x, y, width, height);
    zorvantaLayout.changed([x, y, x + width, y + height]);
  },

  zv_page_close__deps: ['$zorvanta'],
  zv_page_close: function() {
    if (zorvanta.onKeyDown) window.removeEventListener('keydown', zorvanta.onKeyDown);
    zorvanta.onKeyDown = null;
    zorvanta.press = null;
  },

  zv_page_say: function(line) {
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
