// The field's canvas on the page: its scale ("Fit" is the stylesheet's,
// known before any script runs; a whole size chosen in the Zoom submenu
// is set here), the page's own Zoom submenu, and the cell under a point.
import { page } from './vorl_page.js';

export const FieldWidth = 336, FieldHeight = 402;
// The first item of the window's Zoom submenu, as the program numbers it;
// the page shows its own sizes there.
const ZoomFirstId = 70, MaxZoom = 64, ZoomKey = 'vorl-zoom';

let canvas = null;

export function fieldCanvas() {
  return canvas;
}

// The box "Fit" gives the canvas: the stylesheet's size, with no whole
// size set over it.
function fitBox() {
  const width = canvas.style.width, height = canvas.style.height;
  canvas.style.width = canvas.style.height = '';
  const box = canvas.getBoundingClientRect();
  canvas.style.width = width;
  canvas.style.height = height;
  return box;
}

// The whole numbers of device pixels per cell at which the field fits:
// every cell then the same crisp square.
function wholeZooms() {
  const ratio = window.devicePixelRatio || 1, room = fitBox(), zooms = [];
  for (let k = 1; k <= MaxZoom && FieldWidth * k / ratio <= room.width + 0.5 &&
       FieldHeight * k / ratio <= room.height + 0.5; k++)
    zooms.push(k);
  return zooms;
}

// A whole size chosen in the Zoom submenu holds while it fits; otherwise
// the stylesheet's "Fit".
export function fitCanvas() {
  if (page.zoom === 'fit' || !wholeZooms().includes(page.zoom)) {
    canvas.style.width = canvas.style.height = '';
    return;
  }
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = (FieldWidth * page.zoom / ratio) + 'px';
  canvas.style.height = (FieldHeight * page.zoom / ratio) + 'px';
}

export function setZoom(zoom) {
  page.zoom = zoom;
  try {
    localStorage.setItem(ZoomKey, String(zoom));
  } catch (error) {
    // Kept for this visit only.
  }
  fitCanvas();
}

function savedZoom() {
  let zoom = 0;
  try {
    zoom = parseInt(localStorage.getItem(ZoomKey), 10);
  } catch (error) {
    // No storage: "Fit".
  }
  return zoom >= 1 && zoom <= MaxZoom ? zoom : 'fit';
}

export function startField(element) {
  canvas = element;
  page.zoom = savedZoom();
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  ['pointerdown', 'pointermove', 'pointerup'].forEach((kind) => {
    window.addEventListener(kind, notePointer, true);
  });
}

// The page's own Zoom submenu in place of the window's: "Fit", then the
// whole sizes that fit.
export function withPageZoom(items) {
  return items.map((item) => {
    if (!item.items || !item.items.length || item.items[0].id !== ZoomFirstId)
      return item;
    const zooms = wholeZooms();
    const chosen = zooms.includes(page.zoom) ? page.zoom : 'fit';
    const list = [{ text: 'Fit', pageZoom: 'fit', checked: chosen === 'fit' }];
    zooms.forEach((k) => list.push({ text: k + 'x', pageZoom: k, checked: chosen === k }));
    return { text: item.text, items: list };
  });
}

// Mouse events come in whole CSS pixels; the pointer event the browser
// sends just before each of them has the fraction, which counts at a
// fractional scale or on a high-density screen.
const mousePoint = { x: NaN, y: NaN };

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

// The cell under a point of the page; outside the canvas too, as a drag
// carries on there. Rounded down, from the canvas's exact box: at a
// fractional scale or place, rounding would land a row off.
export function cellAt(event) {
  const box = canvas.getBoundingClientRect(), point = exactPoint(event);
  const x = Math.floor((point.x - box.left) * FieldWidth / box.width);
  const y = Math.floor((point.y - box.top) * FieldHeight / box.height);
  return { x, y, inside: x >= 0 && y >= 0 && x < FieldWidth && y < FieldHeight };
}

export function canvasCorner() {
  const box = canvas.getBoundingClientRect();
  return { x: box.left, y: box.top };
}
