// Files in and out of the page: dropped or opened files handed to the
// program, what became of them, and the downloads it offers (the scene,
// the pictures, the replay).
import { page, Kind, post } from './vorl_page.js';
import { VorlStore } from './vorl_store.js';
import { VorlTabs } from './vorl_tabs.js';
import { VorlOpen } from './vorl_open.js';
import { VorlShelf } from './vorl_shelf.js';

// Files a fresh scene reads: dropped, they are stored for "Clear".
const SceneInputs = ['init.txt', 'bg.raw', 'bg.pal'];

// The copies of dropped files in the stored folder, not yet opened.
const dropped = new Set();

page.syncStorage = () => new Promise((resolve) => {
  if (!page.fs || !VorlTabs.owns())
    return resolve();
  page.fs.syncfs(false, (error) => {
    if (error)
      console.error('vorl: the files could not be stored', error);
    resolve();
  });
});

// A name the file system can hold in one folder: no slashes, no line
// breaks (the drop list is one name a line).
function safeName(name) {
  const clean = String(name).replace(/[\/\\\x00-\x1f\x7f]/g, '_');
  return clean === '' || clean === '.' || clean === '..' ? 'dropped' : clean;
}

// A replay's scene is named after the replay file; any other file that
// opens is a scene, on the shelf by its name ending in .vorl.
function isReplay(bytes) {
  const magic = 'VORLREPLAY';
  return bytes.length >= magic.length && Array.from(magic).every((c, i) => bytes[i] === c.charCodeAt(0));
}

// A dropped file is copied into the stored folder under a name no scene
// there has, so that a file dropped twice never lands on the one the
// program has just saved into: a scene opened from it is a new scene on
// the shelf, stored as the player plays it.
function takeDroppedFiles(files) {
  const reads = Array.from(files, (file) =>
    VorlOpen.read(file).then((bytes) => ({ name: safeName(file.name), bytes })));
  Promise.all(reads).then((read) => {
    const list = [], kept = [];
    read.forEach((file) => {
      if (SceneInputs.includes(file.name)) {
        page.fs.writeFile(file.name, file.bytes);
        kept.push(file.name);
        return;
      }
      const path = '/vorl/' + VorlShelf.freeName(isReplay(file.bytes) || /\.vorl$/.test(file.name) ?
        file.name : file.name + '.vorl');
      page.fs.writeFile(path, file.bytes);
      dropped.add(path);
      list.push(path);
    });
    if (kept.length) {
      page.syncStorage();
      VorlStore.tell(kept.join(', ') + ' kept for the next fresh scene ("Clear").', true);
    }
    if (list.length) {
      page.dropLists.push(list.join('\n'));
      post(Kind.Drop);
    }
  }, (error) => {
    console.error('vorl: a dropped file could not be read', error);
    VorlStore.tell(error.told || 'The file could not be read: ' + error.message);
  });
}

// A file to open, dropped or chosen with "Open…": the program takes it
// only when it could take a drop.
export function openFiles(files) {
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
page.tellDrop = (path, loaded, reason) => {
  const name = path.slice(path.lastIndexOf('/') + 1);
  if (loaded > 0)
    VorlShelf.opened(path);
  else if (dropped.has(path))
    page.fs.unlink(path);
  dropped.delete(path);
  if (loaded > 0)
    VorlStore.tell('');
  else if (loaded === 0)
    VorlStore.tell('"' + name + '" was not opened' + (reason ? ' (' + reason + ')' : '') +
      ': the scene is as it was.');
  else
    VorlStore.tell('Files cannot be opened now: close the menu or the box first.');
};

// Hands bytes (or a Blob) to the browser as a download named name.
export function download(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

page.offerDownload = (path, name) => {
  const bytes = page.fs.readFile(path);
  page.fs.unlink(path);
  download(bytes, name);
};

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

export function startFiles() {
  document.addEventListener('dragover', onDragOver);
  document.addEventListener('drop', onDrop);
  const input = document.getElementById('open-input');
  input.addEventListener('change', () => {
    openFiles(input.files);
    input.value = '';
  });
}
