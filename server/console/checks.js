// The settings row's fields, what each means to the app, and the checks the server makes before it
// stores a row (the same rules and words, so the form says what the server would).
export const settingsFields = [
  { name: 'adsVisibility', label: 'Adverts', kind: 'choice', choices: [['1', '1: adverts on'], ['0', '0: adverts off']],
    help: '0 turns every advert of this app off, the in-house ones too.' },
  { name: 'delayInAds', label: 'Seconds between interstitials', kind: 'int',
    help: 'Least game time between two full-screen adverts; 0 paces none. 0 to 86400.' },
  { name: 'bigAd', label: 'Big advert', kind: 'id',
    help: 'Package id of the app the full-screen in-house advert promotes; its pictures are bigadportrait/ID.jpg and bigadlandscape/ID.jpg.' },
  { name: 'smallAd', label: 'Small advert', kind: 'id',
    help: 'Package id of the app the icon advert promotes; its picture is icons/ID.jpg.' },
  { name: 'moregamesAd', label: 'More-games strip', kind: 'ids',
    help: 'Package ids separated by |, in the strip\'s order; each picture is moregames/ID.jpg.' },
  { name: 'disableAdsVersions', label: 'Version without adverts', kind: 'version',
    help: 'Adverts are off when the app\'s version equals this text exactly: one version such as 1.2 (a list matches no version). Empty: none.' },
  { name: 'featureAd', label: 'Feature advert', kind: 'id', help: 'Kept with the row; the app does not read it.' },
  { name: 'exitAd', label: 'Exit advert', kind: 'id', help: 'Kept with the row; the app does not read it.' },
  { name: 'adsNetworkPriority', label: 'Network priority', kind: 'choice', choices: [['0', '0'], ['1', '1']],
    help: 'Network order code, 0 or 1; the app does not act on it.' },
];

const packageId = /^(?!\.)[A-Za-z0-9._-]{0,200}$/;

export const messages = {
  adsVisibility: 'must be 0 (adverts off) or 1 (adverts on)',
  adsNetworkPriority: 'must be 0 or 1',
  delayInAds: 'must be 0 to 86400 seconds',
  disableAdsVersions: 'must be empty or one version such as 1.2 (letters, digits, . _ -); the app compares the whole text, so a list would match no version',
  id: 'must be empty or one package id (letters, digits, . _ -, not starting with .)',
  moregamesAd: 'must be package ids separated by |, none empty',
};

// The row as the form holds it (texts) to the row the server takes, and the problems by field.
export function checkSettings(form) {
  const problems = {};
  const row = { packageName: form.packageName };
  if (!form.packageName) problems.packageName = 'is required';
  for (const field of settingsFields) {
    const text = (form[field.name] ?? '').trim();
    if (field.kind === 'choice' || field.kind === 'int') {
      if (!/^-?\d+$/.test(text)) {
        problems[field.name] = messages[field.name] || 'must be a whole number';
        continue;
      }
      row[field.name] = Number(text);
    } else {
      row[field.name] = text;
    }
  }
  if (row.adsVisibility !== 0 && row.adsVisibility !== 1) problems.adsVisibility ??= messages.adsVisibility;
  if (row.adsNetworkPriority !== 0 && row.adsNetworkPriority !== 1) problems.adsNetworkPriority ??= messages.adsNetworkPriority;
  if (!(row.delayInAds >= 0 && row.delayInAds <= 86400)) problems.delayInAds ??= messages.delayInAds;
  if (row.disableAdsVersions !== undefined && (row.disableAdsVersions.length > 64 || !packageId.test(row.disableAdsVersions)))
    problems.disableAdsVersions = messages.disableAdsVersions;
  for (const name of ['bigAd', 'smallAd', 'featureAd', 'exitAd'])
    if (row[name] !== undefined && !packageId.test(row[name])) problems[name] = messages.id;
  if (row.moregamesAd && !row.moregamesAd.split('|').every((id) => id && packageId.test(id)))
    problems.moregamesAd = messages.moregamesAd;
  return { row, problems };
}

export function moregamesList(row) {
  return row.moregamesAd ? row.moregamesAd.split('|').filter((id) => id) : [];
}

export function isPackageId(text) {
  return text !== '' && packageId.test(text);
}
