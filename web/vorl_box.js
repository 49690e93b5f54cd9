// The page's own modal box: a title, a body and a row of buttons,
// settling with the value of the button pressed. Modal for assistive
// technology and for the keyboard alike, as the About and share boxes
// are: the focus goes in and stays (Tab goes round), Escape settles as
// the close box does, and the focus goes back where it was. The message
// boxes, the yes/no questions and Help are such boxes.
import { page, flush } from './vorl_page.js';

let serial = 0;

// Takes a modal box's backdrop down (when there is one) and gives the
// focus back to what had it before the box opened.
export function takeDownBox(backdrop, returnFocus) {
  if (backdrop)
    backdrop.remove();
  page.dialogOpen = null;
  if (returnFocus && returnFocus.focus && document.contains(returnFocus))
    returnFocus.focus({ preventScroll: true });
}

// Shows a box and settles with the pressed button's value, or with
// closeValue for the close box and Escape. body is an element or a text
// (its lines kept); focused is the value of the button to focus first
// (the first button without it).
export function openBox({ title, body, buttons, closeValue, focused, className }) {
  flush();
  const returnFocus = document.activeElement;
  const titleId = 'box-title-' + ++serial;
  const backdrop = document.createElement('div');
  backdrop.className = 'box-backdrop';
  const box = document.createElement('div');
  box.className = 'vorl-dialog box' + (className ? ' ' + className : '');
  box.setAttribute('role', buttons.length > 1 ? 'alertdialog' : 'dialog');
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-labelledby', titleId);
  box.innerHTML = '<div class="title"><span></span><button type="button" aria-label="Close">\u2715</button></div>' +
    '<div class="box-body"><div class="box-text"></div><div class="buttons"></div></div>';
  box.querySelector('.title span').id = titleId;
  box.querySelector('.title span').textContent = title;
  const text = box.querySelector('.box-text');
  if (typeof body === 'string')
    text.textContent = body;
  else
    text.appendChild(body);
  backdrop.appendChild(box);
  document.body.appendChild(backdrop);
  return new Promise((resolve) => {
    const settle = (value) => {
      takeDownBox(backdrop, returnFocus);
      resolve(value);
    };
    box.querySelector('.title button').addEventListener('click', () => settle(closeValue));
    let first = null;
    buttons.forEach(({ text: label, value }) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => settle(value));
      box.querySelector('.buttons').appendChild(button);
      if (!first || value === focused)
        first = button;
    });
    // A long text scrolls: the keyboard reaches it as well.
    if (text.scrollHeight > text.clientHeight)
      text.tabIndex = 0;
    const focusable = Array.from(box.querySelectorAll('button, [tabindex="0"]'));
    first.focus();
    // The scrolling text keeps its own keys (arrows, Page Down).
    page.dialogOpen = boxKeys(focusable, () => settle(closeValue), text);
  });
}

// A box's keys: Escape closes it, Tab goes round its focusable controls,
// Enter and Space press the focused button. The element own, while it has
// the focus, keeps the other keys (the handler then says true, and the
// browser does with them as it does).
export function boxKeys(focusable, close, own) {
  return (event) => {
    const at = focusable.indexOf(document.activeElement);
    if (event.key === 'Escape') {
      close();
    } else if (event.key === 'Tab') {
      const next = at < 0 ? 0 : (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
      focusable[next].focus();
    } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0 && focusable[at].tagName === 'BUTTON') {
      focusable[at].click();
    } else {
      return !!own && document.activeElement === own;
    }
    return false;
  };
}
