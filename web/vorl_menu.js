// The system menu as the page shows it: the program describes it, the
// page draws it, takes the mouse, the fingers and the window's keys, and
// settles with the chosen command. Each row is a menu item for assistive
// technology too: its mark is aria-checked, its submenu aria-haspopup, a
// grey item aria-disabled, and the highlighted row holds the focus.
import { page, flush } from './vorl_page.js';
import { VorlStore } from './vorl_store.js';
import { withPageZoom, setZoom } from './vorl_field.js';
import { openScenes } from './vorl_scenes.js';
import { openHelp, hasKeyboard } from './vorl_help.js';

// The menu's "Drawing on" item, which is checked on and off; its "Help",
// which the page tells in its own words.
const DrawingOnId = 10, HelpId = 88;

// Without a keyboard the menu shows no keys and leaves out the window's
// own items (a greyed "Minimize"), with no two separators left together
// and none at an end.
function forTouch(items) {
  const kept = [];
  items.forEach((item) => {
    if (item.window)
      return;
    if (item.separator && (!kept.length || kept[kept.length - 1].separator))
      return;
    kept.push(item.items ? Object.assign({}, item, { items: forTouch(item.items) }) :
      Object.assign({}, item, { key: undefined }));
  });
  while (kept.length && kept[kept.length - 1].separator)
    kept.pop();
  return kept;
}

// The role of an item: a submenu's items are choices of one setting; of
// the top level, "Drawing on" is a switch and the rest are commands.
function roleOf(item, depth) {
  if (item.items)
    return 'menuitem';
  if (depth > 0)
    return 'menuitemradio';
  return item.id === DrawingOnId ? 'menuitemcheckbox' : 'menuitem';
}

function makeRow(item, depth) {
  const row = document.createElement('div');
  const role = roleOf(item, depth);
  row.className = 'item' + (item.grey ? ' grey' : '');
  row.setAttribute('role', role);
  row.tabIndex = -1;
  if (role !== 'menuitem')
    row.setAttribute('aria-checked', item.checked ? 'true' : 'false');
  if (item.items) {
    row.setAttribute('aria-haspopup', 'menu');
    row.setAttribute('aria-expanded', 'false');
  }
  if (item.grey)
    row.setAttribute('aria-disabled', 'true');
  row.innerHTML = '<span class="check" aria-hidden="true"></span><span class="text"></span>' +
    '<span class="arrow" aria-hidden="true"></span>';
  row.children[0].textContent = item.checked ? '\u2713' : '';
  row.children[1].textContent = item.text;
  row.children[2].textContent = item.items ? '\u25B8' : (item.key || '');
  if (item.key)
    row.setAttribute('aria-keyshortcuts', item.key.replace('Ctrl', 'Control'));
  return row;
}

