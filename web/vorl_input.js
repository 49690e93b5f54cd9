// The player's keys, mouse and fingers on the page, turned into the
// program's events: keys as the window's virtual keys, the mouse's
// buttons as they are, and one finger as the pen, held back a moment so
// that a pinch never draws.
import { page, Kind, post, busy, HeldShift, HeldControl, KeyShift, KeyControl, marked } from './vorl_page.js';
import { cellAt, canvasCorner, fieldCanvas } from './vorl_field.js';

const VirtualKeys = { Escape: 0x1B, ' ': 0x20, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27,
  ArrowDown: 0x28, Delete: 0x2E, '.': 0xBE, '+': 0xBB, '=': 0xBB, '-': 0xBD, F9: 0x78, F12: 0x7B };
// Ctrl keys the program takes from the browser: undo, redo, save now.
const ControlKeys = { z: 0x5A, y: 0x59, s: 0x53 };
// The menu's "Drawing on" item: a stroke records an undo step only then.
const DrawingOnId = 10;

// Whoever wants to know that a stroke was drawn (the hint line).
const strokeListeners = [];

export function onStroke(listener) {
  strokeListeners.push(listener);
}

function stroked() {
  strokeListeners.forEach((listener) => listener());
}

export function menuAt(x, y) {
  page.menuAnchor = { x, y };
}

function onKeyDown(event) {
  if (page.closed)
    return;
  if (page.menuOpen || page.dialogOpen) {
    if (event.altKey)
      return;
    // A box with a field of its own (the share box) leaves the keys the
    // field takes to the browser.
    if ((page.menuOpen || page.dialogOpen)(event) !== true)
      event.preventDefault();
    return;
  }
  // A control reached with Tab takes its own Enter and Space.
  if ((event.key === 'Enter' || event.key === ' ') && event.target !== document.body &&
      event.target.closest && event.target.closest('button, input, label'))
    return;
  if (event.key === 'F10' || event.key === 'ContextMenu') {
    event.preventDefault();
    const corner = canvasCorner();
    menuAt(corner.x, corner.y);
    post(Kind.MenuKey);
    return;
  }
  // Alt+F4 and Alt+Space belong to the browser; so do Ctrl's keys but
  // undo, redo and save now.
  if (event.altKey || event.metaKey)
    return;
  const modifiers = (event.shiftKey ? KeyShift : 0) | (event.ctrlKey ? KeyControl : 0);
  if (event.ctrlKey) {
    const control = ControlKeys[event.key.toLowerCase()];
    if (control) {
      event.preventDefault();
      post(Kind.Key, control | modifiers);
    }
    return;
  }
  if (VirtualKeys[event.key]) {
    event.preventDefault();
    post(Kind.Key, VirtualKeys[event.key] | modifiers);
    if (event.key.length === 1)
      post(Kind.Char, event.key.charCodeAt(0));
    return;
  }
  if (event.key.length === 1 && event.key.charCodeAt(0) < 256) {
    event.preventDefault();
    post(Kind.Char, event.key.charCodeAt(0));
  }
}

// With the Eraser toggle on, the primary button erases as the secondary
// one does.
function held(event) {
  let buttons = event.buttons & 7;
  if (page.eraser && (buttons & 1))
    buttons = (buttons & ~1) | 2;
  return buttons | (event.shiftKey ? HeldShift : 0) | (event.ctrlKey ? HeldControl : 0);
}

// Mouse events a touch screen makes up after a tap: the pointer events
// before them did the drawing.
function fromTouch(event) {
  return !!(event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents);
}

// The button each held mouse button stands for (the Eraser toggle).
const mouseButtons = {};

function onMouseDown(event) {
  if (busy() || event.target !== fieldCanvas() || fromTouch(event))
    return;
  event.preventDefault();
  const cell = cellAt(event);
  if (event.button === 1) {
    menuAt(event.clientX, event.clientY);
    post(Kind.MenuMouse, cell.x, cell.y);
    return;
  }
  if (event.button !== 0 && event.button !== 2)
    return;
  const button = event.button === 0 && page.eraser ? 2 : event.button;
  mouseButtons[event.button] = button;
  page.heldButtons |= 1 << button;
  post(Kind.ButtonDown, button, cell.x, cell.y, held(event));
}

// Releases count wherever they happen once the press was on the canvas,
// as the window receives the release of a drag that left it.
function onMouseUp(event) {
  const button = mouseButtons[event.button];
  if (button === undefined || !(page.heldButtons & (1 << button)))
    return;
  delete mouseButtons[event.button];
  page.heldButtons &= ~(1 << button);
  const cell = cellAt(event);
  post(Kind.ButtonUp, button, cell.x, cell.y, held(event));
  stroked();
}

