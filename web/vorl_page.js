// The page record Vorl's program reaches through its web backend
// (window.VorlPage): the queue of input it takes at each look at its
// events, the picture it presents, and its waits, which give the browser
// its turns. Nothing here runs the simulation.
import { VorlStore } from './vorl_store.js';

// Event kinds, as display/web/web_window.cpp numbers them.
export const Kind = {
  ButtonDown: 1, ButtonUp: 2, Move: 3, MenuKey: 4, MenuMouse: 5, Key: 6, Char: 7, Focus: 8, Drop: 9,
  Download: 10, Command: 11, Link: 12
};
export const HeldShift = 0x100, HeldControl = 0x200;
// The modifiers held at a key press, above its virtual key, as the
// program's key messages carry them.
export const KeyShift = 0x10000, KeyControl = 0x20000;

export const page = {
  queue: [],
  dropLists: [],
  links: [],            // replay links for the program, each its text's bytes
  acceptDrops: false,
  pictureChanged: false,
  presents: 0,          // pictures the program presented
  paints: 0,            // pictures put into the canvas
  firstPaintAt: 0,      // ms after navigation
  closed: false,
  heldButtons: 0,       // buttons pressed on the canvas and not yet released
  eraser: false,        // the Eraser toggle: the primary button and a finger erase
  zoom: 'fit',          // 'fit', or whole device pixels per cell
  marks: [],            // the ids of the menu's checked items, as the program last told them
  menuAnchor: { x: 0, y: 0 },
  menuOpen: null,       // the open menu's keyboard handler
  dialogOpen: null,     // the open dialog's keyboard handler
  fs: null
};

let wake = null, canvas = null, context = null, image = null;

// What the player did that changes the scene or its settings: the
// storage takes the scene soon after.
const Changing = [Kind.ButtonUp, Kind.Key, Kind.Char, Kind.Drop, Kind.Command, Kind.Link];

export function post(kind, a, b, c, held) {
  page.queue.push([kind, a | 0, b | 0, c | 0, held | 0]);
  if (Changing.includes(kind))
    VorlStore.changed();
  if (wake)
    wake();
}

page.takeEvent = () => (page.queue.length ? page.queue.shift() : null);

page.takeDropList = () => (page.dropLists.length ? page.dropLists.shift() : '');

// Anything open over the field takes the input: the menu, a dialog, or
// the closing notice.
export function busy() {
  return page.closed || !!page.menuOpen || !!page.dialogOpen;
}

// ---- the picture

export function useCanvas(element) {
  canvas = element;
  context = canvas.getContext('2d', { alpha: false });
}

// The program's picture, read in place from its memory.
page.setPicture = (memory, pixels, width, height) => {
  image = new ImageData(new Uint8ClampedArray(memory, pixels, width * height * 4), width, height);
};

export function flush() {
  if (!page.pictureChanged || !image)
    return;
  page.pictureChanged = false;
  Module._WebRenderPicture();
  context.putImageData(image, 0, 0);
  page.paints++;
  if (!page.firstPaintAt)
    page.firstPaintAt = performance.now();
}

// ---- the program's waits

// A display frame, and when the page last let the browser draw one.
const FrameMs = 1000 / 60;
let lastFrameAt = 0;

// A fresh task without the clamping of nested timers.
const channel = new MessageChannel(), pending = [];
channel.port1.onmessage = () => { const f = pending.shift(); if (f) f(); };
function nextTask(f) {
  pending.push(f);
  channel.port2.postMessage(0);
}

// Puts the picture into the canvas, then gives the browser the rest of
// this task. Back on a fresh task after ms, or as soon as input comes;
// never inside the input's own event, so a key that opens the menu does
// not reach it as well. A turn of no time comes back at once, but once
// every display frame only after the browser has drawn one: fresh tasks
// alone would let it paint a few times a second. Such turns put the
// picture into the canvas only then, once a frame.
page.wait = (ms) => {
  if (ms > 0)
    flush();
  return new Promise((resolve) => {
    let timer = null, done = false;
    const finish = () => {
      if (done)
        return;
      done = true;
      wake = null;
      if (timer !== null)
        clearTimeout(timer);
      resolve();
    };
    // A hidden tab draws no frames: its turns wait on a timer, which the
    // browser slows down, rather than on a frame that never comes.
    if (ms <= 0 && document.hidden && !page.queue.length)
      ms = 1;
    if (ms <= 0 && performance.now() - lastFrameAt >= FrameMs) {
      requestAnimationFrame(() => {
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
    wake = () => { wake = null; nextTask(finish); };
  });
};

// The ids of the menu's checked items, told by the program whenever they
// change; whoever shows a setting listens.
const markListeners = [];

export function onMarks(listener) {
  markListeners.push(listener);
}

page.setMarks = (ids) => {
  page.marks = Array.from(ids);
  markListeners.forEach((listener) => listener(page.marks));
};

export function marked(id) {
  return page.marks.includes(id);
}
