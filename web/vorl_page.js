// The page around Vorl's program: the canvas, the queue of input the
// program takes at each look at its events, the system menu, the dialog,
// the dropped files and the download. The program (vorl.js) calls these
// through its web backend; nothing here runs the simulation.
'use strict';

var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); }
};

var VorlPage = (function () {
  // Event kinds, as display/web/web_window.cpp numbers them.
  var ButtonDown = 1, ButtonUp = 2, Move = 3, MenuKey = 4, MenuMouse = 5,
    Key = 6, Char = 7, Focus = 8, Drop = 9, Download = 10;
  var HeldShift = 0x100, HeldControl = 0x200;
  var FieldWidth = 336, FieldHeight = 402;
  // The frame drawn round the field, in CSS pixels (vorl_page.css).
  var FieldFrame = 4;
  // The first item of the window's Zoom submenu, as the program numbers
  // it; the page shows its own sizes there.
  var ZoomFirstId = 70, MaxZoom = 64, ZoomKey = 'vorl-zoom';
  // Files a fresh scene reads: dropped, they are stored for "Clear".
  var SceneInputs = ['init.txt', 'bg.raw', 'bg.pal'];
  var VirtualKeys = { ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Delete: 0x2E,
    ' ': 0x20, '.': 0xBE, '+': 0xBB, '=': 0xBB, '-': 0xBD, F9: 0x78, F12: 0x7B };
  // The modifiers held at a key press, above its virtual key, as the
  // program's key messages carry them.
  var KeyShift = 0x10000, KeyControl = 0x20000;
  // Ctrl keys the program takes from the browser: undo, redo, save now.
  var ControlKeys = { z: 0x5A, y: 0x59, s: 0x53 };
  // Dialog units: a quarter of the average character width, an eighth of
  // its height.
  var DialogUnitX = 7 / 4, DialogUnitY = 15 / 8;

  var page = {
    queue: [],
    dropLists: [],
    acceptDrops: false,
    pictureChanged: false,
    presents: 0,          // pictures the program presented
    paints: 0,            // pictures put into the canvas
    firstPaintAt: 0,      // ms after navigation
    closed: false,
    heldButtons: 0,       // buttons pressed on the canvas and not yet released
    eraser: false,        // the Eraser toggle: the primary button and a finger erase
    zoom: 'fit',          // 'fit', or whole device pixels per cell
    menuAnchor: { x: 0, y: 0 },
    menuOpen: null,       // the open menu's keyboard handler
    dialogOpen: null,     // the open dialog's keyboard handler
    fs: null
  };
  var canvas, context, image, wake = null, dropCount = 0, iconUrl = '';
  // The button each held mouse button stands for (the Eraser toggle).
  var mouseButtons = {};

  // What the player did that changes the scene or its settings: the
  // storage takes the scene soon after.
  var Changing = [ButtonUp, Key, Char, Drop];

  function post(kind, a, b, c, held) {
    page.queue.push([kind, a | 0, b | 0, c | 0, held | 0]);
    if (Changing.indexOf(kind) >= 0)
      VorlStore.changed();
    if (wake)
      wake();
  }

  page.takeEvent = function () {
    return page.queue.length ? page.queue.shift() : null;
  };

  page.takeDropList = function () {
    return page.dropLists.length ? page.dropLists.shift() : '';
  };

  // ---- the canvas

  // The program's picture, read in place from its memory.
  page.setPicture = function (memory, pixels, width, height) {
    image = new ImageData(new Uint8ClampedArray(memory, pixels, width * height * 4), width, height);
  };

  function flush() {
    if (!page.pictureChanged || !image)
      return;
    page.pictureChanged = false;
    Module._WebRenderPicture();
    context.putImageData(image, 0, 0);
    page.paints++;
    if (!page.firstPaintAt)
      page.firstPaintAt = performance.now();
  }

  // The room the field may take: the window less the page's padding, the
  // field's frame and the bar of controls above it (or beside it, on a
  // low landscape screen).
  function fieldRoom() {
    var frame = document.getElementById('frame'), bar = document.getElementById('bar');
    var style = getComputedStyle(frame), barStyle = getComputedStyle(bar), box = bar.getBoundingClientRect();
    var x = window.innerWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 2 * FieldFrame;
    var y = window.innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - 2 * FieldFrame;
    if (style.flexDirection === 'row')
      x -= box.width + parseFloat(barStyle.marginRight);
    else
      y -= box.height + parseFloat(barStyle.marginBottom);
    return { x: Math.max(x, 1), y: Math.max(y, 1) };
  }

  // The whole numbers of device pixels per cell at which the field fits:
  // every cell then the same crisp square.
  function wholeZooms(room) {
    var ratio = window.devicePixelRatio || 1, zooms = [];
    for (var k = 1; FieldWidth * k / ratio <= room.x && FieldHeight * k / ratio <= room.y; k++)
      zooms.push(k);
    return zooms;
  }

  // "Fit" is the largest scale that fits, a fraction too; a whole size
  // chosen in the Zoom submenu holds while it fits.
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1, room = fieldRoom();
    var scale = Math.min(room.x / FieldWidth, room.y / FieldHeight);
    if (page.zoom !== 'fit' && page.zoom / ratio <= scale)
      scale = page.zoom / ratio;
    canvas.style.width = (FieldWidth * scale) + 'px';
    canvas.style.height = (FieldHeight * scale) + 'px';
  }

  function setZoom(zoom) {
    page.zoom = zoom;
    try {
      localStorage.setItem(ZoomKey, String(zoom));
    } catch (error) {
      // Kept for this visit only.
    }
    fitCanvas();
  }

  function savedZoom() {
    var zoom = 0;
    try {
      zoom = parseInt(localStorage.getItem(ZoomKey), 10);
    } catch (error) {
      // No storage: "Fit".
    }
    return zoom >= 1 && zoom <= MaxZoom ? zoom : 'fit';
  }

  // The page's own Zoom submenu in place of the window's: "Fit", then the
  // whole sizes that fit.
  function withPageZoom(items) {
    return items.map(function (item) {
      if (!item.items || !item.items.length || item.items[0].id !== ZoomFirstId)
        return item;
      var zooms = wholeZooms(fieldRoom());
      var chosen = zooms.indexOf(page.zoom) >= 0 ? page.zoom : 'fit';
      var list = [{ text: 'Fit', pageZoom: 'fit', checked: chosen === 'fit' }];
      zooms.forEach(function (k) { list.push({ text: k + 'x', pageZoom: k, checked: chosen === k }); });
      return { text: item.text, items: list };
    });
  }

  // The cell under a point of the page; outside the canvas too, as a drag
  // carries on there. Rounded down, from the canvas's exact box: at a
  // fractional scale or place, rounding would land a row off.
  function cellAt(event) {
    var box = canvas.getBoundingClientRect(), point = exactPoint(event);
    var x = Math.floor((point.x - box.left) * FieldWidth / box.width);
    var y = Math.floor((point.y - box.top) * FieldHeight / box.height);
    return { x: x, y: y, inside: x >= 0 && y >= 0 && x < FieldWidth && y < FieldHeight };
  }

  // Mouse events come in whole CSS pixels; the pointer event the browser
  // sends just before each of them has the fraction, which counts at a
  // fractional scale or on a high-density screen.
  var mousePoint = { x: NaN, y: NaN };

  function notePointer(event) {
    if (event.pointerType === 'mouse') {
      mousePoint.x = event.clientX;
      mousePoint.y = event.clientY;
    }
  }

  function exactPoint(event) {
    if (!(event instanceof PointerEvent) && Math.abs(mousePoint.x - event.clientX) < 1 &&
        Math.abs(mousePoint.y - event.clientY) < 1)
      return mousePoint;
    return { x: event.clientX, y: event.clientY };
  }

  // With the Eraser toggle on, the primary button erases as the secondary
  // one does.
  function erasing(buttons) {
    return page.eraser && (buttons & 1) ? (buttons & ~1) | 2 : buttons;
  }

  function held(event) {
    return erasing(event.buttons & 7) | (event.shiftKey ? HeldShift : 0) | (event.ctrlKey ? HeldControl : 0);
  }

  // ---- the program's waits

  // Puts the picture into the canvas, then gives the browser the rest of
  // this task. Back on a fresh task after ms, or as soon as input comes;
  // never inside the input's own event, so a key that opens the menu does
  // not reach it as well. A turn of no time comes back at once, but once
  // every display frame only after the browser has drawn one: fresh tasks
  // alone would let it paint a few times a second. Such turns put the
  // picture into the canvas only then, once a frame.
  page.wait = function (ms) {
    if (ms > 0)
      flush();
    return new Promise(function (resolve) {
      var timer = null, done = false;
      // A hidden tab draws no frames: its turns wait on a timer, which the
      // browser slows down, rather than on a frame that never comes.
      if (ms <= 0 && document.hidden && !page.queue.length)
        ms = 1;
      function finish() {
        if (done)
          return;
        done = true;
        wake = null;
        if (timer !== null)
          clearTimeout(timer);
        resolve();
      }
      if (ms <= 0 && performance.now() - lastFrameAt >= FrameMs) {
        requestAnimationFrame(function () {
          lastFrameAt = performance.now();
          flush();
          nextTask(finish);
        });
        return;
      }
      if (ms <= 0 || page.queue.length) {
        nextTask(finish);
        return;
      }
      timer = setTimeout(finish, ms);
      wake = function () { wake = null; nextTask(finish); };
    });
  };

  // A display frame, and when the page last let the browser draw one.
  var FrameMs = 1000 / 60, lastFrameAt = 0;

  // A fresh task without the clamping of nested timers.
  var channel = new MessageChannel(), pending = [];
  channel.port1.onmessage = function () { var f = pending.shift(); if (f) f(); };
  function nextTask(f) {
    pending.push(f);
    channel.port2.postMessage(0);
  }

  // ---- the system menu

  function menuAt(x, y) {
    page.menuAnchor = { x: x, y: y };
  }

  function canvasCorner() {
    var box = canvas.getBoundingClientRect();
    return { x: box.left, y: box.top };
  }

  // Shows the menu and settles with the chosen command id, 0 when it is
  // dismissed. The keys are the window's: Up and Down move (over the
  // separators, round the ends), Right and Enter open a submenu on its
  // first item, Left and Escape close one level, Enter chooses.
  page.trackMenu = function (items) {
    // The field as it stood when the menu opened, as the window shows it.
    flush();
    return new Promise(function (resolve) {
      var levels = [];
      function close(id) {
        levels.forEach(function (level) { level.element.remove(); });
        levels = [];
        document.removeEventListener('pointerdown', outside, true);
        page.menuOpen = null;
        if (id)
          VorlStore.changed();
        resolve(id);
      }
      // A press outside the menu dismisses it and goes no further: it
      // starts no drawing.
      function outside(event) {
        if (!event.target.closest || !event.target.closest('.vorl-menu')) {
          event.preventDefault();
          event.stopPropagation();
          close(0);
        }
      }
      function highlight(depth, index) {
        while (levels.length > depth + 1)
          levels.pop().element.remove();
        var level = levels[depth];
        level.hot = index;
        level.rows.forEach(function (row, i) { if (row) row.classList.toggle('hot', i === index); });
        if (index >= 0 && level.rows[index])
          level.rows[index].scrollIntoView({ block: 'nearest' });
      }
      function openSubmenu(depth, index, hotFirst) {
        var item = levels[depth].items[index];
        var box = levels[depth].rows[index].getBoundingClientRect();
        highlight(depth, index);
        addLevel(item.items, box.right - 2, box.top - 3);
        if (hotFirst)
          highlight(depth + 1, step(levels[depth + 1], 1));
      }
      function choose(depth, index) {
        var item = levels[depth].items[index];
        if (item.pageZoom !== undefined) {
          close(0);
          setZoom(item.pageZoom);
        } else if (item.items)
          openSubmenu(depth, index, true);
        else
          close(item.grey ? 0 : item.id);
      }
      function step(level, direction) {
        var n = level.items.length, i = level.hot;
        for (var tries = 0; tries < n; tries++) {
          i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
          if (!level.items[i].separator)
            return i;
        }
        return -1;
      }
      function addLevel(list, x, y) {
        var depth = levels.length;
        var element = document.createElement('div');
        element.className = 'vorl-menu';
        element.setAttribute('role', 'menu');
        var level = { items: list, rows: [], hot: -1, element: element };
        list.forEach(function (item, index) {
          if (item.separator) {
            var line = document.createElement('div');
            line.className = 'separator';
            element.appendChild(line);
            level.rows.push(null);
            return;
          }
          var row = document.createElement('div');
          row.className = 'item' + (item.grey ? ' grey' : '');
          row.setAttribute('role', 'menuitem');
          row.innerHTML = '<span class="check"></span><span class="text"></span><span class="arrow"></span>';
          row.children[0].textContent = item.checked ? '\u2713' : '';
          row.children[1].textContent = item.text;
          row.children[2].textContent = item.items ? '\u25B8' : (item.key || '');
          row.addEventListener('mouseenter', function () {
            if (item.items)
              openSubmenu(depth, index, false);
            else
              highlight(depth, index);
          });
          row.addEventListener('click', function () { choose(depth, index); });
          element.appendChild(row);
          level.rows.push(row);
        });
        document.body.appendChild(element);
        // Kept inside the page, as the window system keeps a menu on screen.
        var width = element.offsetWidth, height = element.offsetHeight;
        element.style.left = Math.max(0, Math.min(x, window.innerWidth - width)) + 'px';
        element.style.top = Math.max(0, Math.min(y, window.innerHeight - height)) + 'px';
        levels.push(level);
      }
      page.menuOpen = function (event) {
        var depth = levels.length - 1, level = levels[depth];
        switch (event.key) {
        case 'ArrowDown':
        case 'ArrowUp':
          highlight(depth, step(level, event.key === 'ArrowDown' ? 1 : -1));
          break;
        case 'ArrowRight':
          if (level.hot >= 0 && level.items[level.hot].items)
            openSubmenu(depth, level.hot, true);
          break;
        case 'ArrowLeft':
          if (depth > 0)
            levels.pop().element.remove();
          break;
        case 'Escape':
          if (depth > 0)
            levels.pop().element.remove();
          else
            close(0);
          break;
        case 'Enter':
          if (level.hot >= 0)
            choose(depth, level.hot);
          break;
        case 'F10':
        case 'ContextMenu':
          close(0);
          break;
        default:
          return;
        }
      };
      addLevel(withPageZoom(items), page.menuAnchor.x, page.menuAnchor.y);
      document.addEventListener('pointerdown', outside, true);
    });
  };

  // ---- dialogs

  var dialogAnswerWaiting = null;
  var dialogAnswers = [];

  function answerDialog(answer) {
    if (dialogAnswerWaiting) {
      var settle = dialogAnswerWaiting;
      dialogAnswerWaiting = null;
      settle(answer);
    } else {
      dialogAnswers.push(answer);
    }
  }

  page.openDialog = function (description) {
    flush();
    var backdrop = document.createElement('div');
    backdrop.id = 'dialog-backdrop';
    var box = document.createElement('div');
    box.className = 'vorl-dialog';
    box.setAttribute('role', 'dialog');
    box.innerHTML = '<div class="title"><span></span><button type="button" aria-label="Close">\u2715</button></div>' +
      '<div class="body"></div>';
    box.querySelector('.title span').textContent = description.caption;
    box.querySelector('.title button').addEventListener('click', function () { answerDialog(0); });
    var body = box.querySelector('.body');
    body.style.width = Math.round(description.width * DialogUnitX) + 'px';
    body.style.height = Math.round(description.height * DialogUnitY) + 'px';
    var defaultId = 0;
    description.controls.forEach(function (control) {
      var element;
      if (control.kind === 0) {
        element = document.createElement('p');
        element.textContent = control.text;
      } else if (control.kind === 1) {
        element = document.createElement('img');
        element.src = iconUrl;
        element.alt = '';
        element.style.objectFit = 'none';
      } else if (control.kind === 2) {
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = control.text;
        element.addEventListener('click', function () { answerDialog(control.id); });
        defaultId = control.id;
      } else {
        return;
      }
      element.style.left = Math.round(control.x * DialogUnitX) + 'px';
      element.style.top = Math.round(control.y * DialogUnitY) + 'px';
      element.style.width = Math.round(control.width * DialogUnitX) + 'px';
      element.style.height = Math.round(control.height * DialogUnitY) + 'px';
      body.appendChild(element);
    });
    backdrop.appendChild(box);
    document.body.appendChild(backdrop);
    dialogAnswers = [];
    // Enter presses the default button; Escape does nothing, as the box
    // has no cancel button.
    page.dialogOpen = function (event) {
      if (event.key === 'Enter' && defaultId)
        answerDialog(defaultId);
    };
  };

  page.dialogAnswer = function () {
    if (dialogAnswers.length)
      return Promise.resolve(dialogAnswers.shift());
    return new Promise(function (resolve) { dialogAnswerWaiting = resolve; });
  };

  page.closeDialog = function () {
    var backdrop = document.getElementById('dialog-backdrop');
    if (backdrop)
      backdrop.remove();
    page.dialogOpen = null;
    dialogAnswerWaiting = null;
  };

  page.messageBox = function (text, caption) {
    window.alert(caption + '\n\n' + text);
  };

  // ---- files

  page.syncStorage = function () {
    return new Promise(function (resolve) {
      if (!page.fs || !VorlTabs.owns())
        return resolve();
      page.fs.syncfs(false, function (error) {
        if (error)
          console.error('vorl: the files could not be stored', error);
        resolve();
      });
    });
  };

  // A name the file system can hold in one folder: no slashes, no line
  // breaks (the drop list is one name a line).
  function safeName(name) {
    var clean = String(name).replace(/[\/\\\x00-\x1f\x7f]/g, '_');
    return clean === '' || clean === '.' || clean === '..' ? 'dropped' : clean;
  }

  // Each drop gets a folder of its own, so that a file dropped twice never
  // lands on the one the program has just saved into.
  function takeDroppedFiles(files) {
    dropCount++;
    var folder = '/dropped/' + dropCount;
    var reads = Array.prototype.map.call(files, function (file) {
      return VorlOpen.read(file).then(function (bytes) { return { name: safeName(file.name), bytes: bytes }; });
    });
    Promise.all(reads).then(function (read) {
      var list = [], stored = false;
      read.forEach(function (file) {
        if (SceneInputs.indexOf(file.name) >= 0) {
          page.fs.writeFile(file.name, file.bytes);
          stored = true;
          return;
        }
        page.fs.mkdirTree(folder);
        page.fs.writeFile(folder + '/' + file.name, file.bytes);
        list.push(folder + '/' + file.name);
      });
      if (stored) {
        page.syncStorage();
        VorlStore.tell(read.filter(function (file) { return SceneInputs.indexOf(file.name) >= 0; })
          .map(function (file) { return file.name; }).join(', ') + ' kept for the next fresh scene ("Clear").', true);
      }
      if (list.length) {
        page.dropLists.push(list.join('\n'));
        post(Drop);
      }
    }, function (error) {
      console.error('vorl: a dropped file could not be read', error);
      VorlStore.tell(error.told || 'The file could not be read: ' + error.message);
    });
  }

  // A file to open, dropped or chosen with "Open…": the program takes it
  // only when it could take a drop.
  function openFiles(files) {
    if (!files || !files.length || page.closed)
      return;
    if (!page.acceptDrops) {
      VorlStore.tell('Files cannot be opened now: close the menu or the box first.');
      return;
    }
    takeDroppedFiles(files);
  }

  // What became of a dropped or opened scene file (loaded 1, refused 0,
  // or -1: not taken at all).
  page.tellDrop = function (path, loaded, reason) {
    var name = path.slice(path.lastIndexOf('/') + 1);
    if (loaded > 0)
      VorlStore.tell('');
    else if (loaded === 0)
      VorlStore.tell('"' + name + '" was not opened' + (reason ? ' (' + reason + ')' : '') +
        ': the scene is as it was.');
    else
      VorlStore.tell('Files cannot be opened now: close the menu or the box first.');
  };

  page.offerDownload = function (path, name) {
    var bytes = page.fs.readFile(path);
    page.fs.unlink(path);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  };

  page.showClosed = function () {
    page.closed = true;
    document.getElementById('notice').hidden = false;
  };

  // ---- input

  function onKeyDown(event) {
    if (page.closed)
      return;
    if (page.menuOpen || page.dialogOpen) {
      if (event.altKey)
        return;
      (page.menuOpen || page.dialogOpen)(event);
      event.preventDefault();
      return;
    }
    // A control reached with Tab takes its own Enter and Space.
    if ((event.key === 'Enter' || event.key === ' ') && event.target !== document.body &&
        event.target.closest && event.target.closest('button, input, label'))
      return;
    if (event.key === 'F10' || event.key === 'ContextMenu') {
      event.preventDefault();
      var corner = canvasCorner();
      menuAt(corner.x, corner.y);
      post(MenuKey);
      return;
    }
    // Alt+F4 and Alt+Space belong to the browser; so do Ctrl's keys but
    // undo, redo and save now.
    if (event.altKey || event.metaKey)
      return;
    var modifiers = (event.shiftKey ? KeyShift : 0) | (event.ctrlKey ? KeyControl : 0);
    if (event.ctrlKey) {
      var control = ControlKeys[event.key.toLowerCase()];
      if (control) {
        event.preventDefault();
        post(Key, control | modifiers);
      }
      return;
    }
    if (VirtualKeys[event.key]) {
      event.preventDefault();
      post(Key, VirtualKeys[event.key] | modifiers);
      if (event.key.length === 1)
        post(Char, event.key.charCodeAt(0));
      return;
    }
    if (event.key.length === 1 && event.key.charCodeAt(0) < 256) {
      event.preventDefault();
      post(Char, event.key.charCodeAt(0));
    }
  }

  // Mouse events a touch screen makes up after a tap: the pointer events
  // before them did the drawing.
  function fromTouch(event) {
    return !!(event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents);
  }

  function onMouseDown(event) {
    if (page.closed || page.menuOpen || page.dialogOpen || event.target !== canvas || fromTouch(event))
      return;
    event.preventDefault();
    var cell = cellAt(event);
    if (event.button === 1) {
      menuAt(event.clientX, event.clientY);
      post(MenuMouse, cell.x, cell.y);
      return;
    }
    if (event.button !== 0 && event.button !== 2)
      return;
    var button = event.button === 0 && page.eraser ? 2 : event.button;
    mouseButtons[event.button] = button;
    page.heldButtons |= 1 << button;
    post(ButtonDown, button, cell.x, cell.y, held(event));
  }

  // Releases count wherever they happen once the press was on the canvas,
  // as the window receives the release of a drag that left it.
  function onMouseUp(event) {
    var button = mouseButtons[event.button];
    if (button === undefined || !(page.heldButtons & (1 << button)))
      return;
    delete mouseButtons[event.button];
    page.heldButtons &= ~(1 << button);
    var cell = cellAt(event);
    post(ButtonUp, button, cell.x, cell.y, held(event));
  }

  function onMouseMove(event) {
    if (page.closed || page.menuOpen || page.dialogOpen || fromTouch(event))
      return;
    var cell = cellAt(event);
    if (!cell.inside && !page.heldButtons)
      return;
    post(Move, cell.x, cell.y, cell.inside ? 1 : 0, held(event));
  }

  // A finger or a pen draws through Pointer Events, one at a time: the
  // first finger down draws with the pen (the eraser while its toggle is
  // on); a second finger never draws. A tap stamps where it lands, as a
  // drag's first move does.
  var touch = { pointer: null, button: 0, modifiers: 0 };

  function touchHeld() {
    return (touch.button === 2 ? 2 : 1) | touch.modifiers;
  }

  function onPointerDown(event) {
    if (event.pointerType === 'mouse' || page.closed || page.menuOpen || page.dialogOpen ||
        event.target !== canvas || touch.pointer !== null || !event.isPrimary)
      return;
    event.preventDefault();
    touch.pointer = event.pointerId;
    touch.button = page.eraser ? 2 : 0;
    touch.modifiers = (event.shiftKey ? HeldShift : 0) | (event.ctrlKey ? HeldControl : 0);
    page.heldButtons |= 1 << touch.button;
    var cell = cellAt(event);
    post(ButtonDown, touch.button, cell.x, cell.y, touchHeld());
    post(Move, cell.x, cell.y, cell.inside ? 1 : 0, touchHeld());
  }

  function onPointerMove(event) {
    if (event.pointerId !== touch.pointer)
      return;
    event.preventDefault();
    var cell = cellAt(event);
    post(Move, cell.x, cell.y, cell.inside ? 1 : 0, touchHeld());
  }

  function onPointerUp(event) {
    if (event.pointerId !== touch.pointer)
      return;
    var cell = cellAt(event);
    page.heldButtons &= ~(1 << touch.button);
    touch.pointer = null;
    post(ButtonUp, touch.button, cell.x, cell.y, touch.modifiers);
  }

  function onDrop(event) {
    event.preventDefault();
    if (event.dataTransfer)
      openFiles(event.dataTransfer.files);
  }

  function onDragOver(event) {
    event.preventDefault();
    if (event.dataTransfer)
      event.dataTransfer.dropEffect = page.acceptDrops ? 'copy' : 'none';
  }

  // The icon as a picture: for the tab and the About box.
  function makeIcon(memory, pixels, size) {
    if (!pixels || !size)
      return;
    var icon = document.createElement('canvas');
    icon.width = icon.height = size;
    var bytes = new Uint8ClampedArray(memory, pixels, size * size * 4).slice();
    icon.getContext('2d').putImageData(new ImageData(bytes, size, size), 0, 0);
    iconUrl = icon.toDataURL('image/png');
    var link = document.createElement('link');
    link.rel = 'icon';
    link.href = iconUrl;
    document.head.appendChild(link);
  }

  // A control clicked with a pointer gives the keys back to the field; one
  // reached with Tab keeps them.
  function leaveFocus(event) {
    if (event.detail > 0)
      event.currentTarget.blur();
  }

  // Called by the program when it makes its window.
  page.start = function (title, memory, iconPixels, iconSize, fs) {
    page.fs = fs;
    document.title = title;
    canvas = document.getElementById('field');
    context = canvas.getContext('2d', { alpha: false });
    makeIcon(memory, iconPixels, iconSize);
    page.zoom = savedZoom();
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    ['pointerdown', 'pointermove', 'pointerup'].forEach(function (kind) {
      window.addEventListener(kind, notePointer, true);
    });
    window.addEventListener('pointerdown', onPointerDown);
    window.addEventListener('pointermove', onPointerMove);
    window.addEventListener('pointerup', onPointerUp);
    window.addEventListener('pointercancel', onPointerUp);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('mousedown', onMouseDown);
    window.addEventListener('mouseup', onMouseUp);
    window.addEventListener('mousemove', onMouseMove);
    window.addEventListener('focus', function () { post(Focus, 1); });
    window.addEventListener('blur', function () { post(Focus, 0); });
    document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    document.addEventListener('dragover', onDragOver);
    document.addEventListener('drop', onDrop);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden')
        VorlStore.saveLeaving();
    });
    window.addEventListener('pagehide', VorlStore.saveLeaving);
    document.getElementById('menu-button').addEventListener('click', function (event) {
      var box = event.currentTarget.getBoundingClientRect();
      menuAt(box.left, box.bottom);
      post(MenuMouse, 0, 0);
      leaveFocus(event);
    });
    document.getElementById('download-button').addEventListener('click', function (event) {
      post(Download);
      leaveFocus(event);
    });
    var input = document.getElementById('open-input');
    document.getElementById('open-button').addEventListener('click', function (event) {
      input.click();
      leaveFocus(event);
    });
    input.addEventListener('change', function () {
      openFiles(input.files);
      input.value = '';
    });
    document.getElementById('eraser-button').addEventListener('click', function (event) {
      page.eraser = !page.eraser;
      event.currentTarget.setAttribute('aria-pressed', page.eraser ? 'true' : 'false');
      leaveFocus(event);
    });
    document.getElementById('again-button').addEventListener('click', function () { location.reload(); });
    // Offline after the first visit (not from a file: address, where there
    // is no worker).
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('vorl_sw.js').catch(function (error) {
        console.error('vorl: no offline copy', error);
      });
    }
  };

  return page;
})();
