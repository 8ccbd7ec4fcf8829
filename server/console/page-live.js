import { get } from './api.js';
import { el, clear } from './dom.js';

// Live: the last half hour by minute, refreshed every five seconds: requests by route, error answers,
// console sign-ins, the database's round trip, and the answer cache's hit rate when the server has one.
const colours = ['#2f6fdf', '#e0862b', '#2a9d59', '#c23b4e', '#7d4fc9', '#8a6d3b', '#1b9aaa', '#777777'];
const refreshMs = 5000;

function lineChart(canvas, title, yTitle) {
  return new window.Chart(canvas, {
    type: 'line',
    data: { labels: [], datasets: [] },
    options: {
      animation: false, responsive: true, maintainAspectRatio: false,
      plugins: { title: { display: true, text: title }, legend: { position: 'bottom' } },
      scales: { y: { beginAtZero: true, title: { display: true, text: yTitle } } },
    },
  });
}

function setSeries(chart, labels, series) {
  chart.data.labels = labels;
  chart.data.datasets = Object.entries(series).map(([label, data], i) => ({
    label, data, borderColor: colours[i % colours.length], backgroundColor: colours[i % colours.length], tension: 0.2, pointRadius: 0,
  }));
  chart.update();
}

export async function livePage(root) {
  root.append(el('h1', { text: 'Live' }));
  if (!window.Chart) {
    root.append(el('p', { class: 'status bad', text: 'The chart library (Debian\'s libjs-chart.js) is not installed on the server.' }));
  }
  const health = el('div', { id: 'db-health', class: 'card' });
  const cache = el('div', { id: 'cache-health', class: 'card' });
  const canvas = (id) => el('div', { class: 'chart' }, el('canvas', { id }));
  const charts = el('div', { class: 'charts' },
    canvas('chart-routes'), canvas('chart-errors'), canvas('chart-sign-ins'), canvas('chart-db'), canvas('chart-cache'));
  const stamp = el('p', { class: 'note', id: 'live-stamp' });
  root.append(el('div', { class: 'health' }, health, cache), charts, stamp);
  if (!window.Chart) return null;
  const routes = lineChart(root.querySelector('#chart-routes'), 'Requests per minute by route', 'requests');
  const errors = lineChart(root.querySelector('#chart-errors'), 'Error answers per minute', 'answers');
  const signIns = lineChart(root.querySelector('#chart-sign-ins'), 'Console sign-ins per minute', 'attempts');
  const db = lineChart(root.querySelector('#chart-db'), 'Database round trip (this page\'s samples)', 'ms');
  const hits = lineChart(root.querySelector('#chart-cache'), 'Answer cache hit rate', '%');
  const dbSamples = { labels: [], ms: [] };
  const cacheSamples = { labels: [], rate: [] };

  const refresh = async () => {
    const answer = await get('/admin/live');
    if (!answer.ok) {
      stamp.textContent = `Not refreshed: ${answer.data.error}`;
      return;
    }
    const live = answer.data;
    const labels = live.minutes.map((t) => new Date(t * 1000).toISOString().slice(11, 16));
    setSeries(routes, labels, live.routes);
    setSeries(errors, labels, { '4xx': live.errors['4xx'], '5xx': live.errors['5xx'] });
    setSeries(signIns, labels, live.signIns);
    const now = new Date().toISOString().slice(11, 19);
    dbSamples.labels.push(now);
    dbSamples.ms.push(live.database.ok ? Number(live.database.ms.toFixed(2)) : null);
    if (dbSamples.labels.length > 120) { dbSamples.labels.shift(); dbSamples.ms.shift(); }
    setSeries(db, dbSamples.labels, { 'round trip': dbSamples.ms });
    clear(health).append(el('h2', { text: `Database (${live.database.store})` }),
      el('p', { class: live.database.ok ? 'status ok' : 'status bad',
        text: live.database.ok ? `answering, ${live.database.ms.toFixed(2)} ms` : `not answering: ${live.database.error}` }));
    clear(cache).append(el('h2', { text: 'Answer cache' }));
    if (live.cache && typeof live.cache.hits === 'number') {
      const total = live.cache.hits + live.cache.misses;
      const rate = total ? (100 * live.cache.hits) / total : 0;
      cache.append(el('p', { class: 'status ok', text: `${rate.toFixed(1)} % hits (${live.cache.hits} of ${total})` }));
      cacheSamples.labels.push(now);
      cacheSamples.rate.push(Number(rate.toFixed(1)));
      if (cacheSamples.labels.length > 120) { cacheSamples.labels.shift(); cacheSamples.rate.shift(); }
      setSeries(hits, cacheSamples.labels, { 'hit rate': cacheSamples.rate });
    } else {
      cache.append(el('p', { class: 'note', text: 'this server has no answer cache' }));
    }
    stamp.textContent = `Refreshed at ${now} UTC; every ${refreshMs / 1000} s.`;
  };
  await refresh();
  const timer = setInterval(refresh, refreshMs);
  return () => {
    clearInterval(timer);
    for (const chart of [routes, errors, signIns, db, hits]) chart.destroy();
  };
}
