import { call, get, signedIn, account } from './api.js';
import { el, clear } from './dom.js';
import { appsPage } from './page-apps.js';
import { previewPage } from './page-preview.js';
import { gamesPage } from './page-games.js';
import { picturesPage } from './page-pictures.js';
import { switchesPage } from './page-switches.js';
import { livePage } from './page-live.js';
import { historyPage } from './page-history.js';
import { accountsPage } from './page-accounts.js';

const pages = {
  apps: appsPage, preview: previewPage, games: gamesPage, pictures: picturesPage,
  switches: switchesPage, live: livePage, history: historyPage, accounts: accountsPage,
};

const view = document.getElementById('view');
const nav = document.getElementById('nav');
const who = document.getElementById('who');
const signOutButton = document.getElementById('sign-out');
let leave = null; // what the page on screen stops (timers) when another one opens

function signInForm(message) {
  nav.hidden = true;
  signOutButton.hidden = true;
  who.textContent = '';
  const name = el('input', { id: 'sign-in-name', name: 'name', autocomplete: 'username', required: true });
  const password = el('input', { id: 'sign-in-password', name: 'password', type: 'password', autocomplete: 'current-password', required: true });
  const line = el('p', { id: 'sign-in-status', class: message ? 'status bad' : 'status', text: message || '' });
  const form = el('form', { id: 'sign-in', class: 'card narrow' },
    el('h1', { text: 'Sign in' }),
    el('label', { for: 'sign-in-name', text: 'Account' }), name,
    el('label', { for: 'sign-in-password', text: 'Password' }), password,
    el('button', { type: 'submit', id: 'sign-in-button', text: 'Sign in' }), line);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const answer = await call('POST', '/admin/session', { name: name.value, password: password.value });
    password.value = '';
    if (!answer.ok) {
      line.className = 'status bad';
      line.textContent = answer.data.error;
      return;
    }
    start(answer.data);
  });
  if (leave) leave();
  leave = null;
  clear(view).append(form);
  name.focus();
}

function start(session) {
  signedIn(session);
  nav.hidden = false;
  signOutButton.hidden = false;
  who.textContent = `${session.account} (${session.role})`;
  for (const link of nav.querySelectorAll('[data-admin]')) link.hidden = session.role !== 'admin';
  if (!location.hash) location.hash = '#apps';
  else show();
}

async function show() {
  if (!account) return;
  const name = location.hash.slice(1) || 'apps';
  const page = pages[name] || pages.apps;
  for (const link of nav.querySelectorAll('a')) link.classList.toggle('current', link.dataset.page === name);
  if (leave) leave();
  leave = null;
  const root = el('section', { id: `page-${name}` });
  clear(view).append(root);
  try {
    leave = (await page(root)) || null;
  } catch (e) {
    root.append(el('p', { class: 'status bad', text: `This page failed: ${e.message}` }));
  }
}

signOutButton.addEventListener('click', async () => {
  await call('DELETE', '/admin/session');
  signedIn(null);
  signInForm('Signed out.');
});

window.addEventListener('hashchange', show);

(async () => {
  const me = await get('/admin/session');
  if (me.ok && me.data.csrf) start(me.data);
  else signInForm(me.status === 403 && me.data.error.includes('ended') ? 'Your session has ended; sign in again.' : '');
})();
