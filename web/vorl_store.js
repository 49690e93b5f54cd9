// Keeping the player's scene in the browser's storage: after each stroke
// or command, and when the page is hidden. A closed tab aborts whatever
// storage work is still under way, so the page stores early, as soon as
// the player has done something, rather than only on its way out. At the
// release of each stroke, and on the way out, it also leaves a copy in
// the local storage, which the browser writes before the handler returns:
// a tab closed a moment after a stroke may never run its way-out handlers,
// nor complete the database's store, and the next visit then takes the
// copy. Only the tab that owns the storage stores (vorl_tabs.js).
// The page's program reaches it as window.VorlStore.
import { page as VorlPage } from './vorl_page.js';
import { VorlTabs } from './vorl_tabs.js';
import { VorlKept } from './vorl_kept.js';
import { VorlShelf } from './vorl_shelf.js';

export const VorlStore = (function () {
  // A save follows the first change by this much; changes that come
  // sooner ride along with it.
  const CoalesceMs = 200, RetryMs = 50;
  // The copy left on the way out: a line of JSON (path, mode, time), then
  // the file's bytes in base64.
  const CopyKey = 'vorl-leaving-copy';

  const store = {
    started: 0,     // stores begun
    committed: 0,   // stores whose transaction completed
    failed: 0,      // stores that failed
    lastFailure: '',
    skipped: 0,     // stores left out, as another tab owns the storage
    changes: 0,     // the player's changes in this tab
    lastStartAt: 0, // when the last store began and completed, ms after navigation
    lastCommitAt: 0
  };
  let timer = null, withCopy = false;
  let copyOf = 0;  // the store whose copy was left, when one was

  // A line at the foot of the page: a failure, or a note.
  function tell(text, note) {
    const status = document.getElementById('status');
    if (!status)
      return;
    status.textContent = text;
    status.classList.toggle('note', !!note);
  }

  function fail(error) {
    store.failed++;
    store.lastFailure = String(error && (error.message || error.name) || error);
    console.error('vorl: the scene could not be stored', error);
    tell('The scene could not be stored in this browser (' + store.lastFailure + '). ' +
      'Use "Download scene" to keep it.');
  }

  // The player changed something: a save within CoalesceMs.
  store.changed = function () {
    store.changes++;
    if (timer === null)
      timer = setTimeout(due, CoalesceMs);
  };

  function due() {
    timer = null;
    // The program has not yet taken all of the player's input: the save
    // would miss its end.
    if (VorlPage.queue.length) {
      timer = setTimeout(due, RetryMs);
      return;
    }
    store.saveNow();
  }

  // Saves the scene into the program's file, then the file into the
  // storage (WebStoreFileNow calls put below).
  store.saveNow = function () {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    if (VorlPage.closed || typeof Module === 'undefined' || !Module.calledRun || !Module._WebSaveScene)
      return;
    Module._WebSaveScene();
  };

  // A stroke was released, or the page is being hidden or left: the
  // input the program has not yet taken goes to it first, then the scene
  // is saved now, with a copy.
  store.saveWithCopy = function () {
    withCopy = true;
    if (!VorlPage.closed && typeof Module !== 'undefined' && Module.calledRun && Module._WebTakeWaitingInput)
      Module._WebTakeWaitingInput();
    store.saveNow();
    withCopy = false;
    // Input that must wait for the program's own turn (a key before the
    // release) kept the rest in the queue: the usual store takes it.
    if (VorlPage.queue.length && timer === null)
      timer = setTimeout(due, CoalesceMs);
  };

  function leaveCopy(path, entry) {
    try {
      // The file system may hold the bytes signed.
      const bytes = new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      localStorage.setItem(CopyKey, JSON.stringify({ path: path, mode: entry.mode, timestamp: +entry.timestamp }) +
        '\n' + btoa(text));
    } catch (error) {
      console.error('vorl: no copy of the scene on the way out', error);
    }
  }

  function dropCopy() {
    try {
      localStorage.removeItem(CopyKey);
    } catch (error) {
      // No local storage: no copy either.
    }
  }

  // Before the program reads its files: the copy left by the last visit,
  // when there is one, is newer than what the database holds.
  store.takeCopy = function (fs) {
    let text;
    try {
      text = localStorage.getItem(CopyKey);
    } catch (error) {
      return;
    }
    if (!text)
      return;
    try {
      const line = text.indexOf('\n'), head = JSON.parse(text.slice(0, line)), data = atob(text.slice(line + 1));
      if (typeof head.path !== 'string' || head.path.indexOf('/vorl/') !== 0 || head.path.indexOf('/..') >= 0)
        throw new Error('a copy outside the storage folder');
      const bytes = new Uint8Array(data.length);
      for (let i = 0; i < data.length; i++)
        bytes[i] = data.charCodeAt(i);
      fs.writeFile(head.path, bytes);
    } catch (error) {
      console.error('vorl: the copy of the scene left on the way out is unreadable', error);
      dropCopy();
    }
  };

  // One file's entry into the open database, in a transaction of its own
  // with the files kept aside not yet stored, counted done only when the
  // transaction completes. Nothing from a tab that does not own the
  // storage.
  store.put = function (db, storeName, path, entry) {
    if (!VorlTabs.owns()) {
      store.skipped++;
      return;
    }
    const id = ++store.started, kept = VorlKept.unstored();
    store.lastStartAt = performance.now();
    VorlShelf.stored(path);
    // No copy while a file kept aside is not yet stored: the next visit
    // would put the copy over the stored scene it was kept from.
    if (withCopy && !kept.length) {
      leaveCopy(path, entry);
      copyOf = id;
    }
    let transaction;
    try {
      transaction = db.transaction([storeName], 'readwrite');
      const files = transaction.objectStore(storeName);
      kept.forEach((file) => files.put(file.entry, file.path));
      files.put(entry, path);
    } catch (error) {
      fail(error);
      return;
    }
    transaction.oncomplete = function () {
      store.committed++;
      store.lastCommitAt = performance.now();
      VorlKept.committed(kept);
      // The database now holds this store or a later one than the copy.
      if (id >= copyOf)
        dropCopy();
      if (store.failed)
        tell('');
      store.failed = 0;
    };
    transaction.onabort = function () { fail(transaction.error || 'the storage refused it'); };
    if (transaction.commit)
      transaction.commit();
  };

  store.fail = fail;
  store.tell = tell;
  return store;
})();
