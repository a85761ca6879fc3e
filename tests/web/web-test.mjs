// The browser build in a real headless Chromium, driven over the DevTools
// protocol (puppeteer-core). Serves the build folder on the loopback address
// and checks: the first frame; the tutorial script with seed 1 ends as the
// native runner's does; a walk by touch on the joystick; a changed option
// kept across a reload; no error in the page's console; and the clear
// messages for no WebGL 2, a store that cannot be written and a failed
// download. Saves screenshots at 1280x720 and 720x1280 and prints the
// page's figures.
//
//   node tests/web/web-test.mjs BUILD_WEB_DIR NATIVE_HUSHFALL [SHOTS_DIR]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serveFolder } from '../../tools/serve-web.mjs';

const [buildDir, nativeExe, shotsArg] = process.argv.slice(2).map((p) => p && resolve(p));
if (!buildDir || !nativeExe) {
  console.error('usage: web-test.mjs BUILD_WEB_DIR NATIVE_HUSHFALL [SHOTS_DIR]');
  process.exit(2);
}
const shotsDir = shotsArg || join(buildDir, 'shots');
mkdirSync(shotsDir, { recursive: true });
const repo = resolve(new URL('../..', import.meta.url).pathname);
const chromium = process.env.HF_CHROMIUM || '/usr/bin/chromium-headless-shell';

// --- The build served on the loopback address ----------------------------

