// Runs the component layer's contract suites over the web back end: opens the test page
// (components_contract_web.html) from file:// in Debian's chromium, headless, and lends it
// from outside what a user does and what the screen shows: the browser's own mouse and
// keyboard input, pictures of the rendered page, the program's pictures decoded from their
// files. Prints GoogleTest's output and exits with the suites' status.
//
//   node run.mjs PAGE ASSETS [--gtest_filter=...]
// run in the directory whose node_modules holds playwright-core (scripts/web_contract_test
// installs tests/web/package.json there, under build-web: never in the source tree).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { decodePng as decodeRgba } from '../../../web/png.mjs';
import { createRequire } from 'node:module';

const { chromium } = createRequire(join(process.cwd(), 'package.json'))('playwright-core');

const [pagePath, assets, ...gtestArguments] = process.argv.slice(2);
if (!pagePath || !assets) {
  console.error('usage: node run.mjs PAGE ASSETS [--gtest_filter=...]');
  process.exit(2);
}

/// A PNG file's pixels as the driver takes them: { width, height, rgb } with the R, G, B
/// bytes row by row from the top, in base64; alpha is dropped, as every picture compared here
/// is opaque.
function decodePng(file) {
  const { width, height, rgba } = decodeRgba(file);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    rgba.copy(rgb, 3 * i, 4 * i, 4 * i + 3);
  return { width, height, rgb: rgb.toString('base64') };
}

// A fresh profile each time: playwright makes one of its own for every launch.
let status = 1;
let browser;
try {
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const context = await browser.newContext({ viewport: { width: 808, height: 580 },
    deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();

  let finish;
  const finished = new Promise((resolve) => { finish = resolve; });
  await page.exposeFunction('contractDone', (code) => finish(code));
  // Showing a form: the browser's window takes the form's outer size and comes to the
  // front with the keyboard, as a new window does.
  await page.exposeFunction('contractViewport', async (width, height) => {
    await page.setViewportSize({ width, height });
    await page.bringToFront();
  });
  // Kinds: 0 a move, 1 a click, 2 the left button down there, 3 up there, 4 and 5 a notch
  // of the wheel there, away from the user and toward.
  await page.exposeFunction('contractMouse', async (kind, x, y) => {
    if (kind === 1) return page.mouse.click(x, y);
    await page.mouse.move(x, y);
    if (kind === 2) await page.mouse.down();
    else if (kind === 3) await page.mouse.up();
    else if (kind === 4) await page.mouse.wheel(0, -100);
    else if (kind === 5) await page.mouse.wheel(0, 100);
  });
  await page.exposeFunction('contractKey', (keys) => page.keyboard.press(keys));
  await page.exposeFunction('contractScreen', async (x, y, width, height) =>
    decodePng(await page.screenshot({ clip: { x, y, width, height }, caret: 'initial',
      animations: 'allow' })));
  await page.exposeFunction('contractDecodePng',
    (base64) => decodePng(Buffer.from(base64, 'base64')));
  await page.exposeFunction('contractPicture',
    (name) => decodePng(readFileSync(join(assets, `${name}.png`))));

  page.on('console', (message) => console.log(message.text()));
  page.on('pageerror', (error) => {
    console.log(`page error: ${error.message}`);
    finish(1);
  });
  page.on('crash', () => {
    console.log('the page crashed');
    finish(1);
  });
  // A bound for a page that never finishes (a test waiting forever), not a claim on speed.
  const patience = setTimeout(() => {
    console.log('the suites did not finish within 10 minutes');
    finish(1);
  }, 10 * 60 * 1000);

  const address = pathToFileURL(pagePath).href
    + (gtestArguments.length ? '#' + encodeURIComponent(gtestArguments.join(' ')) : '');
  await page.goto(address);
  status = await finished;
  clearTimeout(patience);
} catch (error) {
  console.error(error);
} finally {
  if (browser) await browser.close();
}
process.exit(status);
