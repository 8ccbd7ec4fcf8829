import { get } from './api.js';
import { el, clear, pictureUrl } from './dom.js';
import { moregamesList } from './checks.js';

// What the app will show: the menu's more-games strip (with the small advert's icon) and the big advert,
// portrait and landscape, drawn from the pictures the image host serves now. A picture the host does not
// have is flagged where the app would leave it out.
let missingList = null; // the page's list of the pictures the host does not have

function picture(folder, id, className) {
  const holder = el('div', { class: `picture ${className}` });
  const small = className === 'tile';
  if (!id) {
    holder.classList.add('missing');
    holder.append(el('span', { text: small ? 'none' : `no ${folder} picture named` }));
    return holder;
  }
  const name = `${folder}/${id}.jpg`;
  const img = el('img', { src: pictureUrl(folder, id, Date.now()), alt: name });
  img.addEventListener('error', () => {
    holder.classList.add('missing');
    holder.title = `missing: ${name}`;
    clear(holder).append(el('span', { class: 'flag', text: small ? 'missing' : `missing: ${name}` }));
    if (missingList && ![...missingList.children].some((item) => item.textContent.startsWith(name))) {
      const effect = folder === 'moregames' ? 'the app leaves this game out of the strip'
        : folder === 'icons' ? 'the app shows no small advert' : 'the app does not show the big advert in this orientation';
      missingList.append(el('li', { text: `${name}: ${effect}` }));
      missingList.parentNode.hidden = false;
    }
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
  const menu = (orientation) => phone(orientation, `Menu, ${orientation}: the more-games strip`,
    el('div', { class: 'menu-title', text: 'Jolt Jar Dare' }),
    el('div', { class: 'menu-play', text: 'PLAY' }),
    el('div', { class: 'strip' }, el('div', { class: 'strip-title', text: 'MORE GAMES' }),
      el('div', { class: 'tiles' }, strip.length ? strip.map((id) => picture('moregames', id, 'tile'))
        : el('span', { class: 'note', text: 'no entries: the app hides the strip' }))));
  const bigAd = (orientation, folder) => phone(orientation, `Big advert, ${orientation}`,
    el('div', { class: 'big-ad' },
      el('div', { class: 'big-card' },
        el('div', { class: 'big-head' }, el('span', { class: 'badge', text: 'Ad' }), el('span', { text: 'Sponsored' }),
          el('span', { class: 'close', text: 'X' })),
        picture(folder, row.bigAd, 'big'),
        orientation === 'portrait' ? el('div', { class: 'store-line', text: 'Free on Google Play' }) : null,
        el('span', { class: 'download', text: 'DOWNLOAD' }))));
  const icon = el('figure', { class: 'phone' }, picture('icons', row.smallAd, 'icon'),
    el('figcaption', { text: `Small advert icon: ${row.smallAd || '(none)'}` }));
  const off = row.adsVisibility === 0;
  missingList = el('ul', { id: 'missing-pictures' });
  target.append(el('div', {},
    el('div', { class: 'card missing-card', hidden: true }, el('h2', { text: 'Missing pictures' }), missingList),
    off ? el('p', { class: 'status bad', text: 'Adverts are off for this row (adsVisibility 0): the app shows none of this.' }) : null,
    el('div', { class: 'phones' }, menu('portrait'), bigAd('portrait', 'bigadportrait')),
    el('div', { class: 'phones' }, menu('landscape'), bigAd('landscape', 'bigadlandscape'), icon)));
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
