import { call, get, account } from './api.js';
import { el, clear, status, formatTime } from './dom.js';

// Accounts (admins only): who may sign in and what each may do. Viewers read; editors also change rows,
// games, pictures and switches; admins also manage accounts.
export async function accountsPage(root) {
  root.append(el('h1', { text: 'Accounts' }));
  const list = el('tbody');
  const line = el('p', { class: 'status' });
  const refresh = async () => {
    const answer = await get('/admin/accounts');
    clear(list);
    if (!answer.ok) return status(line, false, answer.data.error);
    for (const entry of answer.data) {
      list.append(el('tr', {}, el('td', { text: entry.name }), el('td', { text: entry.role }),
        el('td', { text: formatTime(entry.createdAt) }),
        el('td', {}, entry.name === account.account ? el('span', { class: 'note', text: 'you' }) :
          el('button', { type: 'button', class: 'danger', text: 'Delete', onclick: async () => {
            if (!confirm(`Delete the account ${entry.name}?`)) return;
            const gone = await call('DELETE', `/admin/accounts/${encodeURIComponent(entry.name)}`);
            if (!gone.ok) return status(line, false, gone.data.error);
            status(line, true, `Deleted ${entry.name}.`);
            refresh();
          } }))));
    }
  };
  const name = el('input', { id: 'new-account-name', autocomplete: 'off' });
  const password = el('input', { id: 'new-account-password', type: 'password', autocomplete: 'new-password' });
  const role = el('select', { id: 'new-account-role' }, ['viewer', 'editor', 'admin'].map((r) => el('option', { value: r, text: r })));
  const form = el('form', { class: 'card', id: 'new-account' }, el('h2', { text: 'New account' }),
    el('div', { class: 'fields' },
      el('div', { class: 'field' }, el('label', { for: 'new-account-name', text: 'Name' }), name),
      el('div', { class: 'field' }, el('label', { for: 'new-account-password', text: 'Password (at least 10 characters)' }), password),
      el('div', { class: 'field' }, el('label', { for: 'new-account-role', text: 'Role' }), role)),
    el('button', { type: 'submit', class: 'save', text: 'Add account' }));
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const answer = await call('POST', '/admin/accounts', { name: name.value.trim(), password: password.value, role: role.value });
    password.value = '';
    if (!answer.ok) return status(line, false, `Not added: ${answer.data.error}`);
    status(line, true, `Added ${answer.data.name} (${answer.data.role}).`);
    name.value = '';
    refresh();
  });
  root.append(el('table', { class: 'grid' },
    el('thead', {}, el('tr', {}, ['Name', 'Role', 'Since', ''].map((text) => el('th', { text })))), list), line, form);
  await refresh();
}
