// The page's glue: makes the page record, the store, the tabs' storage
// lock, the kept files, the file reader, the share box and the shelf of
// scenes reachable by the program (window.VorlPage, VorlStore, VorlTabs,
// VorlKept, VorlOpen, VorlShare, VorlShelf, VorlScenes, Module), and starts
// the page's parts when the program makes its window. The program
// (vorl.js) is a classic script that runs after this module.
import { page, useCanvas } from './vorl_page.js';
import { VorlStore } from './vorl_store.js';
import { VorlTabs } from './vorl_tabs.js';
import { VorlKept } from './vorl_kept.js';
import { VorlOpen } from './vorl_open.js';
import { startField } from './vorl_field.js';
import { startInput, onStroke } from './vorl_input.js';
import { setDialogIcon } from './vorl_dialogs.js';
import { startFiles } from './vorl_files.js';
import { startStrip } from './vorl_strip.js';
import { startHelp } from './vorl_help.js';
import { VorlShare, startShare } from './vorl_share.js';
import { VorlShelf } from './vorl_shelf.js';
import { VorlScenes } from './vorl_scenes.js';
import './vorl_menu.js';

window.Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  // The program starts with the shelf's current scene.
  arguments: VorlShelf.startArguments()
};
window.VorlPage = page;
window.VorlStore = VorlStore;
window.VorlTabs = VorlTabs;
window.VorlKept = VorlKept;
window.VorlOpen = VorlOpen;
window.VorlShare = VorlShare;
window.VorlShelf = VorlShelf;
window.VorlScenes = VorlScenes;

// The icon as a picture: for the tab and the About box.
function makeIcon(memory, pixels, size) {
  if (!pixels || !size)
    return;
  const icon = document.createElement('canvas');
  icon.width = icon.height = size;
  const bytes = new Uint8ClampedArray(memory, pixels, size * size * 4).slice();
  icon.getContext('2d').putImageData(new ImageData(bytes, size, size), 0, 0);
  const url = icon.toDataURL('image/png');
  setDialogIcon(url);
  const link = document.createElement('link');
  link.rel = 'icon';
  link.href = url;
  document.head.appendChild(link);
}

page.showClosed = () => {
  page.closed = true;
  document.getElementById('notice').hidden = false;
  document.getElementById('again-button').focus();
};

// Called by the program when it makes its window.
page.start = (title, memory, iconPixels, iconSize, fs) => {
  page.fs = fs;
  document.title = title;
  const canvas = document.getElementById('field');
  useCanvas(canvas);
  makeIcon(memory, iconPixels, iconSize);
  startField(canvas);
  startInput();
  startFiles();
  startStrip();
  startHelp();
  startShare();
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      VorlStore.saveWithCopy();
  });
  window.addEventListener('pagehide', VorlStore.saveWithCopy);
  onStroke(VorlStore.saveWithCopy);
  document.getElementById('again-button').addEventListener('click', () => location.reload());
  // Offline after the first visit (not from a file: address, where there
  // is no worker).
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('vorl_sw.js').catch((error) => {
      console.error('vorl: no offline copy', error);
    });
  }
};
