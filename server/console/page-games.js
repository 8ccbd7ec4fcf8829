import { call, get, canEdit } from './api.js';
import { el, clear, status } from './dom.js';

// The games table: the apps the more-games strip can send a player to, with their App Store ids, in
// row-number order. Rows are added, removed and moved; the whole table is saved at once.
export async function gamesPage(root) {
  const answer = await get('/admin/moregames');
  root.append(el('h1', { text: 'Games table' }),
    el('p', { class: 'note', text: 'Package ids and row numbers must be unique; the app reads the rows in row-number order.' }));
  if (!answer.ok) return root.append(el('p', { class: 'status bad', text: answer.data.error }));
  let rows = answer.data.map((row) => ({ ...row }));
  const editable = canEdit();
  const body = el('tbody');
  const line = el('p', { class: 'status' });

  const render = () => {
    clear(body);
    rows.forEach((row, index) => {
      const cell = (name, attrs = {}) => {
        const input = el('input', { value: String(row[name] ?? ''), name, disabled: !editable, ...attrs });
        input.addEventListener('input', () => { row[name] = name === 'sno' ? input.value : input.value.trim(); });
        return el('td', {}, input);
      };
      const move = (step) => () => {
        const other = index + step;
        if (other < 0 || other >= rows.length) return;
        // Moving swaps the two rows' numbers, so the order the app reads changes with the list.
        [rows[index].sno, rows[other].sno] = [rows[other].sno, rows[index].sno];
        [rows[index], rows[other]] = [rows[other], rows[index]];
        render();
      };
      body.append(el('tr', { 'data-package': row.packageName },
        cell('sno', { class: 'number', inputmode: 'numeric' }), cell('packageName'), cell('appStoreId'),
        editable ? el('td', { class: 'actions' },
          el('button', { type: 'button', text: '↑', title: 'Move up', onclick: move(-1) }),
          el('button', { type: 'button', text: '↓', title: 'Move down', onclick: move(1) }),
          el('button', { type: 'button', text: 'Remove', class: 'danger', onclick: () => { rows.splice(index, 1); render(); } }))
          : null));
    });
  };

  const check = () => {
    const ids = new Set();
    const numbers = new Set();
    for (const [i, row] of rows.entries()) {
      const where = `Row ${i + 1}`;
      if (!row.packageName) return `${where}: the package id is required`;
      if (ids.has(row.packageName)) return `${where}: package ${row.packageName} is listed twice`;
      ids.add(row.packageName);
      const text = String(row.sno ?? '').trim();
      if (text === '') continue;
      if (!/^\d+$/.test(text) || Number(text) < 1) return `${where}: the row number must be a whole number from 1 (or empty for the next free one)`;
      if (numbers.has(Number(text))) return `${where}: row number ${text} is used twice`;
      numbers.add(Number(text));
    }
    return null;
  };

  const save = async () => {
    const problem = check();
    if (problem) return status(line, false, `Not saved: ${problem}`);
    const table = rows.map((row) => {
      const out = { packageName: row.packageName, appStoreId: row.appStoreId || '' };
      if (String(row.sno ?? '').trim() !== '') out.sno = Number(row.sno);
      return out;
    });
    const saved = await call('PUT', '/admin/moregames', table);
    if (!saved.ok) return status(line, false, `Not saved: ${saved.data.error}`);
    rows = saved.data.map((row) => ({ ...row }));
    render();
    status(line, true, `Saved ${rows.length} rows at ${new Date().toLocaleTimeString()}.`);
  };

  render();
  root.append(el('table', { class: 'grid', id: 'games' },
    el('thead', {}, el('tr', {}, el('th', { text: 'Row' }), el('th', { text: 'Package id' }),
      el('th', { text: 'App Store id' }), editable ? el('th', { text: '' }) : null)), body));
  if (editable) {
    root.append(el('div', { class: 'buttons' },
      el('button', { type: 'button', id: 'add-game', text: 'Add a game', onclick: () => { rows.push({ sno: '', packageName: '', appStoreId: '' }); render(); } }),
      el('button', { type: 'button', id: 'save-games', class: 'save', text: 'Save the table', onclick: save })));
  }
  root.append(line);
}
