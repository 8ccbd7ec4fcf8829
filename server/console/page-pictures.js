import { call, get, canEdit } from './api.js';
import { el, clear, status, pictureUrl } from './dom.js';
import { isPackageId } from './checks.js';

// Pictures: what the image host stores, by folder, with thumbnails. An upload (file picker or a file
// dropped on the page) is decoded by the server, which refuses anything that is not a whole JPEG within
// the size limits and says why.
const folders = [
  ['bigadportrait', 'Big advert, portrait'],
  ['bigadlandscape', 'Big advert, landscape'],
  ['icons', 'Small advert icons'],
  ['moregames', 'More-games strip'],
];

export async function picturesPage(root) {
  root.append(el('h1', { text: 'Pictures' }));
  const editable = canEdit();
  const line = el('p', { class: 'status', id: 'picture-status' });
  const listing = el('div', { id: 'picture-list' });

  const upload = async (folder, id, file) => {
    if (!isPackageId(id)) return status(line, false, 'Name the picture with a package id (letters, digits, . _ -).');
    if (!file) return status(line, false, 'Choose a JPEG file first.');
    const answer = await call('PUT', `/admin/images/${encodeURIComponent(folder)}/${encodeURIComponent(id)}.jpg`, file);
    if (!answer.ok) return status(line, false, `Not stored: ${answer.data.error}`);
    status(line, true, `Stored ${folder}/${id}.jpg (${answer.data.width}×${answer.data.height}, ${answer.data.bytes} bytes).`);
    await refresh();
  };

  const refresh = async () => {
    const answer = await get('/admin/images');
    clear(listing);
    if (!answer.ok) return listing.append(el('p', { class: 'status bad', text: answer.data.error }));
    for (const [folder, title] of folders) {
      const items = answer.data.filter((image) => image.folder === folder);
      listing.append(el('h2', { text: `${title} (${folder})` }),
        el('p', { class: 'note', text: items.length ? `${items.length} stored` : 'none stored' }),
        el('div', { class: 'thumbs' }, items.map((image) => {
          const replace = el('input', { type: 'file', accept: 'image/jpeg', class: 'replace-file', hidden: true });
          replace.addEventListener('change', () => upload(folder, image.packageId, replace.files[0]));
          return el('figure', { class: 'thumb', 'data-picture': `${folder}/${image.packageId}` },
            el('img', { src: pictureUrl(folder, image.packageId, Date.now()), alt: `${folder}/${image.packageId}.jpg`, loading: 'lazy' }),
            el('figcaption', { text: `${image.packageId} · ${image.bytes} bytes` }),
            editable ? el('div', { class: 'buttons' },
              el('button', { type: 'button', text: 'Replace', onclick: () => replace.click() }), replace,
              el('button', { type: 'button', class: 'danger', text: 'Delete', onclick: async () => {
                const answer = await call('DELETE', `/admin/images/${encodeURIComponent(folder)}/${encodeURIComponent(image.packageId)}.jpg`);
                if (!answer.ok) return status(line, false, answer.data.error);
                status(line, true, `Deleted ${folder}/${image.packageId}.jpg.`);
                await refresh();
              } })) : null);
        })));
    }
    // Other folders than the app's four still show, so nothing stored is hidden.
    const others = answer.data.filter((image) => !folders.some(([folder]) => folder === image.folder));
    if (others.length) {
      listing.append(el('h2', { text: 'Other folders' }),
        el('ul', {}, others.map((image) => el('li', { text: `${image.folder}/${image.packageId}.jpg · ${image.bytes} bytes` }))));
    }
  };

  if (editable) {
    const folder = el('select', { id: 'upload-folder' }, folders.map(([value, text]) => el('option', { value, text: `${text} (${value})` })));
    const id = el('input', { id: 'upload-package', placeholder: 'com.example.game' });
    const file = el('input', { id: 'upload-file', type: 'file', accept: 'image/jpeg' });
    const drop = el('div', { id: 'drop-zone', class: 'drop', text: 'or drop a JPEG here' });
    drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (event) => {
      event.preventDefault();
      drop.classList.remove('over');
      upload(folder.value, id.value.trim(), event.dataTransfer.files[0]);
    });
    root.append(el('form', { class: 'card', id: 'upload' },
      el('h2', { text: 'Upload' }),
      el('div', { class: 'fields' },
        el('div', { class: 'field' }, el('label', { for: 'upload-folder', text: 'Folder' }), folder),
        el('div', { class: 'field' }, el('label', { for: 'upload-package', text: 'Package id (the picture\'s name)' }), id),
        el('div', { class: 'field' }, el('label', { for: 'upload-file', text: 'JPEG file (at most 8 MiB, sides up to 4096)' }), file)),
      drop,
      el('button', { type: 'submit', id: 'upload-button', class: 'save', text: 'Upload' })));
    root.querySelector('#upload').addEventListener('submit', (event) => {
      event.preventDefault();
      upload(folder.value, id.value.trim(), file.files[0]);
    });
  }
  root.append(line, listing);
  await refresh();
}
