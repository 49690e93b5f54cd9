// Which tab keeps the stored scene. Two tabs that both stored would
// overwrite each other's scene without a word, so one tab owns the
// storage: it holds a Web Lock while it lives. Another tab plays on but
// stores nothing, says so, and offers to take over; the tab that loses
// the lock that way stops storing and says so too. A tab waiting for the
// lock gets it when the owner goes, which stores its scene on its way out
// (that store may still be landing): a waiting tab with nothing of its own
// then reloads, to go on with the stored scene; one with changes of its
// own asks, as either scene may be the one to keep.
import { VorlStore } from './vorl_store.js';

export const VorlTabs = (function () {
  const LockName = 'vorl-stored-scene';

  const tabs = {
    // 'owner': stores; 'other': another tab owns the storage; 'taken':
    // another tab took it over from this one; 'stale': the owner went,
    // having stored a scene of its own, and this tab's scene has changed
    // too; 'closed': by "Close".
    state: 'owner'
  };
  let startChanges = 0;  // the player's changes when another tab began to store
  let waiting = false;   // a request for the lock is queued

  tabs.owns = function () {
    return tabs.state === 'owner';
  };

  function show() {
    const note = document.getElementById('tab-note');
    if (!note)
      return;
    const texts = {
      other: 'This scene is also open in another tab, which stores it: what you do here is not stored. ' +
        'Take over to store this tab\'s scene instead.',
      taken: 'Another tab took over: what you do here is no longer stored. ' +
        'Use "Download scene" to keep it, or take over again.',
      stale: 'The other tab has gone, storing its own scene: what you do here is not stored. ' +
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
  let letGo = null;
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
    startChanges = VorlStore.changes;
    wait();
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
      // The lock goes back at once, to any other tab meanwhile.
      if (VorlStore.changes === startChanges)
        location.reload();
      else
        become('stale');
    }).catch(lost);
  }

  // Decides at start, before anything is stored, whether this tab owns
  // the storage. Without Web Locks it does, as a lone tab would.
  tabs.claim = function () {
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
        startChanges = VorlStore.changes;
        decided();
        wait();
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
      VorlStore.saveNow();
      return hold();
    }).catch(lost);
  };

  // Closed by "Close": nothing more is stored from this tab, so a tab
  // waiting may take the storage. The notice says whether this tab's scene
  // was stored.
  tabs.close = function () {
    const notice = document.querySelector('#notice p');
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