function onMouseMove(event) {
  if (busy() || fromTouch(event))
    return;
  const cell = cellAt(event);
  if (!cell.inside && !page.heldButtons)
    return;
  post(Kind.Move, cell.x, cell.y, cell.inside ? 1 : 0, held(event));
}

// A finger or a pen draws through Pointer Events, one at a time, with
// the pen (the eraser while its toggle is on). Its first HoldMs are held
// back: a second finger landing then makes it a pinch, and nothing of it
// reaches the program. A second finger landing later ends the stroke
// and takes it back with "Undo", an input like any other, so the scene
// and a replay of it stay exact. Either way the gesture is then ignored
// until every finger is up. A tap stamps where it lands, as a drag's
// first move does.
const HoldMs = 120;
const touch = {
  phase: 'none',   // 'held' (the first HoldMs), 'drawing', 'ignored' (a pinch), or 'none'
  pointer: null,   // the drawing finger
  fingers: new Set(),
  held: [],        // the events of the held part, in order
  timer: null,
  button: 0,
  modifiers: 0,
  last: { x: 0, y: 0 }
};
page.touch = touch;

function touchHeld() {
  return (touch.button === 2 ? 2 : 1) | touch.modifiers;
}

function touchPost(kind, a, b, c, heldFlags) {
  if (touch.phase === 'held')
    touch.held.push([kind, a, b, c, heldFlags]);
  else
    post(kind, a, b, c, heldFlags);
}

function releaseHeld() {
  clearTimeout(touch.timer);
  touch.timer = null;
  if (touch.phase !== 'held')
    return;
  touch.phase = 'drawing';
  touch.held.forEach((e) => post(...e));
  touch.held = [];
}

function endStroke() {
  page.heldButtons &= ~(1 << touch.button);
  touch.pointer = null;
}

function onPointerDown(event) {
  if (event.pointerType === 'mouse')
    return;
  // The primary pointer is the only one down: no finger lost its release.
  if (event.isPrimary)
    touch.fingers.clear();
  const first = touch.fingers.size === 0;
  touch.fingers.add(event.pointerId);
  if (!first) {
    // A second finger: a pinch, or the page's own gesture. Nothing of it
    // draws.
    if (touch.phase === 'held') {
      clearTimeout(touch.timer);
      touch.held = [];
      endStroke();
    } else if (touch.phase === 'drawing') {
      post(Kind.ButtonUp, touch.button, touch.last.x, touch.last.y, touch.modifiers);
      endStroke();
      if (marked(DrawingOnId))
        post(Kind.Key, ControlKeys.z | KeyControl);
    }
    touch.phase = 'ignored';
    return;
  }
  if (busy() || event.target !== fieldCanvas() || !event.isPrimary) {
    touch.phase = 'ignored';
    return;
  }
  event.preventDefault();
  touch.phase = 'held';
  touch.pointer = event.pointerId;
  touch.button = page.eraser ? 2 : 0;
  touch.modifiers = (event.shiftKey ? HeldShift : 0) | (event.ctrlKey ? HeldControl : 0);
  page.heldButtons |= 1 << touch.button;
  const cell = cellAt(event);
  touch.last = cell;
  touchPost(Kind.ButtonDown, touch.button, cell.x, cell.y, touchHeld());
  touchPost(Kind.Move, cell.x, cell.y, cell.inside ? 1 : 0, touchHeld());
  touch.timer = setTimeout(releaseHeld, HoldMs);
}

function onPointerMove(event) {
  if (event.pointerId !== touch.pointer)
    return;
  event.preventDefault();
  const cell = cellAt(event);
  touch.last = cell;
  touchPost(Kind.Move, cell.x, cell.y, cell.inside ? 1 : 0, touchHeld());
}

function onPointerUp(event) {
  if (event.pointerType === 'mouse')
    return;
  touch.fingers.delete(event.pointerId);
  if (event.pointerId === touch.pointer) {
    const cell = cellAt(event);
    releaseHeld();
    endStroke();
    post(Kind.ButtonUp, touch.button, cell.x, cell.y, touch.modifiers);
    stroked();
  }
  if (touch.fingers.size === 0)
    touch.phase = 'none';
}

export function startInput() {
  window.addEventListener('pointerdown', onPointerDown);
  window.addEventListener('pointermove', onPointerMove);
  window.addEventListener('pointerup', onPointerUp);
  window.addEventListener('pointercancel', onPointerUp);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('mousedown', onMouseDown);
  window.addEventListener('mouseup', onMouseUp);
  window.addEventListener('mousemove', onMouseMove);
  window.addEventListener('focus', () => post(Kind.Focus, 1));
  window.addEventListener('blur', () => post(Kind.Focus, 0));
  document.addEventListener('contextmenu', (event) => event.preventDefault());
}
