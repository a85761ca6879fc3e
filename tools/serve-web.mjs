// A small static server for the browser build: the files of one folder,
// gzip-compressed when the browser accepts it, on every address of the
// machine (a phone on the same network reaches it).
//   node tools/serve-web.mjs DIR PORT
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import { createGzip } from 'node:zlib';

const [dirArg, portArg] = process.argv.slice(2);
const root = resolve(dirArg || 'build-web');
const port = Number(portArg || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = join(root, path === '/' ? 'index.html' : path);
  if (!file.startsWith(root + '/') || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  const stream = createReadStream(file);
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
    stream.pipe(createGzip()).pipe(response);
  } else {
    response.writeHead(200, { ...headers, 'Content-Length': statSync(file).size });
    stream.pipe(response);
  }
  console.log(`${request.socket.remoteAddress} ${request.method} ${path}`);
}).listen(port, '0.0.0.0', () => console.log(`serve-web: serving ${root} on port ${port}`));
