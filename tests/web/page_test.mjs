// The web page in the machine's Chromium (software WebGL2), served from a
// server of its own on 127.0.0.1: boot, a run, drawn pixels, touch and key
// lane changes, blur and focus, the profile across reloads, and a second
// load with the server gone (the service worker).
//
//   node tests/web/page_test.mjs PAGE_DIR            the checks
//   node tests/web/page_test.mjs PAGE_DIR --shots DIR screenshots and figures
//
// playwright-core comes from $NL_TEST_MODULES/node_modules (scripts/web
// installs it there); Chromium is found on PATH (chromium, chromium-browser) or in $NL_CHROMIUM.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';
import {serve} from './static_server.mjs';

// The driver is installed beside the build ($NL_TEST_MODULES: the folder
// that holds node_modules), not in the source tree.
const require = createRequire(path.join(path.resolve(process.env.NL_TEST_MODULES || '.'), 'package.json'));
const {chromium} = require('playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const shotsAt = process.argv.indexOf('--shots');
const shotsDir = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;

function findChromium() {
  if (process.env.NL_CHROMIUM) return process.env.NL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it); or set NL_CHROMIUM');
}

// ---- PNG pixels (8-bit RGB or RGBA, as Chromium writes them) ----
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return {width, height, channels, pixels: out};
}
function pictureFigures(png) {
  const {pixels, channels} = decodePng(png);
  const colours = new Set();
  let sum = 0, n = 0;
  for (let i = 0; i < pixels.length; i += channels) {
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    sum += 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
    n++;
  }
  return {distinctColours: colours.size, meanLuminance: sum / n};
}

// ---- The game, through its exported console ----
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function game(page) {
  const run = (line) => page.evaluate((l) => Module.ccall('nl_console', 'string', ['string'], [l]), line);
  const print = async (target) => {
    const out = await run(`print ${target}`);
    const m = /= (.*)$/m.exec(out);
    return m ? m[1].trim() : null;
  };
  const waitFor = async (target, wanted, seconds = 15) => {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
      last = await print(target).catch(() => null);
      if (typeof wanted === 'function' ? wanted(last) : last === wanted) return last;
      await sleep(100);
    }
    throw new Error(`${target} reads ${last}, not ${wanted}, after ${seconds} s`);
  };
  // The centre of an on-screen button in CSS pixels from the top left.
  const locate = async (object) => {
    const out = await run(`locate ${object}`);
    const m = / at (\S+) (\S+)/.exec(out);
    if (!m) throw new Error(`no button ${object}: ${out}`);
    return page.evaluate(([x, y]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {x: r.left + x * r.width / c.width, y: r.top + r.height - y * r.height / c.height};
    }, [Number(m[1]), Number(m[2])]);
  };
  return {run, print, waitFor, locate};
}

async function boot(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.nlFirstFrameMs > 0, null, {timeout: 60000});
  return game(page);
}

async function startRun(g) {
  await g.run('call X.StartGame');
  await g.waitFor('PlayerCarLow.lane', '2', 30);
  const z0 = Number(await g.waitFor('Game.playerZ', (v) => v !== null && Number(v) > 1, 15));
  return z0;
}

async function moving(g, seconds = 0.6) {
  const a = Number(await g.print('Game.playerZ'));
  await sleep(seconds * 1000);
  const b = Number(await g.print('Game.playerZ'));
  return b > a + 0.5;
}

const launchArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
];

async function openBrowser(viewport, mobile) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nitrolanes-page-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: launchArgs,
    viewport, deviceScaleFactor: mobile ? 2 : 1, isMobile: mobile, hasTouch: mobile, locale: 'en-US',
  });
  return {context, done: async () => { await context.close(); fs.rmSync(profile, {recursive: true, force: true}); }};
}

