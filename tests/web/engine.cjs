// Loading the web edition's engine module in Node, and the shared helpers of
// the web tests: where the site and kavrok-cli are, project files as bytes.
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const site = process.env.KAVROK_SITE || path.join(root, 'build-web/site');
const cli = process.env.KAVROK_CLI || path.join(root, 'build/kavrok-cli');

// The module is the CommonJS build of emscripten; the .wasm bytes are handed
// in, since Node cannot fetch a file path.
async function loadEngine() {
  const js = path.join(site, 'kavrok-engine.js');
  if (!fs.existsSync(js)) throw new Error(`${js} is missing: build it with scripts/build-web`);
  const factory = require(js);
  return factory({ wasmBinary: fs.readFileSync(path.join(site, 'kavrok-engine.wasm')) });
}

// Code page 1250 for the letters of the project's texts.
const cp1250 = { 'č': 0xe8, 'ć': 0xe6, 'đ': 0xf0, 'š': 0x9a, 'ž': 0x9e, 'Č': 0xc8, 'Ć': 0xc6, 'Đ': 0xd0, 'Š': 0x8a, 'Ž': 0x8e };
function kavBytes(text) {
  const out = [];
  for (const ch of text) {
    const c = ch.codePointAt(0);
    if (c < 0x80) out.push(c);
    else if (cp1250[ch] !== undefined) out.push(cp1250[ch]);
    else throw new Error(`not in code page 1250: ${ch}`);
  }
  return Uint8Array.from(out);
}

// "[Ulaz]" and one line per key, CR LF.
function kavText(fields) {
  return '[Ulaz]\r\n' + Object.entries(fields).map(([k, v]) => `${k}=${v}\r\n`).join('');
}

module.exports = { root, site, cli, loadEngine, kavBytes, kavText };
