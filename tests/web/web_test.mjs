// The browser build in headless Chromium: the page, the menu, real clicks, keys and touches, the console
// against the desktop's headless run, the save across a reload, and a screenshot of the camp.
// usage: node --experimental-websocket web_test.mjs WEB_DIR NATIVE_BINARY COMPARE_SCRIPT OUT_DIR
import { Browser, sleep } from './cdp.mjs';
import { serve } from '../../web/serve.mjs';
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync, existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

const [webDir, nativeBin, compareScript, outDir] = process.argv.slice(2);
if (!outDir) { console.error('usage: web_test.mjs WEB_DIR NATIVE_BINARY COMPARE_SCRIPT OUT_DIR'); process.exit(2); }
rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });
if (!existsSync(join(webDir, 'index.html')) || !existsSync(join(webDir, 'pulau.wasm'))) {
  console.error(`FAIL: no browser build in ${webDir} (bash scripts/web.sh builds it)`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}

const results = [];
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push([name, null]);
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function assert(cond, what) { if (!cond) throw new Error(what); }

// One console line through the page; a line the console refused comes back as an error.
async function run(page, lines) {
  const out = await page.eval(`pulau_console(${JSON.stringify(lines)})`);
  if (/^error/m.test(out) || /^FAIL/m.test(out)) throw new Error('console: ' + out.trim());
  return out;
}
async function get(page, name) {
  const out = await run(page, `get ${name}`);
  const m = /^\S+ = (.*)$/m.exec(out);
  if (!m) throw new Error(`get ${name} printed ${out}`);
  return JSON.parse(m[1]);
}
async function waitState(page, state, ms = 90000) {
  await page.waitFor(`pulau_console('get state').includes('"${state}"')`, `state ${state}`, ms);
}
const dist2 = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

// Share of pixels that differ from the first one by more than a little: a blank canvas has none.
function pngVariety(buf) {
  const w = buf.readUInt32BE(16), h = buf.readUInt32BE(20), type = buf[25];
  const bpp = type === 6 ? 4 : 3;
  let idat = [], off = 8;
  while (off < buf.length) {
    const len = buf.readUInt32BE(off), kind = buf.toString('ascii', off + 4, off + 8);
    if (kind === 'IDAT') idat.push(buf.subarray(off + 8, off + 8 + len));
    off += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = w * bpp;
  const img = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? img[y * stride + x - bpp] : 0, b = y ? img[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? img[(y - 1) * stride + x - bpp] : 0;
      let v = src[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      img[y * stride + x] = v & 255;
    }
  }
  const colours = new Set();
  let differ = 0;
  for (let i = 0; i < img.length; i += bpp) {
    if (Math.abs(img[i] - img[0]) + Math.abs(img[i + 1] - img[1]) + Math.abs(img[i + 2] - img[2]) > 30) differ++;
    colours.add((img[i] >> 4) << 8 | (img[i + 1] >> 4) << 4 | (img[i + 2] >> 4));
  }
  return { differ: differ / (w * h), colours: colours.size };
}

const server = await serve(webDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
let page;
try {
  page = await browser.newPage({ touch: true });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });

  await check('page_loads', async () => {
    await page.goto(base + '?seed=1');
    await page.waitFor('window.pulauReady === true || !!window.pulauFailed', 'the game to start', 120000);
    assert(!(await page.eval('window.pulauFailed || ""')), 'the page failed: ' + (await page.eval('window.pulauFailed')));
    assert(await page.eval(`getComputedStyle(document.getElementById('loading')).display === 'none'`), 'the loading screen stays');
    // the canvas has the window's size times the device pixel ratio
    await page.waitFor(`(() => { const c = document.getElementById('canvas');
      return c.width === Math.round(innerWidth * devicePixelRatio) && c.height === Math.round(innerHeight * devicePixelRatio); })()`,
      'the canvas to fill the window', 60000);
  });

  await check('menu_appears', async () => {
    // the splash goes at a key, as on the desktop
    await page.key('keyDown', { key: ' ', code: 'Space', keyCode: 32 });
    await page.key('keyUp', { key: ' ', code: 'Space', keyCode: 32 });
    await waitState(page, 'MENU');
    await page.waitFor(`pulau_console('get visible:UI/StartPanel').includes('true')`, 'the start panel', 60000);
    assert((await get(page, 'text:UI/StartPanel/VBox/BtnNew')).includes('MULAI BARU'), 'no MULAI BARU button');
    writeFileSync(join(outDir, 'menu.png'), await page.screenshot());
  });

  // First, while the page is as fresh as a headless run: nothing of an earlier world lingers.
  await check('console_matches_native', async () => {
    const data = join(outDir, 'native_data');
    mkdirSync(data, { recursive: true });
    let native;
    try {
      native = execFileSync(nativeBin, ['--headless', '--seed', '1', '--data-dir', data, '--script', compareScript],
                            { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (e) { throw new Error('the desktop run failed: ' + (e.stdout || e.message)); }
    const expects = [...native.matchAll(/^(\S+) = (.*)$/gm)];
    assert(expects.length >= 10, `the desktop run printed ${expects.length} values`);
    // the same script, each printed value checked in the page as an expect within a tolerance
    let script = readFileSync(compareScript, 'utf8'), n = 0;
    script = script.split('\n').map((line) => {
      if (!/^get /.test(line)) return line;
      const [, name, value] = expects[n++];
      return `expect ${name} ~= ${value} 0.001`;
    }).join('\n');
    const out = await page.eval(`pulau_console(${JSON.stringify(script)})`);
    writeFileSync(join(outDir, 'console_native.txt'), native);
    writeFileSync(join(outDir, 'console_browser.txt'), out);
    assert(!/^error|^FAIL/m.test(out), 'the browser differs from the desktop:\n' + out.trim());
  });

  // A real click where the button was drawn (window pixels over the device pixel ratio).
  async function clickControl(path) {
    await sleep(500);  // a drawn frame places it
    const [x, y, w, h] = await get(page, `screen_rect:${path}`);
    const ratio = await page.eval('devicePixelRatio');
    await page.click((x + w / 2) / ratio, (y + h / 2) / ratio);
  }

  await check('click_new_starts_world', async () => {
    // back to the menu from the console's world; leaving saves, so New Game asks first
    await run(page, 'click UI/HUD/TopRight/TopBtns/BtnPause\nclick UI/HUD/PausePanel/VBox/BtnExitMenu');
    await waitState(page, 'MENU');
    await clickControl('UI/StartPanel/VBox/BtnNew');
    await sleep(500);
    if (await get(page, 'visible:UI/ConfirmNewPanel')) await clickControl('UI/ConfirmNewPanel/VBox/BtnConfirmNew');
    await waitState(page, 'PLAYING');
  });

  await check('keys_walk', async () => {
    await run(page, 'tp 20 22\nstep 30');
    const before = await get(page, 'player_pos');
    await page.key('keyDown', { key: 'd', code: 'KeyD', keyCode: 68 });
    await page.waitFor(`(() => { const m = /= (.*)/.exec(pulau_console('get player_pos')); const p = JSON.parse(m[1]);
      return Math.hypot(p[0] - ${before[0]}, p[2] - ${before[2]}) > 1.5; })()`, 'the player to walk on D', 90000);
    await page.key('keyUp', { key: 'd', code: 'KeyD', keyCode: 68 });
    await page.waitFor(`(() => { const m = /= (.*)/.exec(pulau_console('get player_velocity')); const v = JSON.parse(m[1]);
      return Math.hypot(v[0], v[2]) < 0.01; })()`, 'the player to stop when the key went up', 60000);
    const stopped = await get(page, 'player_pos');
    await sleep(1000);
    assert(dist2(stopped, await get(page, 'player_pos')) < 0.05, 'the player walks on after the key went up');
  });

  await check('touch_stick_walks', async () => {
    await run(page, 'tp 20 22\nstep 30');
    const before = await get(page, 'player_pos');
    await page.touch('touchStart', [[200, 520]]);
    for (let i = 1; i <= 5; i++) { await page.touch('touchMove', [[200, 520 - 14 * i]]); await sleep(30); }
    await page.waitFor(`(() => { const m = /= (.*)/.exec(pulau_console('get touch_vec')); const t = JSON.parse(m[1]);
      return Math.hypot(t[0], t[1]) > 0.9; })()`, 'the stick to tilt fully', 60000);
    await page.waitFor(`(() => { const m = /= (.*)/.exec(pulau_console('get player_pos')); const p = JSON.parse(m[1]);
      return Math.hypot(p[0] - ${before[0]}, p[2] - ${before[2]}) > 1.5; })()`, 'the player to walk on the stick', 90000);
    await page.touch('touchEnd', []);
    await page.waitFor(`pulau_console('get stick_id').includes('= -1')`, 'the stick to let go with the finger', 60000);
  });

  await check('camp_screenshot_not_blank', async () => {
    await run(page, 'new\ntp 20 22\nstep 60');
    await sleep(1500);
    const png = await page.screenshot();
    writeFileSync(join(outDir, 'camp.png'), png);
    const v = pngVariety(png);
    assert(v.differ > 0.2 && v.colours > 40, `the camp looks blank: ${JSON.stringify(v)}`);
  });

  await check('save_survives_reload', async () => {
    await run(page, 'new\ngive wood 7\nset day_count 4\nsave\nexpect day_count == 4');
    await page.waitFor('Module.pulauSavesStored === Module.pulauSavesAsked', 'the save to reach IndexedDB', 60000);
    await page.goto(base + '?seed=2');
    await page.waitFor('window.pulauReady === true || !!window.pulauFailed', 'the game to start again', 120000);
    await page.key('keyDown', { key: ' ', code: 'Space', keyCode: 32 });
    await page.key('keyUp', { key: ' ', code: 'Space', keyCode: 32 });
    await waitState(page, 'MENU');
    await page.waitFor(`pulau_console('get visible:UI/StartPanel/VBox/BtnLoad').includes('true')`, 'Continue on the menu', 60000);
    await clickControl('UI/StartPanel/VBox/BtnLoad');
    await waitState(page, 'PLAYING');
    assert((await get(page, 'day_count')) === 4, 'the day did not come back');
    assert((await get(page, 'inventory')).wood >= 7, 'the wood did not come back');
  });

  await check('hidden_tab_pauses', async () => {
    await run(page, 'new\nstep 10');
    assert(!(await get(page, 'visible:UI/HUD/PausePanel')), 'the pause panel is open before');
    await page.eval(`Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange')); true`);
    await page.waitFor(`pulau_console('get visible:UI/HUD/PausePanel').includes('true')`, 'the pause panel', 60000);
  });
  // The F1 console (?dev) on a screen of two device pixels per CSS pixel: it takes the pointer over
  // itself and only there, so a click below it reaches the menu's button and one over it does not.
  await check('dev_console_pointer_at_dpr2', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 2, mobile: true });
    await page.goto(base + '?seed=3&dev');
    await page.waitFor('window.pulauReady === true || !!window.pulauFailed', 'the game to start at DPR 2', 120000);
    await page.waitFor(`(() => { const c = document.getElementById('canvas'); return devicePixelRatio === 2 && c.width === 2560 && c.height === 1440; })()`,
      'a canvas of 2560 x 1440', 60000);
    await page.key('keyDown', { key: ' ', code: 'Space', keyCode: 32 });
    await page.key('keyUp', { key: ' ', code: 'Space', keyCode: 32 });
    await waitState(page, 'MENU');
    await page.waitFor(`pulau_console('get visible:UI/StartPanel').includes('true')`, 'the start panel', 60000);
    await sleep(500);
    // the game fills the whole canvas, not the corner of it that CSS pixels would give
    const [px, py, pw, ph] = await get(page, 'screen_rect:UI/StartPanel');
    assert(Math.abs(px + pw / 2 - 1280) < 4 && Math.abs(py + ph / 2 - 720) < 4,
      `the menu is not centred on the 2560 x 1440 canvas: ${[px, py, pw, ph]}`);
    writeFileSync(join(outDir, 'menu_dpr2.png'), await page.screenshot());
    // the console covers the top 45 % of the canvas: New Game lies under it, How to play below it
    const covered = 1440 * 0.45;
    const [, ny, , nh] = await get(page, 'screen_rect:UI/StartPanel/VBox/BtnNew');
    const [, hy, , hh] = await get(page, 'screen_rect:UI/StartPanel/VBox/BtnHowTo');
    assert(ny + nh / 2 < covered - 20 && hy + hh / 2 > covered + 20, `the buttons are not where this check needs them: ${ny}, ${hy}`);
    await page.key('keyDown', { key: 'F1', code: 'F1', keyCode: 112 });
    await page.key('keyUp', { key: 'F1', code: 'F1', keyCode: 112 });
    await sleep(800);  // a drawn frame with the console open
    await clickControl('UI/StartPanel/VBox/BtnNew');
    await sleep(800);
    assert((await get(page, 'state')) === 'MENU' && !(await get(page, 'visible:UI/ConfirmNewPanel')),
      'a click over the open console reached the menu (or the console never opened)');
    await clickControl('UI/StartPanel/VBox/BtnHowTo');
    await page.waitFor(`pulau_console('get visible:UI/HowToPanel').includes('true')`,
      'a click below the console to reach How to play', 30000);
  });
} finally {
  if (page) writeFileSync(join(outDir, 'page_log.txt'), page.log.join('\n'));
  await browser.close();
  server.close();
}

const failed = results.filter(([, e]) => e).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