const server = await serveFolder(buildDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const pageUrl = (args) => `${origin}/index.html` + (args ? '?args=' + encodeURIComponent(args.join(' ')) : '');

// --- Cases ---------------------------------------------------------------

const results = [];
const figures = {};
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${error && error.stack ? error.stack : error}`);
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  // Software WebGL 2 (SwiftShader), as a machine without a GPU has it.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
  protocolTimeout: 300000,
});

// Every console error of a page fails the case it belongs to.
function watchConsole(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  return errors;
}
function expectNoErrors(errors) {
  expect(errors.length === 0, 'console errors: ' + errors.join(' | '));
}
async function waitFrames(page, count, timeout = 120000) {
  await page.waitForFunction((n) => (window.Hushfall && Hushfall.steps >= n) || (window.Hushfall && Hushfall.failure),
                             { timeout, polling: 50 }, count);
  const failure = await page.evaluate(() => Hushfall.failure);
  expect(!failure, 'the page failed: ' + failure);
}
// A run of an input script, as the native runner's --input; resolves with
// the final dump once the run is over.
async function play(page, script, args) {
  await Promise.all([page.waitForNavigation(), page.evaluate((s, a) => Hushfall.play(s, a), script, args)]);
  await page.waitForFunction(() => window.Hushfall && (Hushfall.ended || Hushfall.failure),
                             { timeout: 280000, polling: 100 });
  const failure = await page.evaluate(() => Hushfall.failure);
  expect(!failure, 'the run failed: ' + failure);
  return page.evaluate(() => Hushfall.dump());
}

function runNative(args) {
  const dataDir = mkdtempSync(join(tmpdir(), 'hf-web-native-'));
  try {
    const out = execFileSync(nativeExe, [...args, '--data-dir', dataDir, '--dump', '-'],
                             { cwd: repo, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return { dump: JSON.parse(out) };
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

function nativeBenchMedianUs() {
  const bench = join(nativeExe, '..', 'bench', 'tutorial_frame_bench');
  if (!existsSync(bench)) return undefined;
  const out = execFileSync(bench, ['--benchmark_format=json'], { cwd: repo, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(out).benchmarks[0];
  return run && run.median_us;
}

// What makes the tutorial's outcome: documents and coins taken, won or lost.
function outcome(dump) {
  const game = dump.state.GameManager || {};
  const ui = dump.state.GamePlayUI || {};
  return {
    scene: dump.scene.name, frame: dump.frame,
    won: game.isPlayerWin, dead: game.isPlayerDead,
    documents: ui.collectedNum, of: ui.maxDocNum, coins: ui.collectedCoinNum, winScreen: ui.winScreenActive,
  };
}

const page = await browser.newPage();
const errors = watchConsole(page);

await check('the page loads and draws its first frame', async () => {
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(pageUrl(['--seed', '1']));
  await waitFrames(page, 3);
  figures.firstFrameMs = await page.evaluate(() => Hushfall.firstFrameAt);
  const progress = await page.evaluate(() => [document.getElementById('bar-fill').style.width,
                                               document.getElementById('loading').hidden]);
  expect(parseFloat(progress[0]) === 100 && progress[1], 'the progress bar filled, then went: ' + progress);
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  expect(canvas[0] === 1280 && canvas[1] === 720, 'canvas follows the window: ' + canvas);
  const audio = await page.evaluate(() => Hushfall.audioState());
  expect(audio.length > 0 && audio.every((s) => s === 'suspended'), 'sound waits for a gesture: ' + audio);
  await page.mouse.click(640, 360);
  await page.waitForFunction(() => Hushfall.audioState().every((s) => s === 'running'), { timeout: 10000 });
  expectNoErrors(errors);
});

await check('the tutorial script with seed 1 ends as the native runner ends it', async () => {
  const script = readFileSync(join(repo, 'tests/scripts/tutorial_win.txt'), 'utf8');
  // No time limit: a headless scripted run ends a little after the script.
  const args = ['--headless', '--scene', '3', '--seed', '1'];
  const native = runNative([...args, '--input', join(repo, 'tests/scripts/tutorial_win.txt')]);
  const dump = await play(page, script, args);
  const browserOutcome = outcome(dump);
  const nativeOutcome = outcome(native.dump);
  expect(JSON.stringify(browserOutcome) === JSON.stringify(nativeOutcome),
         `browser ${JSON.stringify(browserOutcome)} vs native ${JSON.stringify(nativeOutcome)}`);
  expect(browserOutcome.won === true && browserOutcome.documents === browserOutcome.of, 'a win with every document');
  // A frame in play (after the tour), median: the browser's here, the
  // native one from the tutorial frame benchmark when it is built.
  const times = await page.evaluate(() => Hushfall.stepTimes.slice(330));
  figures.browserFrameMedianUs = 1000 * median(times);
  figures.nativeFrameMedianUs = nativeBenchMedianUs();
  expectNoErrors(errors);
});

await check('a walk by touch on the joystick moves the player', async () => {
  // Small while the tour plays (software rendering is slow), full size to walk.
  await page.setViewport({ width: 480, height: 270, hasTouch: true });
  // The script presses the tour's start button; the rest is played by touch.
  await Promise.all([page.waitForNavigation(),
                     page.evaluate(() => Hushfall.play('0.5 click StartButton\n', ['--touch', '--scene', '3', '--seed', '1']))]);
  await page.waitForFunction(() => { const d = Hushfall.dump(); return d && d.state && d.state.GameManager && d.state.GameManager.isGameStart; },
                             { timeout: 120000, polling: 250 });
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  await page.waitForFunction(() => canvas.width === 1280, { timeout: 10000 });
  await page.waitForFunction((f) => Hushfall.frames >= f, { timeout: 60000 }, (await page.evaluate(() => Hushfall.frames)) + 2);
  const before = await page.evaluate(() => Hushfall.dump().state.FirstPersonController.position);
  // The joystick sits at the lower left; pushing it up walks forward.
  await page.touchscreen.touchStart(180, 540);
  for (let y = 530; y >= 440; y -= 15) await page.touchscreen.touchMove(180, y);
  await page.waitForFunction((f) => Hushfall.frames >= f, { timeout: 60000 }, (await page.evaluate(() => Hushfall.frames)) + 20);
  await page.screenshot({ path: join(shotsDir, 'web-1280x720.png') });
  await page.touchscreen.touchEnd();
  const after = await page.evaluate(() => Hushfall.dump().state.FirstPersonController.position);
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  expect(moved > 0.5, `the player moved ${moved.toFixed(2)} m (from ${before} to ${after})`);
  // Portrait: the canvas follows, the interface lays itself out again.
  await page.setViewport({ width: 720, height: 1280, hasTouch: true });
  await page.waitForFunction(() => canvas.width === 720 && canvas.height === 1280, { timeout: 10000 });
  await page.waitForFunction((f) => Hushfall.frames >= f, { timeout: 60000 }, (await page.evaluate(() => Hushfall.frames)) + 5);
  await page.screenshot({ path: join(shotsDir, 'web-720x1280.png') });
  expectNoErrors(errors);
});

await check('the frame rate at 1280x720', async () => {
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(pageUrl(['--scene', '3', '--seed', '1']));
  await waitFrames(page, 10);
  const start = await page.evaluate(() => [performance.now(), Hushfall.steps]);
  await new Promise((done) => setTimeout(done, 4000));
  const end = await page.evaluate(() => [performance.now(), Hushfall.steps]);
  figures.fps1280x720 = (end[1] - start[1]) / ((end[0] - start[0]) / 1000);
  expectNoErrors(errors);
});

await check('a changed option is kept across a reload', async () => {
  const script = readFileSync(join(repo, 'tests/scripts/frontend_change_options.txt'), 'utf8');
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(pageUrl(['--scene', '2', '--seed', '1', '--frames', '1']));
  await page.waitForFunction(() => Hushfall.ended, { timeout: 60000 });
  const fresh = await page.evaluate(() => Hushfall.dump().prefs);
  const changed = await play(page, script, ['--headless', '--scene', '2', '--seed', '1']);
  await page.waitForFunction(() => Hushfall.storeFlushes > 0, { timeout: 10000 });
  const differs = Object.keys(changed.prefs).filter((k) => JSON.stringify(changed.prefs[k]) !== JSON.stringify(fresh[k]));
  expect(differs.length > 0, 'the script changed no option');
  await page.goto(pageUrl(['--scene', '2', '--seed', '1', '--frames', '1']));
  await page.waitForFunction(() => Hushfall.ended, { timeout: 60000 });
  const reloaded = await page.evaluate(() => Hushfall.dump().prefs);
  for (const key of differs)
    expect(JSON.stringify(reloaded[key]) === JSON.stringify(changed.prefs[key]),
           `${key}: ${JSON.stringify(reloaded[key])} after the reload, ${JSON.stringify(changed.prefs[key])} before`);
  expectNoErrors(errors);
});

await check('the first tap asks for full screen and starts the sound', async () => {
  const context = await browser.createBrowserContext();
  try {
    const p = await context.newPage();
    const pageErrors = watchConsole(p);
    await p.setViewport({ width: 640, height: 360, hasTouch: true });
    await p.goto(pageUrl(['--touch', '--seed', '1']));
    await waitFrames(p, 3);
    const before = await p.evaluate(() => [!!document.fullscreenElement, Hushfall.audioState()]);
    expect(!before[0] && before[1].every((s) => s === 'suspended'), 'before the tap: ' + JSON.stringify(before));
    await p.touchscreen.tap(320, 180);
    await p.waitForFunction(() => !!document.fullscreenElement && Hushfall.audioState().every((s) => s === 'running'),
                            { timeout: 10000 });
    expectNoErrors(pageErrors);
  } finally {
    await context.close();
  }
});

// --- What the page says when it cannot run -------------------------------

async function messageOf(setup, waitFor) {
  const context = await browser.createBrowserContext();
  try {
    const p = await context.newPage();
    await p.setViewport({ width: 1280, height: 720 });
    await setup(p);
    await p.goto(pageUrl(['--seed', '1']));
    await p.waitForFunction(waitFor, { timeout: 60000, polling: 100 });
    return await p.evaluate(() => ({
      message: document.getElementById('message').hidden ? '' : document.getElementById('message').innerText,
      banner: document.getElementById('banner').hidden ? '' : document.getElementById('banner').innerText,
      frames: window.Hushfall ? Hushfall.steps : 0,
    }));
  } finally {
    await context.close();
  }
}
const messageShown = () => !document.getElementById('message').hidden;

await check('without WebGL 2 the page says so', async () => {
  const shown = await messageOf((p) => p.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  }), messageShown);
  expect(/WebGL 2/.test(shown.message), 'message: ' + shown.message);
});

await check('a store that cannot be written is said and the game plays on', async () => {
  const shown = await messageOf((p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new Error('storage is blocked'); } });
  }), () => window.Hushfall && Hushfall.steps > 3);
  expect(/cannot|not let/.test(shown.banner) && /lost/.test(shown.banner), 'banner: ' + shown.banner);
  expect(shown.frames > 3 && !shown.message, 'the game runs: ' + JSON.stringify(shown));
});

await check('a failed download is said', async () => {
  const shown = await messageOf(async (p) => {
    await p.setRequestInterception(true);
    p.on('request', (r) => (r.url().endsWith('.data') ? r.abort() : r.continue()));
  }, messageShown);
  expect(/could not be downloaded/.test(shown.message) && /hushfall\.data/.test(shown.message), 'message: ' + shown.message);
});

await browser.close();
server.close();

// --- Figures ---------------------------------------------------------------

const served = ['index.html', 'page.js', 'page.css', 'hushfall.js', 'hushfall.wasm', 'hushfall.data'];
figures.downloadBytes = served.reduce((sum, f) => sum + statSync(join(buildDir, f)).size, 0);
figures.downloadGzipBytes = served.reduce((sum, f) => sum + gzipSync(readFileSync(join(buildDir, f))).length, 0);
if (figures.browserFrameMedianUs && figures.nativeFrameMedianUs)
  figures.frameRatio = figures.browserFrameMedianUs / figures.nativeFrameMedianUs;
console.log('figures: ' + JSON.stringify(figures, (k, v) => (typeof v === 'number' ? Number(v.toFixed(3)) : v)));

const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
