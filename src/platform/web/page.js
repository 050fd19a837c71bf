// The page's side of the web backend (page.h): the canvas, the key
// presses, the title and icon, and what the page says under the canvas.
mergeInto(LibraryManager.library, {
  $zorvanta: {
    width: 800,
    height: 600,
    canvas: null,
    context: null,
    onKeyDown: null,
  },

  zv_page_has_canvas__deps: ['$zorvanta'],
  zv_page_has_canvas: function() {
    zorvanta.canvas = document.getElementById('screen');
    return zorvanta.canvas ? 1 : 0;
  },

  zv_page_open__deps: ['$zorvanta', '$callUserCallback'],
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

    // Keys reach the game wherever the page has the focus, without a click.
    zorvanta.onKeyDown = function(event) {
      if (event.isComposing) return;
      var modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.getModifierState('AltGraph') ? 4 : 0);
      stringToUTF8(event.key, keyValue, keyRoom);
      callUserCallback(function() {
        if (_zv_key_pressed(modifiers)) event.preventDefault();
      });
    };
    window.addEventListener('keydown', zorvanta.onKeyDown);
    window.focus();
  },

  zv_page_put__deps: ['$zorvanta'],
  zv_page_put: function(rgba, x, y, width, height) {
    // A view of the program's memory, made anew: the memory may have grown.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, zorvanta.width * zorvanta.height * 4);
    zorvanta.context.putImageData(new ImageData(pixels, zorvanta.width, zorvanta.height),
                                  0, 0, x, y, width, height);
  },

  zv_page_close__deps: ['$zorvanta'],
  zv_page_close: function() {
    if (zorvanta.onKeyDown) window.removeEventListener('keydown', zorvanta.onKeyDown);
    zorvanta.onKeyDown = null;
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
