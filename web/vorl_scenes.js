// The "Scenes" panel: the shelf's scenes (vorl_shelf.js) with their
// pictures, names and dates; each opened, renamed, downloaded or deleted
// (Undo brings a deleted one back until the page is left); a new scene;
// the whole shelf exported as one file and imported back. A dialog as the
// share box is: the focus goes in and stays, Escape closes it, and every
// control is at least 44 px for a finger.
import { page, flush } from './vorl_page.js';
import { VorlShelf } from './vorl_shelf.js';
import { download } from './vorl_files.js';
import { takeDownBox } from './vorl_box.js';

// The exported shelf's file name, and the largest one imported: room for
// a few hundred scenes.
const ExportName = 'vorl-scenes.vorlshelf', LargestShelf = 64 << 20;

export const VorlScenes = {
  shown: 0   // times the panel was opened
};

const $ = (id) => document.getElementById(id);
let returnFocus = null, said = '';

// A file name for a scene's download: its name, as a file may be named.
function downloadName(scene) {
  const clean = scene.name.replace(/[\/\\:*?"<>|\x00-\x1f\x7f]/g, '_').trim();
  return (clean || scene.file.replace(/\.vorl$/, '')) + '.vorl';
}

function closePanel() {
  const backdrop = $('scenes-backdrop');
  if (!backdrop)
    return;
  takeDownBox(backdrop, returnFocus);
  returnFocus = null;
}

function button(text, label, action) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = text;
  if (label)
    element.setAttribute('aria-label', label);
  element.addEventListener('click', action);
  return element;
}

function say(text) {
  said = text;
  const line = $('scenes-said');
  if (line)
    line.textContent = text;
}

// Redraws the list, keeping the focus on the control of the same name
// when there is one.
function refresh(focusName) {
  const list = $('scenes-list');
  if (!list)
    return;
  list.textContent = '';
  VorlShelf.list().forEach((scene) => list.appendChild(row(scene)));
  $('scenes-undo').hidden = !VorlShelf.deleted.length;
  say(said);
  const focus = focusName && document.querySelector('#scenes-backdrop [data-name="' + focusName + '"]');
  (focus || $('scenes-close')).focus();
}

function row(scene) {
  const item = document.createElement('li');
  item.className = 'scene' + (scene.current ? ' current' : '');
  item.dataset.file = scene.file;
  if (scene.current)
    item.setAttribute('aria-current', 'true');
  const picture = document.createElement('img');
  picture.alt = '';
  if (scene.picture)
    picture.src = scene.picture;
  const words = document.createElement('div');
  words.className = 'words';
  const name = document.createElement('span');
  name.className = 'name';
  name.textContent = scene.name;
  const date = document.createElement('span');
  date.className = 'date';
  date.textContent = (scene.current ? 'Current \u00b7 ' : '') + VorlShelf.dateText(scene.date);
  words.append(name, date);
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  const open = button('Open', 'Open ' + scene.name, () => {
    if (VorlShelf.open(scene.file))
      closePanel();
  });
  open.disabled = scene.current;
  const rename = button('Rename', 'Rename ' + scene.name, () => startRename(item, scene));
  const get = button('Download', 'Download ' + scene.name, () => download(VorlShelf.bytes(scene.file), downloadName(scene)));
  const remove = button('Delete', 'Delete ' + scene.name, () => {
    VorlShelf.remove(scene.file, (done) => {
      if (done)
        say('"' + scene.name + '" deleted. Undo brings it back until the page is left.');
      refresh('undo');
    });
  });
  // The program keeps its scene in the current one.
  remove.disabled = scene.current;
  [open, rename, get, remove].forEach((b, i) => { b.dataset.name = ['open', 'rename', 'download', 'delete'][i] + ':' + scene.file; });
  buttons.append(open, rename, get, remove);
  item.append(picture, words, buttons);
  return item;
}

function startRename(item, scene) {
  const field = document.createElement('input');
  field.type = 'text';
  field.value = scene.name;
  field.maxLength = 100;
  field.setAttribute('aria-label', 'New name for ' + scene.name);
  field.className = 'rename';
  const words = item.querySelector('.words');
  words.replaceWith(field);
  field.focus();
  field.select();
  let done = false;
  const finish = (keep) => {
    if (done)
      return;
    done = true;
    if (keep && field.value.trim() && VorlShelf.rename(scene.file, field.value))
      say('Renamed "' + field.value.trim() + '".');
    refresh('rename:' + scene.file);
  };
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      finish(event.key === 'Enter');
    }
  });
  field.addEventListener('blur', () => finish(true));
}

