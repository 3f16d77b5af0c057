// @ts-check
// "Nedavni projekti": the last eight project files opened or saved, kept in
// the browser's local storage with their names and bytes, so that one is
// opened again as the file itself would be. The newest comes first; a name
// opened or saved again moves up.
'use strict';

const KavrokRecent = (() => {
  const KEY = 'kavrok.recent.v1';
  const MAX = 8;

  /** @typedef {{ name: string, data: string, time: number }} Entry data: the bytes in base64 */

  /** @returns {Entry[]} */
  function list() {
    try {
      const kept = JSON.parse(localStorage.getItem(KEY) || '[]');
      if (!Array.isArray(kept)) return [];
      return kept
        .filter((e) => e && typeof e.name === 'string' && typeof e.data === 'string' && typeof e.time === 'number')
        .slice(0, MAX);
    } catch (e) {
      return [];
    }
  }

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  /** @param {Entry} entry @returns {Uint8Array} */
  function bytesOf(entry) {
    const s = atob(entry.data);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  /**
   * The file first in the list. When the storage is full the oldest entries
   * give way; the list is never needed for the design to go on.
   * @param {string} name
   * @param {Uint8Array} bytes
   */
  function add(name, bytes) {
    const entries = [{ name, data: toBase64(bytes), time: Date.now() }, ...list().filter((e) => e.name !== name)]
      .slice(0, MAX);
    while (entries.length) {
      try {
        localStorage.setItem(KEY, JSON.stringify(entries));
        return;
      } catch (e) {
        entries.pop();
      }
    }
  }

  /**
   * The menu of the button: opened by a click, Enter, Space or the down
   * arrow; the arrows, Home and End move through it; Escape closes it and
   * gives the focus back to the button; choosing an entry calls `open`.
   * @param {HTMLButtonElement} button
   * @param {HTMLElement} menu
   * @param {(bytes: Uint8Array, name: string) => void} open
   */
  function menu(button, menu, open) {
    const items = () => /** @type {HTMLButtonElement[]} */ ([...menu.querySelectorAll('[role=menuitem]')]);
    function close(focusButton) {
      if (menu.hidden) return;
      menu.hidden = true;
      button.setAttribute('aria-expanded', 'false');
      if (focusButton) button.focus();
    }
    function show() {
      const entries = list();
      menu.replaceChildren();
      for (const e of entries) {
        const item = document.createElement('button');
        item.type = 'button';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.textContent = e.name;
        item.title = `${e.name}, ${new Date(e.time).toLocaleString('hr-HR')}`;
        item.addEventListener('click', () => {
          close(true);
          open(bytesOf(e), e.name);
        });
        menu.append(item);
      }
      if (!entries.length) {
        const none = document.createElement('span');
        none.setAttribute('role', 'menuitem');
        none.setAttribute('aria-disabled', 'true');
        none.tabIndex = -1;
        none.textContent = 'Nema nedavnih projekata';
        menu.append(none);
      }
      menu.hidden = false;
      button.setAttribute('aria-expanded', 'true');
      items()[0].focus();
    }
    button.addEventListener('click', () => (menu.hidden ? show() : close(true)));
    button.addEventListener('keydown', (ev) => {
      if (ev.key !== 'ArrowDown') return;
      ev.preventDefault();
      show();
    });
    menu.addEventListener('keydown', (ev) => {
      const all = items();
      const at = all.indexOf(/** @type {any} */ (document.activeElement));
      let to = -1;
      if (ev.key === 'ArrowDown') to = (at + 1) % all.length;
      else if (ev.key === 'ArrowUp') to = (at + all.length - 1) % all.length;
      else if (ev.key === 'Home') to = 0;
      else if (ev.key === 'End') to = all.length - 1;
      else if (ev.key === 'Escape') close(true);
      else if (ev.key === 'Tab') close(false);
      else return;
      if (ev.key !== 'Tab') ev.preventDefault();
      if (to >= 0) all[to].focus();
    });
    // A click or the focus elsewhere closes it.
    document.addEventListener('mousedown', (ev) => {
      if (!menu.contains(/** @type {Node} */ (ev.target)) && ev.target !== button) close(false);
    });
    menu.addEventListener('focusout', (ev) => {
      const to = /** @type {Node} */ (ev.relatedTarget);
      if (to && !menu.contains(to) && to !== button) close(false);
    });
  }

  return { list, add, bytesOf, menu };
})();
