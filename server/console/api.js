// The console talks to the server's admin routes with its session cookie; every change carries the
// session's CSRF token, which only pages of this origin can read.
let csrf = '';
export let account = null; // {account, role}

export function signedIn(who) {
  account = who;
  csrf = who && who.csrf ? who.csrf : '';
}

export function canEdit() {
  return account && (account.role === 'editor' || account.role === 'admin');
}

export async function call(method, path, body) {
  const headers = {};
  if (method !== 'GET') headers['X-CSRF-Token'] = csrf;
  let payload;
  if (body instanceof Blob) {
    payload = body;
    headers['Content-Type'] = 'image/jpeg';
  } else if (body !== undefined) {
    payload = JSON.stringify(body);
    headers['Content-Type'] = 'application/json';
  }
  let res;
  try {
    res = await fetch(path, { method, headers, body: payload, credentials: 'same-origin', cache: 'no-store' });
  } catch (e) {
    return { ok: false, status: 0, data: { error: 'the server did not answer' } };
  }
  let data = null;
  try {
    data = await res.json();
  } catch (e) {
    data = null;
  }
  if (!res.ok && !(data && data.error)) data = { error: `the server answered ${res.status}` };
  return { ok: res.ok, status: res.status, data };
}

export const get = (path) => call('GET', path);
