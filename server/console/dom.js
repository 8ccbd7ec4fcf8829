// Every page is built from elements whose text is set as text: nothing from the server or a user is
// ever parsed as markup, so a package name like <img onerror=...> shows as those characters.
export function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key === 'value') node.value = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : String(child));
  }
  return node;
}

export function clear(node) {
  while (node.firstChild) node.firstChild.remove();
  return node;
}

export function formatTime(seconds) {
  return new Date(seconds * 1000).toISOString().replace('T', ' ').replace(/\.\d+Z$/, ' UTC');
}

// A line under a form: green when it went well, red with the server's reason otherwise.
export function status(node, ok, text) {
  node.className = ok ? 'status ok' : 'status bad';
  node.textContent = text;
}

// The address of a picture on the image host, fetched afresh after a change.
export function pictureUrl(folder, packageId, version) {
  return `/mobilegames/datagames/imgads/${encodeURIComponent(folder)}/${encodeURIComponent(packageId)}.jpg` +
    (version ? `?v=${version}` : '');
}
