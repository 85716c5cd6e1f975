// Plays the web build in Debian's headless Chromium as a phone would (390 x 844 CSS pixels at a
// device pixel ratio of 3, touch only): through the start screen to the menu, a race driven and
// flipped by a finger, a reload that must keep the best score, the gems and a purchase, and a
// 30-second autopilot race whose frame times it prints. Screenshots of the start screen, a race
// and the shop go to OUT_DIR and must show something.
//
//   node browser_test.mjs PAGE_URL OUT_DIR
//
// Prints "N passed, N failed" last; exits non-zero on any failure.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageUrl, outDir] = process.argv.slice(2);
if (!pageUrl || !outDir) {
  console.error('usage: node browser_test.mjs PAGE_URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'motoflip-chromium-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push([name, true]);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', `--user-data-dir=${profile}`,
  '--autoplay-policy=user-gesture-required'];
// Chromium's sandbox refuses to start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
  protocolTimeout: 120000});

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const log = [];
let page;
let cdp;

// Opens the page (the same profile, so the browser's storage carries over) and waits for the game.
async function open(query = '') {
  if (page) await page.close();
  page = await browser.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.emulate({viewport: phone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36'});
  cdp = await page.createCDPSession();
  await page.goto(pageUrl + query, {waitUntil: 'load'});
  await page.waitForFunction(() => window.motoflip && (window.motoflip.started || window.motoflip.failed),
    {timeout: 90000});
  const failed = await page.evaluate(() => window.motoflip.failed);
  expect(!failed, 'the page failed: ' + failed);
}

const report = () => page.evaluate(() => window.motoflip.report());
const inMenu = (r) => r.state === 'MENU' && r.screens.includes('MENU_CG');
async function waitReport(what, test, timeoutMs = 90000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await report();
    if (last && test(last)) return last;
    await closeOverlays();
    await sleep(200);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last && {
    state: last.state, screens: last.screens, SCORE: last.SCORE, GEMS: last.GEMS})}`);
}

// Fingers, through the DevTools protocol's touch events (as a phone's screen sends them).
async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', {type,
    touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1}))});
}
async function locate(name, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const at = await page.evaluate((n) => window.motoflip.locate(n), name);
    if (at) return [at.x, at.y];
    await sleep(200);
  }
  throw new Error(`${name} is not shown`);
}
// The channel stand-in's advertisements cover the screen until they are closed, as a player does.
const overlayCloses = ['SdkInterstitialClose', 'SdkVideoClose', 'SdkSplashSkip'];
async function closeOverlays() {
  for (const close of overlayCloses) {
    const at = await page.evaluate((n) => window.motoflip.locate(n), close);
    if (at) {
      await touch('touchStart', [[at.x, at.y]]);
      await sleep(120);
      await touch('touchEnd', []);
      await sleep(500);
    }
  }
}
async function tap(name) {
  if (!overlayCloses.includes(name)) await closeOverlays();
  const at = await locate(name);
  await touch('touchStart', [at]);
  await sleep(120);
  await touch('touchEnd', []);
  await sleep(300);
}

// Taps until the game is where the tap leads: an advertisement the press brought up is closed
// (by tap) and the press made again.
async function tapUntil(name, what, test, tries = 5) {
  for (let i = 0; i < tries; ++i) {
    const r = await report();
    if (test(r)) return r;
    await tap(name);
    await sleep(1000);
  }
  return waitReport(what, test);
}

// A screenshot counts as content when it has many colours and no colour covers most of it.
async function shoot(name) {
  const file = path.join(outDir, name + '.png');
  const png = await page.screenshot({path: file});
  const probe = await browser.newPage();
  const stats = await probe.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = pixels.length / (4 * 7);
    return {width: image.width, colours: counts.size, top: Math.max(...counts.values()) / total};
  }, Buffer.from(png).toString('base64'));
  await probe.close();
  expect(stats.width === phone.width * phone.deviceScaleFactor, `${name}: ${stats.width} pixels wide`);
  expect(stats.colours > 40 && stats.top < 0.7,
    `${name} looks blank: ${stats.colours} colours, the commonest covers ${(100 * stats.top).toFixed(0)} %`);
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

let stored;
await check('the start screen shows and the canvas fills the phone screen', async () => {
  await open();
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight,
      touchAction: getComputedStyle(c).touchAction};
  });
  expect(size.cw === 390 && size.ch === 844, `canvas is ${size.cw} x ${size.ch} CSS pixels`);
  expect(size.w === 1170 && size.h === 2532, `canvas draws ${size.w} x ${size.h} pixels`);
  expect(size.touchAction === 'none', 'touch-action is ' + size.touchAction);
  await locate('ButtonPlay');
  await shoot('start');
});

await check('a tap goes from the start screen to the menu, and sound starts with it', async () => {
  await tap('ButtonPlay');
  const r = await waitReport('the menu', inMenu);
  expect(r.bestScore === 0, `a new player has a best score of ${r.bestScore}`);
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
    Module.SDL2.audioContext.state);
  expect(audio === 'running', 'the audio context is ' + audio);
});

const racing = (r) => (r.state === 'GAME' || r.state === 'TUTORIAL') && r.bike && !r.isDead;

// Holds a finger down (pressing afresh whenever the game froze to wait for a press, as the
// tutorial does) until `enough` says so or the time is up; returns how far the bike went and
// the largest turn it made in one stay in the air, in degrees.
async function ride(timeoutMs, enough) {
  let r = await report();
  const startX = r.bike ? r.bike.x : 0;
  let airborne = null;
  let turned = 0;
  let x = startX;
  await touch('touchStart', [[195, 600]]);
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    r = await report();
    if (!racing(r)) break;
    x = r.bike.x;
    if (r.groundedWheels === 0) {
      if (airborne === null) airborne = r.bike.angle;
      turned = Math.max(turned, Math.abs(r.bike.angle - airborne));
    } else {
      airborne = null;
    }
    if (enough({moved: x - startX, turned})) break;
    if (r.timeScale === 0) {
      await touch('touchEnd', []);
      await sleep(300);
      await touch('touchStart', [[195, 600]]);
    }
    await sleep(50);
  }
  await touch('touchEnd', []);
  return {moved: x - startX, turned};
}

// Back to the menu from wherever a ride left the game (which stores the best score).
async function backToMenu() {
  const end = Date.now() + 90000;
  while (Date.now() < end) {
    const r = await report();
    if (inMenu(r)) return r;
    const shown = (name) => page.evaluate((n) => window.motoflip.locate(n) !== null, name);
    if (r.state === 'DEAD' && await shown('ButtonMenu')) {
      await tap('ButtonMenu');
    } else if (r.state === 'GAME' && await shown('ButtonPause')) {
      await tap('ButtonPause');
    } else if (r.state === 'PAUSE' && await shown('ButtonPauseMenu')) {
      await tap('ButtonPauseMenu');
    } else if (r.state === 'TUTORIAL') {
      await ride(2000, () => false);
    }
    await sleep(300);
  }
  throw new Error('the game did not come back to the menu');
}

await check('a finger drives the bike and, held in the air, turns it', async () => {
  await tap('ButtonRide');
  await waitReport('the race (or the first run\'s tutorial)', racing);
  const got = await ride(60000, (g) => g.moved > 20 && g.turned > 5);
  await shoot('race');
  expect(got.moved > 20, `the bike went ${got.moved.toFixed(1)} m`);
  expect(got.turned > 5, `in the air the bike turned only ${got.turned.toFixed(1)} degrees`);
  // A second finger while the first holds: one pointer still, and the hold goes on.
  await touch('touchStart', [[195, 600]]);
  await sleep(100);
  await touch('touchMove', [[195, 600], [300, 300]]);
  await sleep(200);
  await touch('touchEnd', []);
});

await check('a race ends in the menu with its best score', async () => {
  let r = await backToMenu();
  if (r.bestScore === 0) {  // the tutorial's run keeps no score: ride a race of its own
    await tapUntil('ButtonRide', 'the race', racing);
    await ride(8000, () => false);
    r = await backToMenu();
  }
  expect(r.bestScore > 0, 'no best score after the race');
  stored = r;
});

let bought;
await check('a purchase in the shop is paid', async () => {
  await tapUntil('ButtonShop', 'the shop', (r) => r.state === 'SHOP');
  await shoot('shop');
  await tap('ButtonBikePage');
  const before = await report();
  await tap('BuyRandomBike');
  bought = await waitReport('the purchase', (r) => r.GEMS === before.GEMS - 250, 30000);
});

await check('after a reload, best score, gems and the purchase are kept', async () => {
  await open();
  await tap('ButtonPlay');
  const r = await waitReport('the menu', inMenu);
  expect(r.bestScore === stored.bestScore, `best score ${r.bestScore}, was ${stored.bestScore}`);
  expect(r.GEMS === bought.GEMS, `gems ${r.GEMS}, were ${bought.GEMS} after the purchase`);
  const s = await tapUntil('ButtonStats', 'the statistics', (s) => s.state === 'STATS');
  const unlocked = s.texts.T_unlockedBikes || '';
  expect(/[2-9]/.test(unlocked), `unlocked bikes reads "${unlocked}"`);
});

let frames;
await check('a 30-second autopilot race runs (frame times measured)', async () => {
  // Only races: shopping first takes minutes on a slow machine's software WebGL.
  await open('?arg=--autopilot&arg=--race-seconds&arg=30&arg=--no-shopping');
  await waitReport('the autopilot racing', (r) => r.state === 'GAME' && r.bike, 120000);
  await page.evaluate(() => window.motoflip.frameTimes());
  const start = await report();
  await sleep(30000);
  frames = await page.evaluate(() => window.motoflip.frameTimes());
  const r = await report();
  expect(frames.frame.length > 60, `only ${frames.frame.length} frames in 30 s`);
  expect(r.frames > start.frames + 60, 'the game did not go on');
});

await browser.close();
fs.rmSync(profile, {recursive: true, force: true});
fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
if (frames) {
  const summary = {};
  for (const key of ['frame', 'interval']) {
    const sorted = [...frames[key]].sort((a, b) => a - b);
    summary[key] = {count: sorted.length, median: percentile(sorted, 0.5), p99: percentile(sorted, 0.99)};
  }
  fs.writeFileSync(path.join(outDir, 'frame-times.json'), JSON.stringify(summary, null, 2) + '\n');
  console.log(`frame times over the 30-second autopilot race: work median ${summary.frame.median.toFixed(2)} ms, ` +
    `p99 ${summary.frame.p99.toFixed(2)} ms; frame interval median ${summary.interval.median.toFixed(2)} ms, ` +
    `p99 ${summary.interval.p99.toFixed(2)} ms (${summary.frame.count} frames)`);
}
const passed = results.filter(([, ok]) => ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
