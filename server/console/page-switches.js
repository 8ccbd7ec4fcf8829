import { call, get, canEdit } from './api.js';
import { el, status } from './dom.js';

// Remote switches: per package (or "*", every package without keys of its own) the six advert formats.
// A key that is not set leaves the app's own switch alone.
const formats = [
  ['BannerAd', 'Banner'], ['InterstitialAd', 'Interstitial'], ['RewardedAd', 'Rewarded'],
  ['RewardedInterstitialAd', 'Rewarded interstitial'], ['AppOpenAd', 'App open'], ['MrecAd', 'Medium rectangle'],
];

function packageForm(packageId, settings, editable) {
  const selects = {};
  const line = el('p', { class: 'status' });
  const rows = formats.map(([key, label]) => {
    const value = key in settings ? String(settings[key]) : '';
    const select = el('select', { name: key, disabled: !editable },
      el('option', { value: '', text: 'not set (the app keeps its own)' }),
      el('option', { value: 'true', text: 'on' }), el('option', { value: 'false', text: 'off' }));
    select.value = value;
    selects[key] = select;
    return el('tr', {}, el('th', { text: label }), el('td', {}, select));
  });
  const extra = Object.keys(settings).filter((key) => !formats.some(([known]) => known === key));
  const form = el('form', { class: 'card switches', 'data-package': packageId },
    el('h2', { text: packageId === '*' ? 'Every package (*)' : packageId }),
    el('table', {}, rows),
    extra.length ? el('p', { class: 'note', text: `Also stored (kept as they are): ${extra.join(', ')}` }) : null,
    editable ? el('button', { type: 'submit', class: 'save', text: 'Save switches' }) : null, line);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const out = {};
    for (const key of extra) out[key] = settings[key];
    for (const [key] of formats) if (selects[key].value) out[key] = selects[key].value === 'true';
    const answer = await call('PUT', '/admin/remote-config', { packageId, settings: out });
    if (!answer.ok) return status(line, false, `Not saved: ${answer.data.error}`);
    status(line, true, `Saved at ${new Date().toLocaleTimeString()}.`);
  });
  return form;
}

export async function switchesPage(root) {
  const [config, rows] = await Promise.all([get('/admin/remote-config'), get('/admin/settings')]);
  root.append(el('h1', { text: 'Remote switches' }),
    el('p', { class: 'note', text: 'Each app reads these at start from the remote configuration. Test mode is the app\'s own setting (switchIsTestMode, set in its build): an app in test mode applies none of these switches, so it is shown here, not stored.' }));
  if (!config.ok) return root.append(el('p', { class: 'status bad', text: config.data.error }));
  const editable = canEdit();
  const known = new Map(config.data.map((entry) => [entry.packageId, entry.settings]));
  if (!known.has('*')) known.set('*', {});
  for (const row of rows.ok ? rows.data : []) if (!known.has(row.packageName)) known.set(row.packageName, {});
  const ids = [...known.keys()].sort((a, b) => (a === '*' ? -1 : b === '*' ? 1 : a.localeCompare(b)));
  for (const id of ids) root.append(packageForm(id, known.get(id), editable));
  if (editable) {
    const id = el('input', { id: 'switch-package', placeholder: 'com.example.game' });
    root.append(el('div', { class: 'buttons' }, id, el('button', { type: 'button', text: 'Add a package', onclick: () => {
      const name = id.value.trim();
      if (name && !known.has(name)) { known.set(name, {}); root.append(packageForm(name, {}, editable)); }
    } })));
  }
}
