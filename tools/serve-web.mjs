// A small static server for the browser build: the files of one folder, on
// the given address, gzip-compressed when asked and the browser accepts it.
// tools/serve-web.sh serves the build to the local network with it, the
// browser test on the loopback address.
//   node tools/serve-web.mjs DIR PORT
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createGzip } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Resolves with the listening server.
export function serveFolder(folder, { port = 0, host = '127.0.0.1', gzip = false, log = false } = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = join(root, path === '/' ? 'index.html' : path);
    if (!file.startsWith(root + '/') || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      // Cross-origin isolated: the page's clock keeps its fine resolution.
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    };
    const stream = createReadStream(file);
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
      stream.pipe(createGzip()).pipe(response);
    } else {
      response.writeHead(200, { ...headers, 'Content-Length': statSync(file).size });
      stream.pipe(response);
    }
    if (log) console.log(`${request.socket.remoteAddress} ${request.method} ${path}`);
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  const server = await serveFolder(dir || 'build-web', { port: Number(port || 8080), host: '0.0.0.0', gzip: true, log: true });
  console.log(`serve-web: serving ${resolve(dir || 'build-web')} on port ${server.address().port}`);
}
