// @ts-check
// The design in progress kept in the browser, one per tab: a reload of the
// tab brings its own design back, and a tab never overwrites another's.
//
// Each tab has an id of its own in its session storage (which a reload
// keeps and every other tab lacks); its design lies in local storage under
// that id, as the bytes of the project file, so that it comes back through
// the project file's reader with its warnings. A tab without a design of its
// own (a new tab, or the browser started anew) asks the open tabs which
// designs are theirs; a design with unsaved changes left by a tab that is
// gone is offered, and taken only when the user says so.
'use strict';

const KavrokStore = (() => {
  const PREFIX = 'kavrok.design.v2.';
  const OLD = 'kavrok.design.v1'; // one design for every tab, before
  const TAB = 'kavrok.tab';
  const MAX = 8; // designs kept; the oldest of the other tabs' go first

  /** @typedef {{ data: string, name: string, dirty: boolean, time: number }} Entry data: the project file in base64 */
  /** @typedef {Entry & { key: string }} Found */

  const newId = () => `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
  let id = '';
  try {
    id = sessionStorage.getItem(TAB) || '';
  } catch (e) {
    /* no session storage: a new id every start */
  }
  const ownId = !!id;
  if (!id) id = newId();
  try {
    sessionStorage.setItem(TAB, id);
  } catch (e) {
    /* kept for this start only */
  }

  // The open tabs of the page answer with their ids.
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('kavrok.tabs') : null;
  if (channel) {
    channel.addEventListener('message', (ev) => {
      if (ev.data && ev.data.type === 'who') channel.postMessage({ type: 'here', id, asker: ev.data.asker });
    });
  }
  /** @returns {Promise<Set<string>>} the ids of the other open tabs */
  function openTabs(wait = 250) {
    if (!channel) return Promise.resolve(new Set());
    const asker = newId();
    const found = new Set();
    /** @param {MessageEvent} ev */
    const listen = (ev) => {
      if (ev.data && ev.data.type === 'here' && ev.data.asker === asker) found.add(ev.data.id);
    };
    channel.addEventListener('message', listen);
    channel.postMessage({ type: 'who', asker });
    return new Promise((resolve) => setTimeout(() => {
      channel.removeEventListener('message', listen);
      resolve(found);
    }, wait));
  }

  /** @returns {Entry | null} */
  function read(key) {
    try {
      const e = JSON.parse(localStorage.getItem(key) || 'null');
      if (!e || typeof e.data !== 'string' || typeof e.name !== 'string') return null;
      return { data: e.data, name: e.name, dirty: !!e.dirty, time: typeof e.time === 'number' ? e.time : 0 };
    } catch (e) {
      return null;
    }
  }

  /** @returns {Found[]} every kept design but this tab's, the newest first */
  function others() {
    const found = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key || !key.startsWith(PREFIX) || key === PREFIX + id) continue;
      const e = read(key);
      if (e) found.push({ ...e, key });
    }
    return found.sort((a, b) => b.time - a.time);
  }

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  /** @returns {Uint8Array} */
  function bytesOf(entry) {
    return Uint8Array.from(atob(entry.data), (c) => c.charCodeAt(0));
  }

  /**
   * This tab's design at the start, or another tab's left behind with unsaved
   * changes (`orphan`), to be offered. `fileOf` makes the bytes of a project
   * file of an input object, as the store of earlier versions kept it (null
   * when it cannot).
   * @param {(input: any) => Uint8Array | null} fileOf
   * @returns {Promise<{ own: Entry | null, orphan: Found | null }>}
   */
  async function start(fileOf) {
    // The one design of earlier versions becomes a design left by a tab.
    try {
      const old = localStorage.getItem(OLD);
      if (old !== null) {
        localStorage.removeItem(OLD);
        const kept = JSON.parse(old);
        const bytes = kept && typeof kept.input === 'object' ? fileOf(kept.input) : null;
        if (bytes) {
          const name = typeof kept.projectFileName === 'string' ? kept.projectFileName : '';
          localStorage.setItem(PREFIX + newId(), JSON.stringify({ data: toBase64(bytes), name, dirty: !!kept.dirty, time: 0 }));
        }
      }
    } catch (e) {
      /* storage forbidden, or nothing to read */
    }
    const own = ownId ? read(PREFIX + id) : null;
    if (own) {
      // A duplicated tab carries its origin's id: it takes one of its own.
      openTabs().then((open) => {
        if (!open.has(id)) return;
        id = newId();
        try {
          sessionStorage.setItem(TAB, id);
        } catch (e) {
          /* kept for this start only */
        }
      });
      return { own, orphan: null };
    }
    let candidates = [];
    try {
      candidates = others().filter((e) => e.dirty);
    } catch (e) {
      return { own: null, orphan: null };
    }
    if (!candidates.length) return { own: null, orphan: null };
    const open = await openTabs();
    const orphan = candidates.find((e) => !open.has(e.key.slice(PREFIX.length))) || null;
    return { own: null, orphan };
  }

  /** Keeps this tab's design. @param {Uint8Array} bytes @param {string} name @param {boolean} dirty */
  function save(bytes, name, dirty) {
    try {
      localStorage.setItem(PREFIX + id, JSON.stringify({ data: toBase64(bytes), name, dirty, time: Date.now() }));
      const rest = others();
      for (const e of rest.slice(MAX - 1)) localStorage.removeItem(e.key);
    } catch (e) {
      /* storage full or forbidden: the design stays on the page */
    }
  }

  /** Another tab's design taken over by this tab, or refused: either way it is gone from the store. */
  function forget(found) {
    try {
      localStorage.removeItem(found.key);
    } catch (e) {
      /* storage forbidden */
    }
  }

  return { start, save, forget, bytesOf, get id() { return id; } };
})();
