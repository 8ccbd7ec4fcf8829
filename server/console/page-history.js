import { get } from './api.js';
import { el, clear, formatTime } from './dom.js';

// History: every change made through the admin routes, newest first, with who made it and when; one
// click on an entry shows what changed.
function pretty(value) {
  return value === null || value === undefined ? '(nothing)' : JSON.stringify(value, null, 2);
}

// Objects are compared member by member; anything else line by line of its JSON text.
function diff(before, after) {
  const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
  if (isObject(before) || isObject(after)) {
    const a = isObject(before) ? before : {};
    const b = isObject(after) ? after : {};
    const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])];
    return el('table', { class: 'diff' },
      el('thead', {}, el('tr', {}, el('th', { text: 'member' }), el('th', { text: 'before' }), el('th', { text: 'after' }))),
      el('tbody', {}, keys.map((key) => {
        const was = key in a ? JSON.stringify(a[key]) : '';
        const is = key in b ? JSON.stringify(b[key]) : '';
        return el('tr', { class: was === is ? 'same' : 'changed' },
          el('td', { text: key }), el('td', { class: 'before', text: was }), el('td', { class: 'after', text: is }));
      })));
  }
  const a = pretty(before).split('\n');
  const b = pretty(after).split('\n');
  const inA = new Set(a);
  const inB = new Set(b);
  return el('div', { class: 'diff-lines' },
    el('pre', { class: 'before' }, a.map((line) => el('span', { class: inB.has(line) ? 'same' : 'removed', text: `${line}\n` }))),
    el('pre', { class: 'after' }, b.map((line) => el('span', { class: inA.has(line) ? 'same' : 'added', text: `${line}\n` }))));
}

export async function historyPage(root) {
  root.append(el('h1', { text: 'History' }));
  const body = el('tbody');
  const more = el('button', { type: 'button', text: 'Older changes', hidden: true });
  let oldest = 0;
  const load = async () => {
    const answer = await get(`/admin/history${oldest ? `?before=${oldest}` : ''}`);
    if (!answer.ok) return root.append(el('p', { class: 'status bad', text: answer.data.error }));
    for (const entry of answer.data) {
      const detail = el('tr', { class: 'detail', hidden: true }, el('td', { colspan: 5 }));
      const row = el('tr', { class: 'entry', 'data-id': entry.id, tabindex: 0 },
        el('td', { text: formatTime(entry.at) }), el('td', { text: entry.account }),
        el('td', { text: entry.action }), el('td', { text: entry.target }),
        el('td', {}, el('button', { type: 'button', class: 'show-diff', text: 'Show change' })));
      row.addEventListener('click', () => {
        if (!detail.firstChild.firstChild) detail.firstChild.append(diff(entry.before, entry.after));
        detail.hidden = !detail.hidden;
      });
      body.append(row, detail);
      oldest = entry.id;
    }
    more.hidden = answer.data.length < 100;
  };
  more.addEventListener('click', load);
  root.append(el('table', { class: 'grid', id: 'history' },
    el('thead', {}, el('tr', {}, ['When', 'Account', 'What', 'Which', ''].map((text) => el('th', { text })))), body), more);
  await load();
  if (!body.firstChild) root.append(el('p', { class: 'note', text: 'No change yet.' }));
}
