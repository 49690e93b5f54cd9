// "Help" as the page tells it, in the page's own box: fingers and the
// mouse, the strip's buttons, two fingers, the Scenes and Share boxes.
// The keys are told only where there is a keyboard. Opened by F1, the
// menu's Help and the strip's Help button.
import { page, busy } from './vorl_page.js';
import { openBox } from './vorl_box.js';

export const HelpCaption = 'Vorl Help';

export const VorlHelp = {
  shown: 0   // times Help was opened
};

// Each part: a heading and its lines, each a name and what it does.
const Parts = [
  ['Fingers and the mouse', [
    ['Drag on the field', 'draw walls with the pen (a finger, or the left button)'],
    ['Tap', 'one dot of wall'],
    ['Eraser on', 'a finger and the left button erase instead'],
    ['Right drag', 'erase walls with the mouse'],
    ['Middle button', 'open the menu']]],
  ['Two fingers', [
    ['Pinch', 'two fingers on the field never draw'],
    ['A second finger', 'landing during a stroke takes that stroke back']]],
  ['The strip', [
    ['Undo, Redo', 'take the last stroke, Clear or opened scene back, and put it back'],
    ['Pause', 'hold the sand still; Play goes on at the speed before'],
    ['Thin, Normal, Thick', 'the pen\'s size'],
    ['Eraser', 'a finger and the left button erase while it is on'],
    ['Speed', 'Slow, Normal, Fast and No wait in turn'],
    ['Share', 'a link to this session, and one to what you built, to copy'],
    ['Menu', 'the sand\'s kinds and colours, the pen, screenshots, replays and more'],
    ['Open\u2026', 'a scene file (.vorl) or a replay (.vorlreplay); dropping one on the page opens it too'],
    ['Download scene', 'the scene as a .vorl file'],
    ['Scenes', 'the scenes kept in this browser'],
    ['Help', 'this help']]],
  ['The Scenes box', [
    ['', 'Every scene kept in this browser, with its picture: open one, start a new one, rename, ' +
      'download or delete one (Undo brings a deleted one back), or export them all as one file and ' +
      'import it in another browser.']]],
  ['The Share box', [
    ['', 'Whoever opens the replay link watches your session so far, then plays on from there; the ' +
      'build link gives them what you built, with fresh sand. Copy puts the link on the clipboard. ' +
      'While a replay plays, the controls under the field pause it, change its pace, go to its start ' +
      'or end, or stop watching.']]],
  ['The sand', [
    ['', 'Sand pours from the reservoir at the top. Draw walls to catch it. The Menu\'s kinds of sand ' +
      'move differently: Normal falls and slides, Heavy piles steeply, Dusty drifts, Boiling churns, ' +
      'Magical rests in mid-fall. The scene is kept in this browser as you play.']]]
];

// The keys the page takes, for a keyboard.
const Keys = ['Keys', [
  ['F1', 'this help'],
  ['F10, Shift+F10', 'open the menu (the Menu key too)'],
  ['Space', 'pause, or go on at the speed before'],
  ['. (period)', 'step one frame'],
  ['Ctrl+Z', 'undo'],
  ['Ctrl+Y', 'redo (Ctrl+Shift+Z too)'],
  ['Ctrl+S', 'keep the scene now'],
  ['F9', 'save a replay of this session'],
  ['F12', 'screenshot'],
  ['Shift+F12', 'start or stop recording a GIF'],
  ['While a replay plays', 'Space pauses, Left and Right change its pace, Home and End go to its start ' +
    'and end, Escape stops watching']]];

// A keyboard is there when the main pointer is a fine one (a mouse or a
// touchpad beside keys), or once a key has been pressed.
let keyPressed = false;
export function hasKeyboard() {
  return keyPressed || window.matchMedia('(pointer: fine)').matches;
}

function makeText(parts) {
  const text = document.createElement('div');
  text.className = 'help';
  parts.forEach(([heading, lines]) => {
    const title = document.createElement('h2');
    title.textContent = heading;
    text.appendChild(title);
    const list = document.createElement('dl');
    lines.forEach(([name, says]) => {
      if (name) {
        const term = document.createElement('dt');
        term.textContent = name;
        list.appendChild(term);
      }
      const part = document.createElement('dd');
      part.textContent = says;
      list.appendChild(part);
    });
    text.appendChild(list);
  });
  return text;
}

export function openHelp() {
  if (busy())
    return;
  VorlHelp.shown++;
  const parts = hasKeyboard() ? Parts.concat([Keys]) : Parts;
  openBox({ title: HelpCaption, body: makeText(parts), buttons: [{ text: 'OK', value: 0 }], closeValue: 0,
    className: 'help-box' });
}

export function startHelp() {
  window.addEventListener('keydown', (event) => {
    keyPressed = true;
    if (event.key === 'F1') {
      // The browser's own help stays shut.
      event.preventDefault();
      if (!page.closed)
        openHelp();
    }
  }, true);
}
