// platformpage -- the page's side of the game's screen and keys (an Emscripten JS library).
//
// The screen: the 80 x 25 cells drawn on Module.canvas in a monospace font, in the console palette
// Module.quarnixPalette names ('modern', the default, or 'classic'). The picture is scaled to the
// canvas's parent with the cells' aspect kept (a cell twice as high as it is wide), and drawn in
// whole device pixels (devicePixelRatio), so the text stays crisp at any size and zoom. Only the
// rows that changed since the last picture are redrawn; a new layout redraws them all.
//
// The keys: DOM keydown and keyup by e.code (the physical key, whatever the layout) into the
// virtual-key codes, each true press and release handed to the program; autorepeats are not. The
// page losing focus or being hidden lets go of every key; being shown again ends a pause. The keys
// the game plays with do not reach the browser, so Space and the arrows do not scroll the page and
// Ctrl with a movement key does not save or bookmark it (Ctrl+W, Ctrl+T and Ctrl+N cannot be held
// back by a page: see the page's fullscreen and leave prompt).

var LibraryQuarnixPage = {
  $QuarnixPage: {
    kPalettes: {
      modern: [
        '#0c0c0c', '#0037da', '#13a10e', '#3a96dd', '#c50f1f', '#881798', '#c19c00', '#cccccc',
        '#767676', '#3b78ff', '#16c60c', '#61d6d6', '#e74856', '#b4009e', '#f9f1a5', '#f2f2f2'
      ],
      classic: [
        '#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
        '#808080', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff'
      ],
    },
    // e.code to virtual-key code; the left and right modifiers keep their own codes.
    kKeyCodes: {
      Backspace: 8,
      Tab: 9,
      Enter: 13,
      NumpadEnter: 13,
      Escape: 27,
      Space: 32,
      PageUp: 33,
      PageDown: 34,
      End: 35,
      Home: 36,
      ArrowLeft: 37,
      ArrowUp: 38,
      ArrowRight: 39,
      ArrowDown: 40,
      Insert: 45,
      Delete: 46,
      ShiftLeft: 160,
      ShiftRight: 161,
      ControlLeft: 162,
      ControlRight: 163,
      AltLeft: 164,
      AltRight: 165,
      Slash: 191,  // '/' and '?' on a US layout
    },
    // The keys the game plays with: the browser never acts on them while the game runs.
    kGameKeys: [
      'KeyW', 'KeyA', 'KeyS', 'KeyD', 'KeyQ', 'KeyE', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
      'ArrowRight', 'Space', 'Enter', 'NumpadEnter', 'KeyP', 'KeyM', 'KeyX', 'F1', 'Slash'
    ],

    canvas: null,
    context: null,
    palette: null,
    columns: 80,
    rows: 25,
    cells: null,   // the last picture: character and attribute of every cell
    drawn: null,   // the cells as they stand on the canvas
    cellWidth: 0,  // device pixels
    cellHeight: 0,
    ratio: 0,        // the device pixels per CSS pixel the layout was made for
    handlers: [],    // [target, event name, function] installed by open
    observer: null,  // the canvas's parent's size, watched while open
    // For the benchmarks: when the first picture was shown (milliseconds since the page started
    // loading), and the pictures drawn and the time their drawing took.
    times: {firstFrame: 0, frames: 0, drawMilliseconds: 0},

    virtualKey: function(code) {
      if (code in QuarnixPage.kKeyCodes)
        return QuarnixPage.kKeyCodes[code];
      if (/^Key[A-Z]$/.test(code))
        return code.charCodeAt(3);
      if (/^Digit[0-9]$/.test(code))
        return code.charCodeAt(5);
      var f = /^F([0-9]{1,2})$/.exec(code);
      if (f && +f[1] >= 1 && +f[1] <= 24)
        return 111 + +f[1];
      return -1;
    },

    listen: function(target, name, handler) {
      target.addEventListener(name, handler);
      QuarnixPage.handlers.push([target, name, handler]);
    },

    // Cell size in whole device pixels: the largest that fits the canvas's parent.
    layout: function() {
      var canvas = QuarnixPage.canvas;
      var parent = canvas.parentElement || document.body;
      var ratio = window.devicePixelRatio || 1;
      QuarnixPage.ratio = ratio;
      var width = Math.max(parent.clientWidth, 80) * ratio;
      var height = Math.max(parent.clientHeight, 50) * ratio;
      var cellWidth = Math.max(
          1, Math.floor(Math.min(width / QuarnixPage.columns, height / (2 * QuarnixPage.rows))));
      QuarnixPage.cellWidth = cellWidth;
      QuarnixPage.cellHeight = 2 * cellWidth;
      canvas.width = cellWidth * QuarnixPage.columns;
      canvas.height = QuarnixPage.cellHeight * QuarnixPage.rows;
      canvas.style.width = (canvas.width / ratio) + 'px';
      canvas.style.height = (canvas.height / ratio) + 'px';
      var context = canvas.getContext('2d', {alpha: false});
      // The font fills the cell's height and is narrowed until one character fits its width.
      var size = Math.floor(QuarnixPage.cellHeight * 0.82);
      context.font = size + 'px monospace';
      var advance = context.measureText('W').width;
      if (advance > cellWidth)
        size = Math.max(1, Math.floor(size * cellWidth / advance));
      context.font = size + 'px monospace';
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      QuarnixPage.context = context;
      if (QuarnixPage.drawn)
        QuarnixPage.drawn.fill(0xFFFF);
      if (QuarnixPage.cells)
        QuarnixPage.drawChanged();
    },

    drawRow: function(row) {
      var context = QuarnixPage.context;
      var palette = QuarnixPage.palette;
      var cells = QuarnixPage.cells;
      var columns = QuarnixPage.columns;
      var width = QuarnixPage.cellWidth;
      var height = QuarnixPage.cellHeight;
      var top = row * height;
      var first = row * columns * 2;
      // Backgrounds in runs of one colour, then the characters over them.
      for (var column = 0; column < columns;) {
        var background = (cells[first + column * 2 + 1] >> 4) & 15;
        var end = column + 1;
        while (end < columns && ((cells[first + end * 2 + 1] >> 4) & 15) == background)
          ++end;
        context.fillStyle = palette[background];
        context.fillRect(column * width, top, (end - column) * width, height);
        column = end;
      }
      var colour = -1;
      for (var column = 0; column < columns; ++column) {
        var character = cells[first + column * 2] & 0xFF;
        if (character <= 32)
          continue;
        var foreground = cells[first + column * 2 + 1] & 15;
        if (foreground != colour) {
          colour = foreground;
          context.fillStyle = palette[foreground];
        }
        context.fillText(
            character < 127 ? String.fromCharCode(character) : '?', column * width + width / 2,
            top + height / 2);
      }
    },

    drawChanged: function() {
      var cells = QuarnixPage.cells;
      var drawn = QuarnixPage.drawn;
      var length = QuarnixPage.columns * 2;
      for (var row = 0; row < QuarnixPage.rows; ++row) {
        var first = row * length;
        var same = true;
        for (var index = first; index < first + length; ++index)
          if (cells[index] != drawn[index]) {
            same = false;
            break;
          }
        if (same)
          continue;
        QuarnixPage.drawRow(row);
        drawn.set(cells.subarray(first, first + length), first);
      }
    },

    // The last picture's characters, one string per row.
    screenText: function() {
      var lines = [];
      for (var row = 0; row < QuarnixPage.rows; ++row) {
        var line = '';
        for (var column = 0; column < QuarnixPage.columns; ++column) {
          var character = QuarnixPage.cells[(row * QuarnixPage.columns + column) * 2] & 0xFF;
          line += character >= 32 && character < 127 ? String.fromCharCode(character) : '?';
        }
        lines.push(line);
      }
      return lines;
    },
  },

  quarnix_page_open__deps: ['$QuarnixPage'],
  quarnix_page_open: function() {
    if (typeof document === 'undefined' || !Module['canvas'])
      return 0;
    QuarnixPage.canvas = Module['canvas'];
    QuarnixPage.palette =
        QuarnixPage.kPalettes[Module['quarnixPalette']] || QuarnixPage.kPalettes.modern;
    QuarnixPage.handlers = [];
    QuarnixPage.listen(window, 'keydown', function(event) {
      var key = QuarnixPage.virtualKey(event.code);
      if (QuarnixPage.kGameKeys.indexOf(event.code) >= 0)
        event.preventDefault();
      if (key >= 0 && !event.repeat)
        _PlatformPageKey(key, 1);
    });
    QuarnixPage.listen(window, 'keyup', function(event) {
      var key = QuarnixPage.virtualKey(event.code);
      if (QuarnixPage.kGameKeys.indexOf(event.code) >= 0)
        event.preventDefault();
      if (key >= 0)
        _PlatformPageKey(key, 0);
    });
    QuarnixPage.listen(window, 'blur', function() {
      _PlatformPageFocusLost();
    });
    QuarnixPage.listen(document, 'visibilitychange', function() {
      if (document.visibilityState == 'hidden')
        _PlatformPageFocusLost();
      else
        _PlatformPageResumed();
    });
    // The page is going away: the run ends as after its last frame (its recording sealed). The
    // program's exit unwinds out of the call as an ExitStatus, which ends nothing else here.
    QuarnixPage.listen(window, 'pagehide', function() {
      try {
        _PlatformPageEnd();
      } catch (exit) {
        if (!(exit instanceof ExitStatus))
          throw exit;
      }
    });
    // The room the picture has changes with the window, the zoom (the pixel ratio) and the page
    // around it (a panel opened beneath it).
    QuarnixPage.listen(window, 'resize', function() {
      QuarnixPage.layout();
    });
    if (typeof ResizeObserver !== 'undefined') {
      QuarnixPage.observer = new ResizeObserver(function() {
        QuarnixPage.layout();
      });
      QuarnixPage.observer.observe(QuarnixPage.canvas.parentElement || document.body);
    }
    Module['quarnixScreenText'] = function() {
      return QuarnixPage.cells ? QuarnixPage.screenText() : [];
    };
    Module['quarnixTimes'] = function() {
      return QuarnixPage.times;
    };
    QuarnixPage.layout();
    return 1;
  },

  quarnix_page_present__deps: ['$QuarnixPage'],
  quarnix_page_present: function(cells, columns, rows) {
    var count = columns * rows * 2;
    if (columns != QuarnixPage.columns || rows != QuarnixPage.rows || !QuarnixPage.cells) {
      QuarnixPage.columns = columns;
      QuarnixPage.rows = rows;
      QuarnixPage.cells = new Uint16Array(count);
      QuarnixPage.drawn = new Uint16Array(count);
      QuarnixPage.layout();
    }
    var started = performance.now();
    // A window moved to a screen of another pixel ratio may resize nothing: each picture checks.
    if ((window.devicePixelRatio || 1) != QuarnixPage.ratio)
      QuarnixPage.layout();
    QuarnixPage.cells.set(HEAPU16.subarray(cells >> 1, (cells >> 1) + count));
    QuarnixPage.drawChanged();
    var times = QuarnixPage.times;
    if (times.frames++ == 0)
      times.firstFrame = started;
    times.drawMilliseconds += performance.now() - started;
  },

  quarnix_page_repaint__deps: ['$QuarnixPage'],
  quarnix_page_repaint: function() {
    if (QuarnixPage.drawn)
      QuarnixPage.drawn.fill(0xFFFF);
  },

  quarnix_page_close__deps: ['$QuarnixPage'],
  quarnix_page_close: function() {
    QuarnixPage.handlers.forEach(function(handler) {
      handler[0].removeEventListener(handler[1], handler[2]);
    });
    QuarnixPage.handlers = [];
    if (QuarnixPage.observer)
      QuarnixPage.observer.disconnect();
    QuarnixPage.observer = null;
  },

  quarnix_page_ended: function(status) {
    if (Module['onQuarnixEnded'])
      Module['onQuarnixEnded'](status);
  },
};

mergeInto(LibraryManager.library, LibraryQuarnixPage);
