// Scene files kept aside because they did not load ("Default.vorl.damaged",
// "-2", ...). The program moves them aside in the page's memory at start;
// they go into the browser's storage with the next store of the scene, in
// the same transaction, so that the stored scene they came from is never
// replaced before they are kept. A line at the foot of the page offers each
// for download, at every visit while it is kept.
import { VorlStore } from './vorl_store.js';
import { VorlShelf } from './vorl_shelf.js';

export const VorlKept = (function () {
  const Folder = '/vorl', Kept = /\.damaged(-[0-9]+)?$/;

  const kept = {
    stored: {}  // the names whose copy the storage holds
  };
  let fs = null, idbfs = null;

  function names() {
    try {
      return fs.readdir(Folder).filter(function (name) { return Kept.test(name); }).sort();
    } catch (error) {
      return [];
    }
  }

  // After the storage is read: what it holds is kept already.
  kept.read = function (fileSystem, idbFileSystem) {
    fs = fileSystem;
    idbfs = idbFileSystem;
    names().forEach(function (name) { kept.stored[name] = true; });
  };

  // The kept files not yet stored, as the storage's entries.
  kept.unstored = function () {
    if (!fs)
      return [];
    const list = [];
    names().forEach(function (name) {
      if (kept.stored[name])
        return;
      idbfs.loadLocalEntry(Folder + '/' + name, function (error, entry) {
        if (!error)
          list.push({ name: name, path: Folder + '/' + name, entry: entry });
      });
    });
    return list;
  };

  kept.committed = function (list) {
    list.forEach(function (file) { kept.stored[file.name] = true; });
  };

  // The line at the foot: each kept file, as a download.
  function show() {
    const line = document.getElementById('kept'), list = names();
    if (!line || !list.length)
      return;
    const links = line.querySelector('span');
    links.textContent = '';
    list.forEach(function (name, i) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([fs.readFile(Folder + '/' + name)], { type: 'application/octet-stream' }));
      link.download = name;
      link.textContent = name;
      if (i)
        links.appendChild(document.createTextNode(', '));
      links.appendChild(link);
    });
    line.hidden = false;
  }

  // The program runs: any file it has just kept aside is stored soon, and
  // the shelf learns whether its current scene loaded.
  kept.start = function () {
    show();
    VorlShelf.start();
    if (kept.unstored().length)
      VorlStore.changed();
  };

  return kept;
})();
