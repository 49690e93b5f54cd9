// Which tab keeps the stored scene. Two tabs that both stored would
// overwrite each other's scene without a word, so one tab owns the
// storage: it holds a Web Lock while it lives. Another tab plays on but
// stores nothing, says so, and offers to take over; the tab that loses
// the lock that way stops storing and says so too. A tab waiting for the
// lock gets it when the owner closes: it then stores on only when the
// stored scene is still the one it started from, and otherwise reloads
// (nothing of its own to lose) or asks.
'use strict';

var VorlTabs = (function () {
  var LockName = 'vorl-stored-scene';
  // Where IDBFS keeps the scene (the storage folder's database).
  var SceneKey = '/vorl/Default.vorl', CopyKey = 'vorl-leaving-copy';

  var tabs = {
    // 'owner': stores; 'other': another tab owns the storage; 'taken':
    // another tab took it over from this one; 'stale': another tab stored
    // a scene of its own since this tab read it, and this tab's scene has
    // changed too; 'closed': by "Close".
    state: 'owner',
    takeOvers: 0  // times this tab took the storage over
  };
  var idbfs = null;
  var startStamp = '';   // the stored scene's version when this tab read it
  var startChanges = 0;  // the player's changes in this tab by then
  var waiting = false;   // a request for the lock is queued

  tabs.owns = function () {
    return tabs.state === 'owner';
  };

  // The stored scene's version: the database entry's time and that of
  // the copy a tab left on its way out.
  function storedStamp() {
    var copy = '';
    try {
      var text = localStorage.getItem(CopyKey);
      copy = text ? text.slice(0, text.indexOf('\n')) : '';
    } catch (error) {
      // No local storage: no copy.
    }
    return new Promise(function (resolve) {
      idbfs.getDB('/vorl', function (error, db) {
        if (error)
          return resolve('?' + copy);
        try {
          var request = db.transaction([idbfs.DB_STORE_NAME], 'readonly').objectStore(idbfs.DB_STORE_NAME).get(SceneKey);
          request.onsuccess = function () { resolve((request.result ? +request.result.timestamp : 0) + '/' + copy); };
          request.onerror = function () { resolve('?' + copy); };
        } catch (e) {
          resolve('?' + copy);
        }
      });
    });
  }

  function show() {
    var note = document.getElementById('tab-note');
    if (!note)
      return;
    var texts = {
      other: 'This scene is also open in another tab, which stores it: what you do here is not stored. ' +
        'Take over to store this tab\'s scene instead.',
      taken: 'Another tab took over: what you do here is no longer stored. ' +
        'Use "Download scene" to keep it, or take over again.',
      stale: 'Another tab stored its own scene since this tab opened: what you do here is not stored. ' +
        'Take over to store this tab\'s scene over it, or reload to go on with the stored one.'
    };
    note.hidden = !texts[tabs.state];
    note.querySelector('span').textContent = texts[tabs.state] || '';
    document.getElementById('reload-button').hidden = tabs.state !== 'stale';
  }

  function become(state) {
    tabs.state = state;
    show();
  }

  // Holds the lock until the tab goes (or lets it go, closed); a steal
  // rejects the request.
  var letGo = null;
  function hold() {
    return new Promise(function (resolve) { letGo = resolve; });
  }

  function lost(error) {
    if (error && error.name !== 'AbortError')
      console.error('vorl: the storage lock failed', error);
    letGo = null;
    if (tabs.state !== 'owner')
      return;
    become('taken');
    storedStamp().then(function (stamp) {
      startStamp = stamp;
      startChanges = VorlStore.changes;
      wait();
    });
  }

  // Queued for the lock, granted when the owner goes.
  function wait() {
    if (waiting)
      return;
    waiting = true;
    navigator.locks.request(LockName, function () {
      waiting = false;
      // Taken over meanwhile (under a lock of its own), or closed.
      if (tabs.state !== 'other' && tabs.state !== 'taken')
        return;
      return storedStamp().then(function (stamp) {
        if (tabs.state !== 'other' && tabs.state !== 'taken')
          return;
        if (stamp === startStamp) {
          // Nothing stored since this tab read it: its scene follows on.
          become('owner');
          if (VorlStore.changes !== startChanges)
            VorlStore.saveNow();
          return hold();
        }
        // Stored meanwhile: a tab with nothing of its own takes the stored
        // scene; one with changes of its own asks, and leaves the lock to
        // any other tab meanwhile.
        if (VorlStore.changes === startChanges)
          location.reload();
        else
          become('stale');
      });
    }).catch(lost);
  }

  // Decides at start, before anything is stored, whether this tab owns
  // the storage. Without Web Locks it does, as a lone tab would.
  tabs.claim = function (idbFileSystem) {
    idbfs = idbFileSystem;
    document.getElementById('take-over-button').addEventListener('click', tabs.takeOver);
    document.getElementById('reload-button').addEventListener('click', function () { location.reload(); });
    if (!navigator.locks)
      return Promise.resolve();
    return new Promise(function (decided) {
      navigator.locks.request(LockName, { ifAvailable: true }, function (lock) {
        if (lock) {
          become('owner');
          decided();
          return hold();
        }
        become('other');
        return storedStamp().then(function (stamp) {
          startStamp = stamp;
          startChanges = VorlStore.changes;
          decided();
          wait();
        });
      }).catch(function (error) {
        // Taken over (lost) or no locks here at all (a lone tab).
        if (error && error.name === 'AbortError')
          lost(error);
        else
          console.error('vorl: no storage lock', error);
        decided();
      });
    });
  };

  // The player's choice: this tab's scene becomes the stored one.
  tabs.takeOver = function () {
    if (tabs.state === 'owner' || tabs.state === 'closed' || !navigator.locks)
      return;
    navigator.locks.request(LockName, { steal: true }, function () {
      become('owner');
      tabs.takeOvers++;
      VorlStore.saveNow();
      return hold();
    }).catch(lost);
  };

  // Closed by "Close": nothing more is stored from this tab, so a tab
  // waiting may take the storage. The notice says whether this tab's scene
  // was stored.
  tabs.close = function () {
    var notice = document.querySelector('#notice p');
    if (notice && tabs.state !== 'owner')
      notice.textContent = 'This tab is closed. Its scene was not stored: another tab stores the scene.';
    tabs.state = 'closed';
    show();
    if (letGo)
      letGo();
    letGo = null;
  };

  return tabs;
})();