function importFile(file) {
  const largest = typeof Module !== 'undefined' && Module._WebLargestOpenedFile ? Module._WebLargestOpenedFile() : 0;
  // Its size is bounded before it is read.
  const limit = LargestShelf;
  if (file.size > limit) {
    say('"' + file.name + '" was not imported: it is larger than ' + limit + ' bytes.');
    return;
  }
  file.arrayBuffer().then((buffer) => {
    VorlShelf.importBytes(new Uint8Array(buffer), largest, (done) => {
      say(done ? 'Imported "' + file.name + '".' : 'Nothing was imported: ' + ($('status').textContent || 'see the foot of the page.'));
      refresh();
    });
  }, (error) => say('"' + file.name + '" could not be read: ' + error.message));
}

export function openScenes() {
  if (page.closed || $('scenes-backdrop'))
    return;
  flush();
  VorlScenes.shown++;
  returnFocus = document.activeElement;
  said = '';
  const backdrop = document.createElement('div');
  backdrop.id = 'scenes-backdrop';
  backdrop.innerHTML = '<div class="vorl-dialog scenes" role="dialog" aria-modal="true" aria-labelledby="scenes-title">' +
    '<div class="title"><span id="scenes-title">Scenes</span>' +
    '<button type="button" aria-label="Close">\u2715</button></div>' +
    '<div class="scenes-body"><ul id="scenes-list" aria-label="Scenes kept in this browser"></ul>' +
    '<p id="scenes-said" role="status" aria-live="polite"></p>' +
    '<div class="buttons"><button id="scenes-undo" type="button" data-name="undo" hidden>Undo delete</button>' +
    '<button id="scenes-new" type="button">New scene</button>' +
    '<button id="scenes-export" type="button">Export all</button>' +
    '<button id="scenes-import" type="button">Import\u2026</button>' +
    '<input id="scenes-import-input" type="file" accept=".vorlshelf" hidden>' +
    '<button id="scenes-close" type="button">Close</button></div></div></div>';
  document.body.appendChild(backdrop);
  backdrop.querySelector('.title button').addEventListener('click', closePanel);
  $('scenes-close').addEventListener('click', closePanel);
  $('scenes-undo').addEventListener('click', () => {
    VorlShelf.undoRemove((done) => {
      if (done)
        say('Brought back.');
      refresh();
    });
  });
  $('scenes-new').addEventListener('click', () => {
    if (VorlShelf.newScene())
      closePanel();
  });
  $('scenes-export').addEventListener('click', () => download(VorlShelf.exportBytes(), ExportName));
  const input = $('scenes-import-input');
  $('scenes-import').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    if (input.files && input.files[0])
      importFile(input.files[0]);
    input.value = '';
  });
  // Escape closes, Tab goes round the panel, Enter and Space press the
  // focused button; a name being edited keeps its own keys.
  page.dialogOpen = (event) => {
    const focusable = Array.from(backdrop.querySelectorAll('button, input[type=text]'))
      .filter((e) => !e.hidden && !e.disabled);
    const at = focusable.indexOf(document.activeElement);
    if (document.activeElement && document.activeElement.classList.contains('rename'))
      return true;
    if (event.key === 'Escape') {
      closePanel();
    } else if (event.key === 'Tab') {
      const next = at < 0 ? 0 : (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
      focusable[next].focus();
    } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) {
      focusable[at].click();
    }
    return false;
  };
  refresh();
}

VorlScenes.close = closePanel;
