// Sharing the session as a replay link, and opening a link (a replay or
// a build link) the page is opened with. The program makes the link ("Copy replay link": the
// session's replay, compressed and written as the link's code) and reads
// it, all or nothing, as the window does a pasted one; the page gives it
// its own address to begin links with, shows a link in a box to copy
// from, copies it when the browser lets it, and hands the program the
// fragment of its address.
import { page, Kind, post, flush } from './vorl_page.js';
import { VorlStore } from './vorl_store.js';
import { boxKeys, takeDownBox } from './vorl_box.js';

// The program's commands, as its menu numbers them.
const CopyReplayLinkId = 92, SaveReplayId = 87, CopyBuildLinkId = 94;
// Some chat programs cut links longer than this.
const LinkLongForChats = 8000;
// The kinds of link the page opens, by the fragment's mark.
const LinkKinds = { '#r=': 'replay', '#b=': 'build' };
let openedKind = 'replay';  // of the last link handed to the program

export const VorlShare = {
  shown: 0,    // links shown in the share box
  copied: 0,   // of them, copied to the clipboard
  opened: 0    // links handed to the program
};

const $ = (id) => document.getElementById(id);

// The address a link begins with: the page's own, without a fragment.
// Only an http or https page has one a browser elsewhere can open; from
// elsewhere the link is its fragment alone.
page.address = () => (/^https?:$/.test(location.protocol) ? location.href.split('#')[0] : '');

// "Share": the program's own commands, the build link's and then the
// replay link's, which end in the box below with both.
let buildLink = null;  // the build link of a Share, until its replay link comes
let sharing = false;   // a Share waits for its links

export function share() {
  sharing = true;
  buildLink = null;
  post(Kind.Command, CopyBuildLinkId);
  post(Kind.Command, CopyReplayLinkId);
}

// ---- the share box

let returnFocus = null;

function closeBox() {
  const backdrop = $('share-backdrop');
  if (!backdrop)
    return;
  takeDownBox(backdrop, returnFocus);
  returnFocus = null;
}

function copyLink(link, field, said) {
  const refused = () => {
    field.focus();
    field.select();
    said.textContent = 'The browser did not let the page copy the link: it is selected above, to copy it yourself.';
  };
  if (!navigator.clipboard || !navigator.clipboard.writeText)
    return refused();
  navigator.clipboard.writeText(link).then(() => {
    VorlShare.copied++;
    said.textContent = 'Copied to the clipboard.';
  }, refused);
}

function makeBox(link, build) {
  const backdrop = document.createElement('div');
  backdrop.id = 'share-backdrop';
  backdrop.innerHTML = '<div class="vorl-dialog share" role="dialog" aria-modal="true" aria-labelledby="share-title">' +
    '<div class="title"><span id="share-title">Share this session</span>' +
    '<button type="button" aria-label="Close">\u2715</button></div>' +
    '<div class="share-body"><p id="share-build-said" hidden></p>' +
    '<input id="share-build" type="text" readonly spellcheck="false" aria-label="The build link" hidden>' +
    '<p>Whoever opens this link watches the session so far, then plays on from there.</p>' +
    '<input id="share-link" type="text" readonly spellcheck="false" aria-label="The replay link">' +
    '<p id="share-said" role="status"></p><p id="share-long" hidden></p>' +
    '<div class="buttons"><button id="share-file" type="button" hidden>Download the replay file</button>' +
    '<button id="share-copy" type="button">Copy</button><button id="share-close" type="button">Close</button>' +
    '</div></div></div>';
  backdrop.querySelector('#share-link').value = link;
  if (link.includes('#b=')) {
    backdrop.querySelector('#share-link').previousSibling.textContent = 'Whoever opens this link gets what you ' +
      'built, without the sand, and plays on with fresh sand.';
    backdrop.querySelector('#share-title').textContent = 'Share what you built';
  }
  if (build) {
    const said = backdrop.querySelector('#share-build-said'), field = backdrop.querySelector('#share-build');
    said.hidden = field.hidden = false;
    said.textContent = 'What you built, without the sand (' + build.length + ' characters):';
    field.value = build;
    backdrop.querySelector('#share-link').previousSibling.textContent = 'Whoever opens this link watches the ' +
      'session so far, then plays on from there (' + link.length + ' characters):';
  }
  if (link.length > LinkLongForChats) {
    const long = backdrop.querySelector('#share-long');
    long.hidden = false;
    long.textContent = 'This link is ' + link.length + ' characters long, and some chat programs cut links ' +
      'longer than ' + LinkLongForChats + '. The replay file can be shared instead: the page opens it too.';
    backdrop.querySelector('#share-file').hidden = false;
  }
  return backdrop;
}

// Called by the program's web backend with the link it made. A Share's
// build link waits for its replay link; a build link copied from the
// menu alone is shown as the one link.
page.shareLink = (text) => {
  if (sharing && text.includes('#b=')) {
    buildLink = text;
    return;
  }
  sharing = false;
  const link = text, build = buildLink;
  buildLink = null;
  closeBox();
  flush();
  returnFocus = document.activeElement;
  const backdrop = makeBox(link, build);
  document.body.appendChild(backdrop);
  VorlShare.shown++;
  const field = $('share-link'), said = $('share-said');
  field.addEventListener('focus', () => field.select());
  const buildField = $('share-build');
  buildField.addEventListener('focus', () => buildField.select());
  backdrop.querySelector('.title button').addEventListener('click', closeBox);
  $('share-close').addEventListener('click', closeBox);
  $('share-copy').addEventListener('click', () => copyLink(link, field, said));
  $('share-file').addEventListener('click', () => {
    closeBox();
    post(Kind.Command, SaveReplayId);
  });
  const focusable = Array.from(backdrop.querySelectorAll('input, button')).filter((e) => !e.hidden);
  $('share-close').focus();
  // The field keeps its own keys (select, copy).
  page.dialogOpen = boxKeys(focusable, closeBox, field);
  copyLink(link, field, said);
};

// ---- opening a link

// Hands a link's text to the program, which reads it as the window does
// a pasted one: a replay link plays over the scene, a build link opens as
// a new scene; Undo brings the player's back either way.
export function openLink(text) {
  openedKind = LinkKinds[text.slice(0, 3)] || 'replay';
  VorlShare.opened++;
  page.links.push(new TextEncoder().encode(text));
  post(Kind.Link);
}

// The fragment of the page's address, when it holds a link, goes to the
// program and leaves the address at once, so that a reload does not open
// the link again over what the player did since.
function openFromAddress() {
  const hash = location.hash;
  if (!LinkKinds[hash.slice(0, 3)])
    return;
  history.replaceState(history.state, '', location.href.split('#')[0]);
  openLink(hash);
}

// What became of the link (played 1, refused 0 with its reason, or -1:
// not taken, as a menu or a box was open).
page.tellLink = (loaded, reason) => {
  if (loaded > 0)
    VorlStore.tell('');
  else if (loaded === 0)
    VorlStore.tell('The ' + openedKind + ' link was not opened' + (reason ? ' (' + reason + ')' : '') +
      ': the scene is as it was.');
  else
    VorlStore.tell('The ' + openedKind + ' link cannot be opened now: close the menu or the box first, then open it again.');
};

export function startShare() {
  window.addEventListener('hashchange', openFromAddress);
  openFromAddress();
}
