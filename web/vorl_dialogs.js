// The program's dialogs (the About box) as the page draws them, laid out
// from its dialog units; its message box and its yes/no question as the
// page's own boxes. A dialog is modal for assistive technology and for the keyboard alike: the focus goes in,
// Tab stays inside, Escape closes it as its close box does, and the
// focus goes back where it was.
import { page, flush } from './vorl_page.js';
import { openBox, takeDownBox } from './vorl_box.js';

// Dialog units: a quarter of the average character width, an eighth of
// its height.
const DialogUnitX = 7 / 4, DialogUnitY = 15 / 8;
// The kinds of control, as res/dialog_template.h numbers them.
const TextControl = 0, IconControl = 1, ButtonControl = 2;

let answerWaiting = null, answers = [], returnFocus = null, iconUrl = '';

// The program's icon as a picture, for the About box.
export function setDialogIcon(url) {
  iconUrl = url;
}

function answer(id) {
  if (answerWaiting) {
    const settle = answerWaiting;
    answerWaiting = null;
    settle(id);
  } else {
    answers.push(id);
  }
}

function makeControl(control) {
  let element;
  if (control.kind === TextControl) {
    element = document.createElement('p');
    element.textContent = control.text;
  } else if (control.kind === IconControl) {
    element = document.createElement('img');
    element.src = iconUrl;
    element.alt = '';
    element.style.objectFit = 'none';
  } else if (control.kind === ButtonControl) {
    element = document.createElement('button');
    element.type = 'button';
    element.textContent = control.text;
    element.addEventListener('click', () => answer(control.id));
  } else {
    return null;
  }
  element.style.left = Math.round(control.x * DialogUnitX) + 'px';
  element.style.top = Math.round(control.y * DialogUnitY) + 'px';
  element.style.width = Math.round(control.width * DialogUnitX) + 'px';
  element.style.height = Math.round(control.height * DialogUnitY) + 'px';
  return element;
}

page.openDialog = (description) => {
  flush();
  returnFocus = document.activeElement;
  const backdrop = document.createElement('div');
  backdrop.id = 'dialog-backdrop';
  const box = document.createElement('div');
  box.className = 'vorl-dialog';
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-labelledby', 'dialog-title');
  box.innerHTML = '<div class="title"><span id="dialog-title"></span>' +
    '<button type="button" aria-label="Close">\u2715</button></div><div class="body"></div>';
  box.querySelector('.title span').textContent = description.caption;
  box.querySelector('.title button').addEventListener('click', () => answer(0));
  const body = box.querySelector('.body');
  body.style.width = Math.round(description.width * DialogUnitX) + 'px';
  body.style.height = Math.round(description.height * DialogUnitY) + 'px';
  let defaultButton = null;
  description.controls.forEach((control) => {
    const element = makeControl(control);
    if (!element)
      return;
    body.appendChild(element);
    if (control.kind === ButtonControl)
      defaultButton = element;
  });
  backdrop.appendChild(box);
  document.body.appendChild(backdrop);
  answers = [];
  const focusable = Array.from(box.querySelectorAll('button'));
  (defaultButton || focusable[0]).focus();
  // Enter presses the focused button, or the default one; Escape is the
  // close box; Tab goes round the box's buttons.
  page.dialogOpen = (event) => {
    const at = focusable.indexOf(document.activeElement);
    if (event.key === 'Tab') {
      const next = at < 0 ? 0 : (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
      focusable[next].focus();
    } else if (event.key === 'Escape') {
      answer(0);
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (at >= 0)
        focusable[at].click();
      else if (event.key === 'Enter' && defaultButton)
        defaultButton.click();
    }
  };
};

// The id of the button pressed, or 0 for the close box and Escape.
page.dialogAnswer = () => {
  if (answers.length)
    return Promise.resolve(answers.shift());
  return new Promise((resolve) => { answerWaiting = resolve; });
};

page.closeDialog = () => {
  answerWaiting = null;
  takeDownBox(document.getElementById('dialog-backdrop'), returnFocus);
  returnFocus = null;
};

// The program's message box: settles when it is closed.
page.messageBox = (text, caption) => openBox({ title: caption, body: text, buttons: [{ text: 'OK', value: 0 }],
  closeValue: 0 });

// The program's yes/no question: 1 for Yes, 0 for No, the close box and
// Escape.
page.askYesNo = (text, caption) => openBox({ title: caption, body: text,
  buttons: [{ text: 'Yes', value: 1 }, { text: 'No', value: 0 }], closeValue: 0, focused: 1 });
