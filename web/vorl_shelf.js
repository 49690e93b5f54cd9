// The shelf of scenes the page keeps: the player's own ("Default.vorl"),
// and one for each link, file or new scene opened. Each is a scene file in
// the stored folder, saved and stored as the program's scene file always
// is; the shelf adds its name, its date and a small picture, and which one
// is current, in the local storage (read before the program starts, which
// begins with the current one). Whatever file the program saves its scene
// into becomes the current scene, and a new one joins the shelf there,
// named after how it came: the program names a link's scene after the
// link's kind, a dropped file keeps its name. Only the tab that owns the
// storage changes the shelf (vorl_tabs.js).
import { page, Kind, post } from './vorl_page.js';
import { VorlStore } from './vorl_store.js';
import { VorlTabs } from './vorl_tabs.js';

export const VorlShelf = (function () {
  const Folder = '/vorl', Own = 'Default.vorl', MetaKey = 'vorl-shelf';
  // A scene file's name: in the stored folder itself, ending in .vorl, and
  // never read as an option when the program starts with it.
  const SceneName = /^[^\/\\\x00-\x1f-][^\/\\\x00-\x1f]*\.vorl$/;
  // What a new scene is called, by the file the program keeps it in: a
  // link's kind, then anything else. A new kind of link is a line here.
  const Kinds = [
    { file: /^replay-link(-[0-9]+)?\.vorl$/, name: 'Shared replay' },
    { file: /^build-link(-[0-9]+)?\.vorl$/, name: 'Shared build' },
    { file: /^new-scene(-[0-9]+)?\.vorl$/, name: 'New scene' }
  ];
  // The small picture: a fifth of the field, each way.
  const PictureWidth = 67, PictureHeight = 80;

  // Read from the local storage as the page starts, before the program;
  // lives while the page is open (the deleted scenes too, and no longer).
  const shelf = {
    current: Own,
    scenes: {},    // file name -> { name, date (ms), picture (a data address) }
    deleted: [],   // deleted this visit, newest last, for "Undo delete": { file, bytes, scene }
    changes: 0     // writes of the shelf's own record
  };

  function read() {
    try {
      const text = localStorage.getItem(MetaKey);
      const record = text ? JSON.parse(text) : null;
      if (record && typeof record === 'object') {
        if (typeof record.current === 'string' && SceneName.test(record.current))
          shelf.current = record.current;
        if (record.scenes && typeof record.scenes === 'object')
          shelf.scenes = record.scenes;
      }
    } catch (error) {
      console.error('vorl: the list of scenes is unreadable; the scenes themselves are kept', error);
    }
  }

  // Writes the shelf's record; false, with the reason told, when the
  // browser refuses it (the record as it was stays).
  function write() {
    if (!VorlTabs.owns())
      return false;
    try {
      localStorage.setItem(MetaKey, JSON.stringify({ current: shelf.current, scenes: shelf.scenes }));
      shelf.changes++;
      return true;
    } catch (error) {
      VorlStore.tell('The list of scenes could not be stored in this browser (' + (error.name || error) + ').');
      return false;
    }
  }

  function dateText(ms) {
    const d = new Date(ms), two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
      two(d.getHours()) + ':' + two(d.getMinutes());
  }

  function defaultName(file, date) {
    if (file === Own)
      return 'My scene';
    for (const kind of Kinds)
      if (kind.file.test(file))
        return kind.name + ' ' + dateText(date);
    return file.replace(/\.vorl$/, '');
  }

  function picture() {
    const field = document.getElementById('field');
    if (!field)
      return '';
    const small = document.createElement('canvas');
    small.width = PictureWidth;
    small.height = PictureHeight;
    small.getContext('2d').drawImage(field, 0, 0, PictureWidth, PictureHeight);
    return small.toDataURL('image/png');
  }

  function fileOf(path) {
    return path.indexOf(Folder + '/') === 0 ? path.slice(Folder.length + 1) : null;
  }

  function exists(file) {
    try {
      page.fs.stat(Folder + '/' + file);
      return true;
    } catch (error) {
      return false;
    }
  }

  function entry(file, date) {
    if (!shelf.scenes[file])
      shelf.scenes[file] = { name: defaultName(file, date || Date.now()), date: date || Date.now(), picture: '' };
    return shelf.scenes[file];
  }

  // The scenes on the shelf, newest first: the scene files stored, with
  // their names. One the record names whose file is gone is left out.
  shelf.list = function () {
    let files = [];
    try {
      files = page.fs.readdir(Folder).filter((name) => SceneName.test(name));
    } catch (error) {
      // No stored folder: nothing on the shelf.
    }
    return files.map((file) => {
      const scene = entry(file, +page.fs.stat(Folder + '/' + file).mtime);
      return { file, name: scene.name, date: scene.date, picture: scene.picture, current: file === shelf.current };
    }).sort((a, b) => b.date - a.date || (a.file < b.file ? -1 : 1));
  };

  // The program stored its scene file: that scene is the current one now,
  // dated now, with a fresh picture.
  shelf.stored = function (path) {
    const file = fileOf(path);
    if (!file || !SceneName.test(file))
      return;
    const scene = entry(file);
    shelf.current = file;
    scene.date = Date.now();
    scene.picture = picture();
    write();
  };

  // A scene file the program opened (a drop, or the shelf's own open):
  // current from now on, as its next store would make it.
  shelf.opened = function (path) {
    const file = fileOf(path);
    if (!file || !SceneName.test(file) || !exists(file))
      return;
    entry(file);
    shelf.current = file;
    write();
  };

  // A file name no scene on the shelf has: name, name-2, ...
  shelf.freeName = function (name) {
    const clean = String(name).replace(/[\/\\\x00-\x1f\x7f]/g, '_').replace(/^-/, '_');
    const dot = clean.lastIndexOf('.');
    const stem = dot > 0 ? clean.slice(0, dot) : clean || 'scene', extension = dot > 0 ? clean.slice(dot) : '';
    for (let i = 1; ; i++) {
      const candidate = stem + (i > 1 ? '-' + i : '') + extension;
      if (candidate !== Own && !shelf.scenes[candidate] && !exists(candidate))
        return candidate;
    }
  };

  // The program starts with the current scene; the player's own needs no
  // name, as the program takes it when given none.
  shelf.startArguments = function () {
    read();
    return shelf.current === Own ? [] : [shelf.current];
  };

  // The program runs: a current scene that did not load leaves the
  // program without a scene file, so that nothing is saved over it (the
  // program's box says so); the next visit starts from the player's own,
  // and it stays on the shelf to download.
  shelf.start = function () {
    if (shelf.current !== Own && !Module._WebSaveScene()) {
      VorlStore.tell('"' + (shelf.scenes[shelf.current] || {}).name + '" could not be opened: it stays on the ' +
        'shelf of scenes; your own scene is opened next time.');
      shelf.current = Own;
      write();
    }
  };

  shelf.bytes = function (file) {
    if (file === shelf.current)
      VorlStore.saveNow();
    return page.fs.readFile(Folder + '/' + file);
  };

  // Asks the program to open a scene of the shelf as a dropped file: it
  // saves the current one first, as for any drop.
  shelf.open = function (file) {
    if (file === shelf.current || !exists(file))
      return true;
    if (!page.acceptDrops) {
      VorlStore.tell('The scene cannot be opened now: close the menu or the box first.');
      return false;
    }
    page.dropLists.push(Folder + '/' + file);
    post(Kind.Drop);
    return true;
  };

  // A new scene on the shelf: a copy of the current one, opened, then
  // cleared as "Clear" clears (Undo brings the copy back).
  shelf.newScene = function () {
    const ClearId = 7;
    if (!VorlTabs.owns())
      return told();
    const file = shelf.freeName('new-scene.vorl');
    page.fs.writeFile(Folder + '/' + file, shelf.bytes(shelf.current));
    entry(file);
    if (!shelf.open(file)) {
      page.fs.unlink(Folder + '/' + file);
      delete shelf.scenes[file];
      return false;
    }
    post(Kind.Command, ClearId);
    return true;
  };

  function told() {
    VorlStore.tell('Another tab stores the scenes: the shelf cannot be changed from this one.');
    return false;
  }

  shelf.rename = function (file, name) {
    const clean = String(name).replace(/[\x00-\x1f\x7f]/g, ' ').trim().slice(0, 100);
    if (!clean || !shelf.scenes[file])
      return false;
    if (!VorlTabs.owns())
      return told();
    const before = shelf.scenes[file].name;
    shelf.scenes[file].name = clean;
    if (!write()) {
      shelf.scenes[file].name = before;
      return false;
    }
    return true;
  };

  // Files into the storage, all or none, in one transaction; then done(true),
  // or done(false) with the reason told and the storage as it was.
  function storeFiles(files, removed, done) {
    IDBFS.getDB(Folder, (error, db) => {
      if (error) {
        VorlStore.fail(error);
        return done(false);
      }
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        files.forEach((file) => {
          IDBFS.loadLocalEntry(Folder + '/' + file, (error, local) => {
            if (!error)
              store.put(local, Folder + '/' + file);
          });
        });
        removed.forEach((file) => store.delete(Folder + '/' + file));
      } catch (error) {
        VorlStore.fail(error);
        return done(false);
      }
      transaction.oncomplete = () => done(true);
      transaction.onabort = () => {
        VorlStore.fail(transaction.error || 'the storage refused it');
        done(false);
      };
    });
  }

  // Deletes a scene that is not the current one: from the storage at
  // once, kept in the page to bring back until the page is left.
  shelf.remove = function (file, done) {
    if (file === shelf.current || !exists(file))
      return done(false);
    if (!VorlTabs.owns())
      return done(told());
    const bytes = page.fs.readFile(Folder + '/' + file);
    storeFiles([], [file], (stored) => {
      if (!stored)
        return done(false);
      page.fs.unlink(Folder + '/' + file);
      shelf.deleted.push({ file, bytes, scene: shelf.scenes[file] });
      delete shelf.scenes[file];
      write();
      done(true);
    });
  };

  shelf.undoRemove = function (done) {
    const last = shelf.deleted[shelf.deleted.length - 1];
    if (!last)
      return done(false);
    if (!VorlTabs.owns())
      return done(told());
    const file = exists(last.file) || shelf.scenes[last.file] ? shelf.freeName(last.file) : last.file;
    page.fs.writeFile(Folder + '/' + file, last.bytes);
    storeFiles([file], [], (stored) => {
      if (!stored) {
        page.fs.unlink(Folder + '/' + file);
        return done(false);
      }
      shelf.deleted.pop();
      shelf.scenes[file] = last.scene;
      write();
      done(true);
    });
  };

  // ---- the whole shelf as one file: a line "VORLSHELF1", a line of JSON
  // listing the scenes (name, date, picture, size in bytes), then each
  // scene file's bytes in that order.
  const ShelfMagic = 'VORLSHELF1\n';
  // What an imported shelf may hold: a bound on its cost, paid before
  // anything is stored.
  const MostScenes = 200, LongestHead = 4 << 20;

  shelf.exportBytes = function () {
    const scenes = shelf.list(), parts = [];
    const head = scenes.map((scene) => {
      const bytes = shelf.bytes(scene.file);
      parts.push(bytes);
      return { file: scene.file, name: scene.name, date: scene.date, picture: scene.picture, size: bytes.length };
    });
    const encoder = new TextEncoder();
    return new Blob([encoder.encode(ShelfMagic), encoder.encode(JSON.stringify({ scenes: head }) + '\n')].concat(parts));
  };

  // The scenes of an exported shelf, or a reason it is not one.
  function parseShelf(bytes, largest) {
    const magic = new TextEncoder().encode(ShelfMagic);
    if (bytes.length < magic.length || magic.some((b, i) => bytes[i] !== b))
      return { reason: 'it is no shelf of scenes' };
    const end = bytes.indexOf(10, magic.length);
    if (end < 0 || end - magic.length > LongestHead)
      return { reason: 'its list of scenes is cut short' };
    let head;
    try {
      head = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(magic.length, end)));
    } catch (error) {
      return { reason: 'its list of scenes is unreadable' };
    }
    if (!head || !Array.isArray(head.scenes) || head.scenes.length > MostScenes)
      return { reason: 'its list of scenes is unreadable' };
    let at = end + 1;
    const scenes = [];
    for (const scene of head.scenes) {
      const size = scene && scene.size;
      if (!Number.isInteger(size) || size < 0 || (largest > 0 && size > largest) || at + size > bytes.length)
        return { reason: 'a scene in it is cut short or too large' };
      scenes.push({
        file: typeof scene.file === 'string' && SceneName.test(scene.file) ? scene.file : 'imported.vorl',
        name: typeof scene.name === 'string' && scene.name.trim() ? scene.name.slice(0, 100) : '',
        date: Number.isFinite(scene.date) ? scene.date : Date.now(),
        picture: typeof scene.picture === 'string' && /^data:image\/png;base64,[A-Za-z0-9+\/=]{0,65536}$/.test(scene.picture)
          ? scene.picture : '',
        bytes: bytes.slice(at, at + size)
      });
      at += size;
    }
    if (at !== bytes.length)
      return { reason: 'it has bytes after its last scene' };
    return { scenes };
  }

  // Puts an exported shelf's scenes on this one, each as a new scene (none
  // replaces one already here); all or none.
  shelf.importBytes = function (bytes, largest, done) {
    if (!VorlTabs.owns())
      return done(told());
    const parsed = parseShelf(bytes, largest);
    if (parsed.reason) {
      VorlStore.tell('The shelf was not imported (' + parsed.reason + '): the scenes are as they were.');
      return done(false);
    }
    const files = [];
    parsed.scenes.forEach((scene) => {
      const file = shelf.freeName(scene.file);
      page.fs.writeFile(Folder + '/' + file, scene.bytes);
      shelf.scenes[file] = { name: scene.name || defaultName(file, scene.date), date: scene.date, picture: scene.picture };
      files.push(file);
    });
    storeFiles(files, [], (stored) => {
      if (!stored) {
        files.forEach((file) => {
          page.fs.unlink(Folder + '/' + file);
          delete shelf.scenes[file];
        });
        return done(false);
      }
      write();
      VorlStore.tell(files.length + (files.length === 1 ? ' scene' : ' scenes') + ' imported.', true);
      done(true);
    });
  };

  shelf.dateText = dateText;
  return shelf;
})();
