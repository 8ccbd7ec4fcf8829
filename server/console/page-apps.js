import { call, get, canEdit } from './api.js';
import { el, status } from './dom.js';
import { settingsFields, checkSettings } from './checks.js';
import { previewImpact } from './whatif.js';

// Apps: every package with a settings row, one form per row; the checks run before the row is sent and
// the server's reason lands next to its field.
function rowForm(record, onSaved) {
  const editable = canEdit();
  const isNew = !record;
  const inputs = {};
  const errors = {};
  const fieldBlock = (name, label, help, input) => {
    inputs[name] = input;
    errors[name] = el('span', { class: 'field-error', 'data-error-for': name });
    return el('div', { class: 'field' },
      el('label', { text: label, for: input.id }), input,
      el('small', { class: 'help', text: help }), errors[name]);
  };
  const key = isNew ? 'new' : String(record.sno);
  const blocks = [];
  if (isNew) {
    blocks.push(fieldBlock('packageName', 'Package id', 'The app this row is for, exactly as the app names itself.',
      el('input', { id: `f-${key}-packageName`, name: 'packageName', disabled: !editable })));
  }
  for (const field of settingsFields) {
    const value = record ? String(record[field.name]) : (field.kind === 'choice' || field.kind === 'int' ? '0' : '');
    let input;
    if (field.kind === 'choice') {
      input = el('select', { id: `f-${key}-${field.name}`, name: field.name, disabled: !editable },
        field.choices.map(([v, text]) => el('option', { value: v, text })));
      if (!field.choices.some(([v]) => v === value)) input.append(el('option', { value, text: `${value} (not allowed)` }));
      input.value = value;
    } else {
      input = el('input', { id: `f-${key}-${field.name}`, name: field.name, value, disabled: !editable,
        inputmode: field.kind === 'int' ? 'numeric' : undefined });
    }
    blocks.push(fieldBlock(field.name, field.label, field.help, input));
  }
  const line = el('p', { class: 'status' });
  const save = el('button', { type: 'submit', text: isNew ? 'Add row' : 'Save row', class: 'save' });
  const impactPanel = el('div', { class: 'whatif', hidden: true });
  const form = el('form', { class: 'card row-form', 'data-package': record ? record.packageName : '' },
    el('h2', { text: record ? record.packageName : 'New row' },
      record ? el('span', { class: 'tag', text: `row ${record.sno}` }) : null),
    el('div', { class: 'fields' }, blocks), editable ? save : null, line);
  // The form's values as the server would take them, or null with the problems marked at their fields.
  const checked = () => {
    for (const node of Object.values(errors)) node.textContent = '';
    const values = { packageName: isNew ? inputs.packageName.value.trim() : record.packageName };
    for (const field of settingsFields) values[field.name] = inputs[field.name].value;
    const { row, problems } = checkSettings(values);
    const names = Object.keys(problems);
    for (const name of names) errors[name].textContent = problems[name];
    return names.length ? null : row;
  };
  if (!isNew && editable) {
    form.append(el('button', { type: 'button', class: 'preview-impact', text: 'Preview impact', onclick: () => {
      const row = checked();
      if (!row) return status(line, false, 'Not simulated: see the fields marked.');
      status(line, true, '');
      previewImpact(impactPanel, row);
    } }));
    form.append(el('button', { type: 'button', class: 'danger', text: 'Delete row', onclick: async () => {
      if (!confirm(`Delete the row of ${record.packageName}?`)) return;
      const answer = await call('DELETE', `/admin/settings/${encodeURIComponent(record.packageName)}`);
      if (answer.ok) onSaved(); else status(line, false, answer.data.error);
    } }), impactPanel);
  }
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const row = checked();
    if (!row) {
      status(line, false, 'Not saved: see the fields marked.');
      return;
    }
    const answer = await call('PUT', '/admin/settings', row);
    if (!answer.ok) {
      if (answer.data.field && errors[answer.data.field]) errors[answer.data.field].textContent = answer.data.error;
      status(line, false, `Not saved: ${answer.data.error}`);
      return;
    }
    status(line, true, `Saved at ${new Date().toLocaleTimeString()}.`);
    if (isNew) onSaved();
  });
  return form;
}

export async function appsPage(root) {
  const answer = await get('/admin/settings');
  root.append(el('h1', { text: 'Apps' }),
    el('p', { class: 'note', text: 'Each app fetches its row at start. A change is live for the next start of the app.' }));
  if (!answer.ok) {
    root.append(el('p', { class: 'status bad', text: answer.data.error }));
    return;
  }
  const reload = () => { location.hash = '#apps'; window.dispatchEvent(new HashChangeEvent('hashchange')); };
  if (answer.data.length === 0) root.append(el('p', { class: 'note', text: 'No app has a row yet.' }));
  for (const record of answer.data) root.append(rowForm(record, reload));
  if (canEdit()) root.append(rowForm(null, reload));
}
