// Runs the component layer's contract suites over the web back end: opens the test page
// (components_contract_web.html) from file:// in Debian's chromium, headless, and lends it
// from outside what a user does and what the screen shows: the browser's own mouse and
// keyboard input, pictures of the rendered page, the program's pictures decoded from their
// files. Prints GoogleTest's output and exits with the suites' status.
//
//   node run.mjs PAGE ASSETS [--gtest_filter=...]
// run in the directory whose node_modules holds playwright-core (npm install --prefix DIR
// with this directory's package.json: never in the source tree).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';

const { chromium } = createRequire(join(process.cwd(), 'package.json'))('playwright-core');

const [pagePath, assets, ...gtestArguments] = process.argv.slice(2);
if (!pagePath || !assets) {
  console.error('usage: node run.mjs PAGE ASSETS [--gtest_filter=...]');
  process.exit(2);
}

/// A PNG file's pixels: { width, height, rgb } with rgb 3 bytes a pixel, row by row from the
/// top. 8 bits a channel, not interlaced (what chromium's screenshots and the program's
/// pictures are); alpha is dropped, as every picture compared here is opaque.
function decodePng(file) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  signature.forEach((byte, i) => {
    if (file[i] !== byte) throw new Error('not a PNG file');
  });
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0, palette = null;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const name = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (name === 'PLTE') {
      palette = body;
    } else if (name === 'IDAT') {
      data.push(body);
    } else if (name === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (depth !== 8 || interlace !== 0 || !channels)
    throw new Error(`a PNG of depth ${depth}, type ${type}, interlace ${interlace}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      switch (filter) {
        case 0: break;
        case 1: value += left; break;
        case 2: value += up; break;
        case 3: value += (left + up) >> 1; break;
        case 4: {
          const p = left + up - upLeft;
          const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
          value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
          break;
        }
        default: throw new Error(`PNG filter ${filter}`);
      }
      rows[y * stride + x] = value & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const pixel = rows.subarray(i * channels, (i + 1) * channels);
    if (type === 3) {
      palette.copy(rgb, 3 * i, 3 * pixel[0], 3 * pixel[0] + 3);
    } else if (channels <= 2) {
      rgb.fill(pixel[0], 3 * i, 3 * i + 3);
    } else {
      rgb[3 * i] = pixel[0];
      rgb[3 * i + 1] = pixel[1];
      rgb[3 * i + 2] = pixel[2];
    }
  }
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
  await page.exposeFunction('contractMouse', async (kind, x, y) => {
    if (kind === 1) await page.mouse.click(x, y);
    else await page.mouse.move(x, y);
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
