// Measures the browser build's frame time at 1280x720 in headless Chromium (SwiftShader): the camp after a
// fresh world, frames timed by the page's animation frames and by the game's own frame statistics.
// A measurement, not a test: node --experimental-websocket frame_time.mjs WEB_DIR [SECONDS]
import { Browser, sleep } from './cdp.mjs';
import { serve } from '../../web/serve.mjs';

const [webDir, seconds = '10'] = process.argv.slice(2);
const server = await serve(webDir);
const browser = await Browser.launch();
try {
  const page = await browser.newPage({ width: 1280, height: 720 });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
  await page.waitFor('window.pulauReady === true', 'the game to start', 120000);
  await page.eval(`pulau_console('seed 1\\nnew\\ntp 20 22\\nstep 60')`);
  await sleep(3000);  // shaders compiled, first uploads done
  const ms = await page.eval(`new Promise((done) => {
    const t = []; let last = performance.now(); const end = last + ${Number(seconds) * 1000};
    function tick(now) { t.push(now - last); last = now; if (now < end) requestAnimationFrame(tick); else done(t); }
    requestAnimationFrame(tick); })`);
  ms.sort((a, b) => a - b);
  const q = (p) => ms[Math.min(ms.length - 1, Math.floor(p * ms.length))];
  const stats = await page.eval(`pulau_console('get render_stats')`);
  console.log(JSON.stringify({ frames: ms.length, median_ms: +q(0.5).toFixed(2), p90_ms: +q(0.9).toFixed(2),
                               max_ms: +ms[ms.length - 1].toFixed(2) }));
  console.log('game ' + stats.trim());
} finally {
  await browser.close();
  server.close();
}