// ---- The checks ----
async function checks() {
  const server = await serve(pageDir);
  const browser = await openBrowser({width: 390, height: 844}, true);
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  let passed = 0, failed = 0;
  const check = async (name, body) => {
    try {
      await body();
      passed++;
      console.log(`ok - ${name}`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${name}\n  ${String(e && e.stack || e).split('\n').join('\n  ')}`);
    }
  };
  let g;
  try {
    await check('the page boots, draws a first frame and reports a phone', async () => {
      g = await boot(page, server.url);
      const mobile = await g.waitFor('X.isDeviceMobile', 'true', 10);
      if (mobile !== 'true') throw new Error('DeviceType did not reach the game');
    });
    await check('a reload keeps what was saved, and a full save survives the next', async () => {
      // Past both tutorials, with coins, written through the game's store.
      for (const line of ['pref set int T_1 1', 'pref set int T_2 1', 'pref set int coins 4321']) await g.run(line);
      await page.reload();
      g = await boot(page, server.url);
      await g.waitFor('X.coins', '4321', 10);
      await g.run('call X.SaveGame');
      await page.reload();
      g = await boot(page, server.url);
      await g.waitFor('X.coins', '4321', 10);
      const stored = await page.evaluate(() => localStorage.getItem('nitrolanes.profile'));
      if (!stored || !stored.startsWith('nitrolanes-prefs 1\n')) throw new Error('no profile text in local storage');
    });
    await check('a run starts and the car drives', async () => {
      await startRun(g);
      if (!await moving(g)) throw new Error('the car does not move');
    });
    await check('the canvas shows a drawn scene, not one colour', async () => {
      await sleep(500);
      const shot = await page.locator('#canvas').screenshot();
      const f = pictureFigures(shot);
      if (f.distinctColours < 200 || f.meanLuminance < 15 || f.meanLuminance > 240) {
        throw new Error(`distinct colours ${f.distinctColours}, mean luminance ${f.meanLuminance.toFixed(1)}`);
      }
    });
    await check('touching the turn buttons changes one lane per touch', async () => {
      for (const [button, lane] of [['TurnRightButton', '3'], ['TurnRightButton', '4'], ['TurnLeftButton', '3']]) {
        const at = await g.locate(button);
        await page.touchscreen.tap(at.x, at.y);
        await g.waitFor('PlayerCarLow.lane', lane, 5);
      }
    });
    await check('the arrow keys and letters change lanes', async () => {
      for (const [key, lane] of [['ArrowLeft', '2'], ['a', '1'], ['d', '2']]) {
        await page.keyboard.press(key);
        await g.waitFor('PlayerCarLow.lane', lane, 5);
      }
    });
    await check('the window losing focus stops the run and its sound, getting it back resumes both', async () => {
      const soundState = () => page.evaluate(() => Module.nlAudio && Module.nlAudio.ctx.state);
      const waitSound = async (state) => {
        for (let i = 0; i < 50 && await soundState() !== state; i++) await sleep(100);
        if (await soundState() !== state) throw new Error(`the sound is ${await soundState()}, not ${state}`);
      };
      await waitSound('running');
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await sleep(300);
      if (await moving(g)) throw new Error('the car still moves after the blur');
      await waitSound('suspended');
      if (await g.print('X.gamePaused') !== 'false') throw new Error('a blur opens no pause window');
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await sleep(300);
      if (!await moving(g)) throw new Error('the car stands still after the focus');
      await waitSound('running');
    });
    await check('with the server gone, the page loads again from the service worker and plays', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The worker controls pages loaded after it took over.
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
      await server.close();
      const offline = await browser.context.newPage();
      g = await boot(offline, server.url);
      await g.waitFor('X.coins', '4321', 10);
      await startRun(g);
      if (!await moving(g)) throw new Error('the car does not move offline');
    });
    await check('a damaged profile in the browser is kept aside and the game starts afresh', async () => {
      const server2 = await serve(pageDir);
      const fresh = await openBrowser({width: 390, height: 844}, true);
      try {
        const p = fresh.context.pages()[0] || await fresh.context.newPage();
        await boot(p, server2.url);
        const damaged = 'nitrolanes-prefs 1\ni 636f696e73 99999\nend 1 00000000\n';  // an edited coin count
        await p.evaluate((text) => localStorage.setItem('nitrolanes.profile', text), damaged);
        await p.reload();
        const g2 = await boot(p, server2.url);
        const coins = await g2.waitFor('X.coins', (v) => v !== null, 10);
        if (coins === '99999') throw new Error('the damaged coin count was taken');
        const kept = await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('nitrolanes.profile.broken-'))
          .map((k) => localStorage.getItem(k)));
        if (kept.length !== 1 || kept[0] !== damaged) throw new Error(`kept aside: ${JSON.stringify(kept)}`);
      } finally {
        await fresh.done();
        await server2.close();
      }
    });
    await check('a module that cannot be fetched shows the player why, in the browser\'s language', async () => {
      const server2 = await serve(pageDir);
      const fresh = await openBrowser({width: 390, height: 844}, true);
      try {
        const p = fresh.context.pages()[0] || await fresh.context.newPage();
        await p.route('**/nitrolanes.wasm', (route) => route.abort());
        await p.goto(server2.url);
        await p.waitForFunction(() => document.getElementById('status').className === 'error', null, {timeout: 20000});
        const text = await p.evaluate(() => document.getElementById('status').textContent);
        const xml = fs.readFileSync(path.join(pageDir, 'LStrings.xml'), 'utf8');
        const english = /<string id="WEB_LOAD_FAILED">\s*<en>([^<]*)<\/en>/.exec(xml)[1];
        if (text !== english) throw new Error(`the page says "${text}"`);
      } finally {
        await fresh.done();
        await server2.close();
      }
    });
  } finally {
    if (failed) console.log('page console:\n  ' + logs.slice(-40).join('\n  '));
    await browser.done();
    await server.close().catch(() => {});
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}

// ---- Screenshots and figures ----
async function shots() {
  fs.mkdirSync(shotsDir, {recursive: true});
  const server = await serve(pageDir);
  const sizes = [['desktop-1280x720', 1280, 720, false], ['phone-390x844', 390, 844, true], ['phone-412x915', 412, 915, true]];
  const figures = {};
  for (const [name, width, height, mobile] of sizes) {
    const browser = await openBrowser({width, height}, mobile);
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const started = Date.now();
    let g = await boot(page, server.url);
    const firstFrameMs = await page.evaluate(() => Module.nlFirstFrameMs);
    const wallToFirstFrame = Date.now() - started;
    for (const line of ['pref set int T_1 1', 'pref set int T_2 1', 'pref set int coins 2500']) await g.run(line);
    await page.reload();
    g = await boot(page, server.url);
    await sleep(6500);  // the garage after its loading view
    await page.screenshot({path: path.join(shotsDir, `${name}-garage.png`)});
    await startRun(g);
    await sleep(4000);
    await page.screenshot({path: path.join(shotsDir, `${name}-run.png`)});
    const stats = JSON.parse(await page.evaluate(() => Module.ccall('nl_stats', 'string', [], [])));
    figures[name] = {firstFrameMsSinceNavigation: firstFrameMs, wallToFirstFrameMs: wallToFirstFrame, ...stats};
    await browser.done();
  }
  await server.close();
  let bytes = 0, gzipped = 0;
  for (const f of fs.readdirSync(pageDir)) {
    const data = fs.readFileSync(path.join(pageDir, f));
    bytes += data.length;
    gzipped += zlib.gzipSync(data, {level: 9}).length;
  }
  figures.pageBytes = bytes;
  figures.pageGzipBytes = gzipped;
  console.log(JSON.stringify(figures, null, 2));
}

const ok = shotsDir ? (await shots(), true) : await checks();
process.exit(ok ? 0 : 1);
