import { call, get } from './api.js';
import { el, clear, status } from './dom.js';

// "Preview impact" on a row's form: the simulator plays the stored row and the proposed one on the same
// seeds, as a job on the server; this panel follows the job and shows what would change.
const formats = ['banner', 'mrec', 'interstitial', 'rewarded', 'rewarded_interstitial', 'app_open'];
const shown = [
  ['revenue_per_session_micros', 'Revenue per session', (v) => (v / 1e6).toFixed(4)],
  ...formats.map((f) => [`${f}_impressions_per_game_hour`, `${f.replace('_', ' ')} impressions per hour`, (v) => v.toFixed(1)]),
  ['runs_per_session', 'Runs per session', (v) => v.toFixed(2)],
];
const pollMs = 1000;

function resultTable(figures) {
  return el('table', { class: 'grid whatif-figures' },
    el('thead', {}, el('tr', {}, ['Figure', 'Stored row', 'Proposed row', 'Change', '95% interval'].map((text) => el('th', { text })))),
    el('tbody', {}, shown.filter(([name]) => figures[name]).map(([name, label, format]) => {
      const f = figures[name];
      const sure = Math.abs(f.change) > f.halfWidth;
      return el('tr', { 'data-figure': name, class: sure ? (f.change > 0 ? 'up' : 'down') : 'unsure' },
        el('td', { text: label }), el('td', { text: format(f.a) }), el('td', { text: format(f.b) }),
        el('td', { text: `${f.change >= 0 ? '+' : ''}${(f.change * 100).toFixed(1)} %` }),
        el('td', { text: `± ${(f.halfWidth * 100).toFixed(1)} %${sure ? '' : ' (no clear change)'}` }));
    })));
}

function resultChart(canvas, figures) {
  if (!window.Chart) return null;
  const rows = shown.filter(([name]) => figures[name]);
  return new window.Chart(canvas, {
    type: 'bar',
    data: {
      labels: rows.map(([, label]) => label),
      datasets: [
        { label: 'change, %', data: rows.map(([name]) => figures[name].change * 100), backgroundColor: '#2f6fdf' },
        { label: 'interval half-width, %', data: rows.map(([name]) => figures[name].halfWidth * 100), backgroundColor: '#c9d3e6' },
      ],
    },
    options: { indexAxis: 'y', animation: false, responsive: true, maintainAspectRatio: false,
      plugins: { title: { display: true, text: 'Proposed against stored row (paired sessions)' } } },
  });
}

// Starts a job for `row` and follows it in `panel`.
export async function previewImpact(panel, row) {
  clear(panel);
  panel.hidden = false;
  const line = el('p', { class: 'status', 'data-whatif-state': '', text: 'Sending…' });
  const cancel = el('button', { type: 'button', class: 'danger whatif-cancel', text: 'Cancel', hidden: true });
  const body = el('div', { class: 'whatif-result' });
  panel.append(el('h3', { text: 'Preview impact' }), line, cancel, body);
  const started = await call('POST', '/admin/whatif', { row });
  if (!started.ok) return status(line, false, `Not started: ${started.data.error}`);
  const id = started.data.id;
  cancel.hidden = false;
  cancel.addEventListener('click', async () => {
    const answer = await call('DELETE', `/admin/whatif/${id}`);
    if (!answer.ok) status(line, false, answer.data.error);
  });
  let chart = null;
  while (panel.isConnected) {
    const answer = await get(`/admin/whatif/${id}`);
    if (!answer.ok) return status(line, false, answer.data.error);
    const job = answer.data;
    if (job.state === 'queued' || job.state === 'running') {
      status(line, true, job.state === 'queued' ? 'Waiting for the simulator (one job at a time)…'
        : `Simulating ${job.sessions} sessions of each row…`);
      await new Promise((done) => setTimeout(done, pollMs));
      continue;
    }
    cancel.hidden = true;
    if (job.state !== 'done') return status(line, false, job.state === 'cancelled' ? 'Cancelled.' : `Failed: ${job.error}`);
    status(line, !job.error, job.error ? `Done, but ${job.error}.` : `Done: ${job.result.sessions} paired sessions per row.`);
    const canvas = el('canvas', { class: 'whatif-chart-canvas' });
    body.append(resultTable(job.result.figures), el('div', { class: 'chart whatif-chart' }, canvas));
    chart = resultChart(canvas, job.result.figures);
    return chart;
  }
  return null;
}
