import { get } from './api.js';
import { el, clear, pictureUrl } from './dom.js';
import { moregamesList } from './checks.js';

// What the app will show: the menu's more-games strip (with the small advert's icon) and the big advert,
// portrait and landscape, drawn from the pictures the image host serves now. A picture the host does not
// have is flagged where the app would leave it out.
function picture(folder, id, className) {
  const holder = el('div', { class: `picture ${className}` });
  if (!id) {
    holder.classList.add('missing');
    holder.append(el('span', { text: `no ${folder} picture named` }));
    return holder;
  }
  const img = el('img', { src: pictureUrl(folder, id, Date.now()), alt: `${folder}/${id}.jpg` });
  img.addEventListener('error', () => {
    holder.classList.add('missing');
    clear(holder).append(el('span', { class: 'flag', text: `missing: ${folder}/${id}.jpg` }));
  });
  holder.append(img);
  return holder;
}

function phone(orientation, title, ...content) {
  return el('figure', { class: `phone ${orientation}` },
    el('div', { class: 'screen' }, content), el('figcaption', { text: title }));
}

function draw(target, row) {
  clear(target);
  const strip = moregamesList(row);
  const menu = (orientation) => phone(orientation, `Menu, ${orientation}: more-games strip`,
    el('div', { class: 'menu-title', text: 'PLAY' }),
    el('div', { class: 'small-ad' }, picture('icons', row.smallAd, 'icon')),
    el('div', { class: 'strip' }, strip.length ? strip.map((id) => picture('moregames', id, 'tile'))
      : el('span', { class: 'note', text: 'no more-games entries: the strip is hidden' })));
  const bigAd = (orientation, folder) => phone(orientation, `Big advert, ${orientation}`,
    el('div', { class: 'big-ad' }, picture(folder, row.bigAd, 'big'),
      el('span', { class: 'close', text: '×' }), el('span', { class: 'download', text: 'DOWNLOAD' })));
  const off = row.adsVisibility === 0;
  target.append(el('div', {},
    off ? el('p', { class: 'status bad', text: 'Adverts are off for this row (adsVisibility 0): the app shows none of this.' }) : null,
    el('div', { class: 'phones' }, menu('portrait'), bigAd('portrait', 'bigadportrait')),
    el('div', { class: 'phones' }, menu('landscape'), bigAd('landscape', 'bigadlandscape'))));
}

export async function previewPage(root) {
  const answer = await get('/admin/settings');
  root.append(el('h1', { text: 'What the app will show' }));
  if (!answer.ok) return root.append(el('p', { class: 'status bad', text: answer.data.error }));
  if (!answer.data.length) return root.append(el('p', { class: 'note', text: 'No app has a row yet.' }));
  const select = el('select', { id: 'preview-package' },
    answer.data.map((row) => el('option', { value: row.packageName, text: row.packageName })));
  const target = el('div', { id: 'preview' });
  select.addEventListener('change', () => draw(target, answer.data.find((row) => row.packageName === select.value)));
  root.append(el('label', { for: 'preview-package', text: 'App ' }), select, target);
  draw(target, answer.data[0]);
}