// Shows the menu and settles with the chosen command id, 0 when it is
// dismissed. The keys are the window's: Up and Down move (over the
// separators, round the ends), Right and Enter open a submenu on its
// first item, Left and Escape close one level, Enter chooses.
page.trackMenu = (items) => {
  // The field as it stood when the menu opened, as the window shows it.
  flush();
  const returnFocus = document.activeElement;
  return new Promise((resolve) => {
    let levels = [];
    const close = (id) => {
      levels.forEach((level) => level.element.remove());
      levels = [];
      document.removeEventListener('pointerdown', outside, true);
      page.menuOpen = null;
      if (returnFocus && returnFocus.focus && returnFocus !== document.body)
        returnFocus.focus({ preventScroll: true });
      if (id)
        VorlStore.changed();
      resolve(id);
    };
    // A press outside the menu dismisses it and goes no further: it
    // starts no drawing.
    function outside(event) {
      if (!event.target.closest || !event.target.closest('.vorl-menu')) {
        event.preventDefault();
        event.stopPropagation();
        close(0);
      }
    }
    const highlight = (depth, index) => {
      const level = levels[depth];
      level.rows.forEach((row) => { if (row && row.hasAttribute('aria-expanded')) row.setAttribute('aria-expanded', 'false'); });
      while (levels.length > depth + 1)
        levels.pop().element.remove();
      level.hot = index;
      level.rows.forEach((row, i) => {
        if (row) {
          row.classList.toggle('hot', i === index);
          row.tabIndex = i === index ? 0 : -1;
        }
      });
      if (index >= 0 && level.rows[index]) {
        level.rows[index].scrollIntoView({ block: 'nearest' });
        level.rows[index].focus({ preventScroll: true });
      }
    };
    const step = (level, direction) => {
      const n = level.items.length;
      let i = level.hot;
      for (let tries = 0; tries < n; tries++) {
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (!level.items[i].separator)
          return i;
      }
      return -1;
    };
    const openSubmenu = (depth, index, hotFirst) => {
      const item = levels[depth].items[index], row = levels[depth].rows[index];
      const box = row.getBoundingClientRect();
      highlight(depth, index);
      addLevel(item.items, box.right - 2, box.top - 3, item.text);
      row.setAttribute('aria-expanded', 'true');
      if (hotFirst)
        highlight(depth + 1, step(levels[depth + 1], 1));
    };
    const choose = (depth, index) => {
      const item = levels[depth].items[index];
      if (item.pageZoom !== undefined) {
        close(0);
        setZoom(item.pageZoom);
      } else if (item.pageScenes) {
        close(0);
        openScenes();
      } else if (item.id === HelpId) {
        close(0);
        openHelp();
      } else if (item.items)
        openSubmenu(depth, index, true);
      else
        close(item.grey ? 0 : item.id);
    };
    const addLevel = (list, x, y, name) => {
      const depth = levels.length;
      const element = document.createElement('div');
      element.className = 'vorl-menu';
      element.setAttribute('role', 'menu');
      element.setAttribute('aria-label', name);
      element.tabIndex = -1;
      const level = { items: list, rows: [], hot: -1, element };
      list.forEach((item, index) => {
        if (item.separator) {
          const line = document.createElement('div');
          line.className = 'separator';
          line.setAttribute('role', 'separator');
          element.appendChild(line);
          level.rows.push(null);
          return;
        }
        const row = makeRow(item, depth);
        row.addEventListener('mouseenter', () => {
          if (item.items)
            openSubmenu(depth, index, false);
          else
            highlight(depth, index);
        });
        row.addEventListener('click', () => choose(depth, index));
        element.appendChild(row);
        level.rows.push(row);
      });
      document.body.appendChild(element);
      // Kept inside the page, as the window system keeps a menu on screen.
      const width = element.offsetWidth, height = element.offsetHeight;
      element.style.left = Math.max(0, Math.min(x, window.innerWidth - width)) + 'px';
      element.style.top = Math.max(0, Math.min(y, window.innerHeight - height)) + 'px';
      levels.push(level);
      if (depth === 0)
        element.focus({ preventScroll: true });
    };
    page.menuOpen = (event) => {
      const depth = levels.length - 1, level = levels[depth];
      switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp':
        highlight(depth, step(level, event.key === 'ArrowDown' ? 1 : -1));
        break;
      case 'ArrowRight':
        if (level.hot >= 0 && level.items[level.hot].items)
          openSubmenu(depth, level.hot, true);
        break;
      case 'ArrowLeft':
      case 'Escape':
        if (depth > 0) {
          levels.pop().element.remove();
          highlight(depth - 1, levels[depth - 1].hot);
        } else if (event.key === 'Escape')
          close(0);
        break;
      case 'Enter':
      case ' ':
        if (level.hot >= 0)
          choose(depth, level.hot);
        break;
      case 'F10':
      case 'ContextMenu':
      case 'Tab':
        close(0);
        break;
      default:
        return;
      }
    };
    // The page's own "Scenes…" after the program's items, which keep
    // their order.
    const own = withPageZoom(items).concat([{ separator: true }, { text: 'Scenes\u2026', pageScenes: true }]);
    const all = hasKeyboard() ? own : forTouch(own);
    addLevel(all, page.menuAnchor.x, page.menuAnchor.y, 'System menu');
    document.addEventListener('pointerdown', outside, true);
  });
};
