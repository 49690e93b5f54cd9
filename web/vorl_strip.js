// The tool strip beside the field: Undo, Redo, Pause, the pen's sizes,
// the Eraser toggle, the speed, Share, the menu, Open…, the download,
// the scenes and Help,
// each showing the state the program last told (its menu's marks); the
// line that says how to play until the first stroke; and the controls
// for watching a replay while one plays.
import { page, Kind, post, onMarks, marked, busy } from './vorl_page.js';
import { onStroke, menuAt } from './vorl_input.js';
import { share } from './vorl_share.js';
import { openScenes } from './vorl_scenes.js';
import { openHelp } from './vorl_help.js';

// Command ids, as the program's menu numbers them.
const PauseId = 80, UndoId = 82, RedoId = 83, PenBaseId = 20, SpeedBaseId = 40;
const SpeedNames = ['Stop', 'Slow', 'Normal', 'Fast', 'No wait'];
// Keys a replay is watched with: Space pauses, Right and Left play
// faster and slower, Home goes back to the start, End runs to the end,
// Escape stops watching.
const ReplayKeys = { pause: 0x20, faster: 0x27, slower: 0x25, start: 0x24, end: 0x23, stop: 0x1B };
// Set by the first stroke; index.html reads it before the layout.
const HintKey = 'vorl-hint-seen';

const $ = (id) => document.getElementById(id);

// A control clicked with a pointer gives the keys back to the field; one
// reached with Tab keeps them.
function leaveFocus(event) {
  if (event.detail > 0)
    event.currentTarget.blur();
}

function onClick(id, action) {
  $(id).addEventListener('click', (event) => {
    if (busy())
      return;
    action(event);
    leaveFocus(event);
  });
}

function speedNow() {
  for (let i = 0; i < SpeedNames.length; i++)
    if (marked(SpeedBaseId + i))
      return i;
  return -1;
}

function showMarks() {
  // Until the program tells its marks, the page's own first ones stand.
  if (!page.marks.length)
    return;
  const speed = speedNow(), paused = speed === 0;
  const pause = $('pause-button');
  pause.querySelector('.label').textContent = paused ? 'Play' : 'Pause';
  pause.classList.toggle('on', paused);
  document.querySelectorAll('#pen-sizes [role=radio]').forEach((button, i) => {
    button.setAttribute('aria-checked', marked(PenBaseId + i) ? 'true' : 'false');
  });
  const speedName = speed >= 0 ? SpeedNames[speed] : '';
  $('speed-button').querySelector('.label').textContent = speedName || 'Speed';
  $('speed-button').setAttribute('aria-label', 'Speed: ' + (speedName || 'other'));
}

// The running speeds in turn, Slow to "No wait"; Pause is the way to stop.
function nextSpeed() {
  const speed = speedNow();
  return speed <= 0 || speed >= SpeedNames.length - 1 ? 1 : speed + 1;
}

// The line goes after the first stroke, and stays gone on later visits.
function hideHint() {
  document.documentElement.classList.add('hint-seen');
  try {
    localStorage.setItem(HintKey, '1');
  } catch (error) {
    // Shown again at the next visit.
  }
}

// Called by the program's web backend when a replay starts (1) and stops
// (0) playing: the watching controls show while it plays.
page.setReplayPlaying = (playing) => {
  $('replay-controls').hidden = !playing;
};

// Where the replay stands, as the title says it ("Vorl - replay 1:23 of
// 4:56, 4x"), shown among the watching controls as "1:23 of 4:56 · 4x".
// A title without it (a note for a moment) leaves the last one shown.
const ReplayState = /replay (\d[\d:]*) of (\d[\d:]*), (.+)$/;
page.showTitle = (title) => {
  const state = ReplayState.exec(title);
  if (state)
    $('replay-position').textContent = state[1] + ' of ' + state[2] + ' \u00b7 ' + state[3];
};

// The pen's sizes are a group of radio buttons: the arrows choose the
// next or the one before, and the keys stay with the group.
function onPenKey(event) {
  const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
  if (!step || busy())
    return;
  event.preventDefault();
  event.stopPropagation();
  const buttons = Array.from(document.querySelectorAll('#pen-sizes [role=radio]'));
  const next = (buttons.indexOf(document.activeElement) + step + buttons.length) % buttons.length;
  buttons[next].focus();
  post(Kind.Command, PenBaseId + next);
}

export function startStrip() {
  onClick('undo-button', () => post(Kind.Command, UndoId));
  onClick('redo-button', () => post(Kind.Command, RedoId));
  onClick('pause-button', () => post(Kind.Command, PauseId));
  onClick('speed-button', () => post(Kind.Command, SpeedBaseId + nextSpeed()));
  document.querySelectorAll('#pen-sizes [role=radio]').forEach((button, i) => {
    onClick(button.id, () => post(Kind.Command, PenBaseId + i));
  });
  $('pen-sizes').addEventListener('keydown', onPenKey);
  onClick('eraser-button', (event) => {
    page.eraser = !page.eraser;
    event.currentTarget.setAttribute('aria-pressed', page.eraser ? 'true' : 'false');
  });
  onClick('share-button', share);
  onClick('menu-button', (event) => {
    const box = event.currentTarget.getBoundingClientRect();
    menuAt(box.left, box.bottom);
    post(Kind.MenuMouse, 0, 0);
  });
  onClick('open-button', () => $('open-input').click());
  onClick('download-button', () => post(Kind.Download));
  onClick('scenes-button', openScenes);
  onClick('help-button', openHelp);
  Object.keys(ReplayKeys).forEach((name) => {
    $('replay-' + name).addEventListener('click', (event) => {
      post(Kind.Key, ReplayKeys[name]);
      leaveFocus(event);
    });
  });
  onMarks(showMarks);
  showMarks();
  if (!document.documentElement.classList.contains('hint-seen'))
    onStroke(hideHint);
}
