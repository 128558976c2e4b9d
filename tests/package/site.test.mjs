// The browser edition as a site on a school server, in Debian's chromium: served over HTTP
// from 127.0.0.1, it is installable as an app, and after the first visit it opens and runs a
// lesson with the network switched off; a version published later is fetched on the next
// start and shown on the start after it, and is then kept offline in its turn. The single
// file is the page it always was. Both name their tab's icon inside the page, and the server
// is asked for nothing it does not have (no favicon.ico).
// Both are the page that is shipped: they carry none of the tests' hooks, and a lesson is
// played in them as a user plays it, by keyboard and mouse on the browser's own clock.
//
// Environment (scripts/package_test sets it):
//   SITE_DIR          the site, build-web/site
//   SINGLE_PAGE       the single file, build-web/window/bewegungen.html
//   SOURCE_DIR        the source folder (CMakeLists.txt, packaging/site/, assets/)
//   WEB_TEST_MODULES  the node_modules folder that holds playwright-core
//   CHROMIUM          the browser (default /usr/bin/chromium)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { decodePng } from '../web/png.mjs';
import { hooksIn } from '../web/test_hooks.mjs';

function required(name) {
    const value = process.env[name];
    if (!value)
        throw new Error(`${name} is not set (scripts/package_test sets it)`);
    return resolve(value);
}
const siteDir = required('SITE_DIR');
const singlePage = required('SINGLE_PAGE');
const sourceDir = required('SOURCE_DIR');
const { chromium } = createRequire(join(required('WEB_TEST_MODULES'), 'site-test.cjs'))('playwright-core');

// The version as the top CMakeLists.txt sets it.
const version = /^project\(Bewegungen VERSION ([0-9.]+) /m
    .exec(readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8'))[1];

// ---- A static server for a copy of the site, that can be switched off. ----
const served = mkdtempSync(join(tmpdir(), 'bewegungen-site-'));
cpSync(siteDir, served, { recursive: true });
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// Every request answered, with its status: none may miss (a 404 in a browser's console, and
// offline a failed fetch in the service worker).
const server = { down: false, refused: new Set(), answered: [] };
const http = createServer((request, response) => {
    if (server.down) {
        server.refused.add(request.url);
        request.socket.destroy();
        return;
    }
    let path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (path.endsWith('/'))
        path += 'index.html';
    const file = join(served, normalize(path));
    try {
        const body = readFileSync(file);
        response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': body.length });
        response.end(body);
        server.answered.push({ url: request.url, status: 200 });
    } catch {
        response.writeHead(404).end();
        server.answered.push({ url: request.url, status: 404 });
    }
});
let origin;
let context;
// A profile of its own on disk: an app is installed into a profile, never into an incognito
// context (playwright's newContext), which also is what a pupil's browser is.
const profile = mkdtempSync(join(tmpdir(), 'bewegungen-profile-'));

before(async () => {
    await new Promise(done => http.listen(0, '127.0.0.1', done));
    origin = `http://127.0.0.1:${http.address().port}/`;
    context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
        headless: true,
        viewport: { width: 1024, height: 768 },
        locale: 'de-DE',
    });
});
after(async () => {
    await context?.close();
    http.closeAllConnections?.();
    await new Promise(done => http.close(done));
    rmSync(served, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
});

/// Waits for the program's window: its controls and graphs made, the first picture drawn.
async function windowShown(page) {
    await page.waitForFunction(() => document.querySelectorAll('#form canvas').length === 3
        && document.getElementById('B_Start') !== null, null, { timeout: 20000 });
}

/// A new tab of the browser that opens `url`, with the network off when `offline`; waits for
/// the program's window. Returns { page, cdp, errors }.
async function open(url, { offline = false } = {}) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(String(error)));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
        { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.goto(url);
    await windowShown(page);
    return { page, cdp, errors };
}

/// A short lesson, played as a user: thrust up three positions by keyboard (3 m/s²),
/// "Start", "Stop" once the clock shows 0,5 s or more. What it shows then: the acceleration
/// and whether the car moved (the time it stopped at is the browser's to choose).
async function lesson(page) {
    await page.focus('#Speed');
    for (let k = 0; k < 3; ++k)
        await page.keyboard.press('ArrowUp');
    await page.click('#B_Start');
    // "t = 0,5 s"
    await page.waitForFunction(() => Number(document.getElementById('L_Zeit').textContent
        .split('=')[1].replace(/[^0-9,]/g, '').replace(',', '.')) >= 0.5, null, { timeout: 20000 });
    await page.click('#B_Stop');
    const [time, acceleration, velocity, place] = await page.evaluate(() =>
        ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort']
            .map(id => document.getElementById(id).textContent));
    return { acceleration, moved: /[1-9]/.test(velocity) && /[1-9]/.test(place), time };
}

/// The lesson as the single file shows it: what the site must show too.
function sameLesson(shown, reference) {
    assert.equal(shown.acceleration, reference.acceleration);
    assert.ok(shown.moved, `the car moves (stopped at ${shown.time})`);
}

/// What the service worker keeps, once one controls the page: the names of its caches.
async function keptCaches(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
        { timeout: 20000 });
    return page.evaluate(() => caches.keys());
}

function cacheNameIn(folder) {
    return /const CACHE = '([^']+)'/.exec(readFileSync(join(folder, 'service-worker.js'), 'utf8'))[1];
}

const single = readFileSync(singlePage, 'utf8');
let reference;

test('the site is the single file plus the manifest link and the worker registration', () => {
    assert.ok(!single.includes('rel="manifest"'), 'the single file links no manifest');
    assert.ok(!single.includes('serviceWorker'), 'the single file registers no worker');
    const index = readFileSync(join(siteDir, 'index.html'), 'utf8');
    const head = readFileSync(join(sourceDir, 'packaging/site/head.html'), 'utf8');
    const body = readFileSync(join(sourceDir, 'packaging/site/body.html'), 'utf8');
    assert.equal(index.split(head).length, 2, 'the head part once');
    assert.equal(index.split(body).length, 2, 'the body part once');
    assert.equal(index.indexOf(head) + head.length, index.indexOf('</head>'), 'at the end of the head');
    assert.equal(index.indexOf(body) + body.length, index.lastIndexOf('</body>'), 'at the end of the body');
    assert.equal(index.replace(head, '').replace(body, ''), single, 'nothing else differs');
    assert.deepEqual(readdirSync(siteDir).sort(),
        ['icons', 'index.html', 'manifest.webmanifest', 'service-worker.js']);
});

test('neither the single file nor the site carries a test hook', () => {
    assert.deepEqual(hooksIn(single), [], singlePage);
    for (const file of ['index.html', 'service-worker.js', 'manifest.webmanifest'])
        assert.deepEqual(hooksIn(readFileSync(join(siteDir, file), 'utf8')), [], file);
});

test('the manifest: German names, standalone, the window\'s colours, the program\'s icons', () => {
    const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Simulation von Bewegungen');
    assert.equal(manifest.short_name, 'Bewegungen');
    assert.equal(manifest.lang, 'de');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.version, version);
    // Each icon the program's own at that size, and a PNG of the size it claims: the sizes of
    // the menu, 192 and 512 px as browsers and launchers ask for them, and one for a launcher
    // that cuts it to its own shape.
    const iconFiles = { 48: 'icons/48.png', 64: 'icon.png', 128: 'icons/128.png',
        192: 'icons/192.png', 256: 'icons/256.png', 512: 'icons/512.png',
        'maskable 512': 'icons/maskable_512.png' };
    assert.deepEqual(manifest.icons.map(icon => `${icon.purpose} ${icon.sizes}`),
        ['any 48x48', 'any 64x64', 'any 128x128', 'any 192x192', 'any 256x256', 'any 512x512',
            'maskable 512x512']);
    for (const icon of manifest.icons) {
        const size = Number(icon.sizes.split('x')[0]);
        const bytes = readFileSync(join(siteDir, icon.src));
        const source = iconFiles[icon.purpose === 'maskable' ? `maskable ${size}` : size];
        assert.deepEqual(bytes, readFileSync(join(sourceDir, 'assets', source)), icon.src);
        const picture = decodePng(bytes);
        assert.deepEqual([picture.width, picture.height], [size, size], icon.src);
        assert.equal(icon.type, 'image/png');
        // Rounded corners, transparent, for "any"; the maskable one fills its square, and the
        // car stands within the middle circle of 80 % of its width that every shape keeps.
        const alpha = (x, y) => picture.rgba[4 * (y * size + x) + 3];
        if (icon.purpose === 'maskable') {
            assert.ok(picture.rgba.every((value, i) => i % 4 !== 3 || value === 255),
                `${icon.src} opaque`);
            const sky = [...picture.rgba.subarray(0, 3)];
            const outsideTheCircle = [];
            for (let y = 0; y < size; ++y)
                for (let x = 0; x < size; ++x) {
                    const at = 4 * (y * size + x);
                    const rowStart = 4 * y * size;
                    // Outside the circle only the tile: sky, verge and road, the same across a row.
                    if (Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size
                        && picture.rgba.compare(picture.rgba, at, at + 3, rowStart, rowStart + 3) !== 0)
                        outsideTheCircle.push([x, y]);
                }
            assert.deepEqual(outsideTheCircle.slice(0, 5), [], `${icon.src}: the car beyond the safe circle`);
            assert.notDeepEqual(sky, [...picture.rgba.subarray(4 * (size * size - 1), 4 * size * size - 1)],
                'sky above, road below');
        } else {
            assert.equal(alpha(0, 0), 0, `${icon.src}: a rounded corner`);
            assert.equal(alpha(size >> 1, size >> 1), 255, `${icon.src}: opaque inside`);
        }
    }
});

test('the tab\'s icon is inside the single file and the site\'s page: nothing to ask a server for', () => {
    const icon = readFileSync(join(sourceDir, 'assets/icons/32.png')).toString('base64');
    const index = readFileSync(join(siteDir, 'index.html'), 'utf8');
    for (const [name, page] of [['the single file', single], ['the site', index]]) {
        const links = [...page.matchAll(/<link rel="icon"[^>]*>/g)].map(match => match[0]);
        assert.deepEqual(links,
            [`<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,${icon}">`],
            name);
        assert.ok(page.indexOf(links[0]) < page.indexOf('</head>'), `${name}: in the head`);
    }
    // The icon on the home screen of an iPad: the full-bleed one, which iOS rounds itself.
    assert.match(readFileSync(join(sourceDir, 'packaging/site/head.html'), 'utf8'),
        /<link rel="apple-touch-icon" href="icons\/maskable_512\.png">/);
});

test('installable from the server, in the colours of the window', async () => {
    const { page, cdp, errors } = await open(origin);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
    const { errors: manifestErrors, url } = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${origin}manifest.webmanifest`);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
    const hex = colour => `rgb(${[1, 3, 5].map(i => parseInt(colour.slice(i, i + 2), 16)).join(', ')})`;
    const windowColour = await page.evaluate(() =>
        getComputedStyle(document.getElementById('form')).backgroundColor);
    assert.equal(hex(manifest.theme_color), windowColour);
    assert.equal(hex(manifest.background_color), windowColour);
    // The first visit leaves the page with its worker and the version's cache.
    assert.deepEqual(await keptCaches(page), [cacheNameIn(siteDir)]);
    assert.deepEqual(errors, []);
    await page.close();
});

test('after the first visit it opens and runs a lesson with the network off', async () => {
    // The same lesson in the single file from file://: what the offline site must show.
    const file = await open(pathToFileURL(singlePage).href);
    reference = await lesson(file.page);
    assert.equal(await file.page.evaluate(() => typeof window.bewegungen), 'undefined');
    await file.page.close();
    assert.ok(reference.moved, `the car moves (stopped at ${reference.time})`);
    assert.equal(reference.acceleration, 'a(t) = 3 m/s²');

    server.down = true;
    try {
        const { page, errors } = await open(origin, { offline: true });
        sameLesson(await lesson(page), reference);
        assert.deepEqual(errors, []);
        // Opened again at index.html and with a query, still offline.
        await page.goto(`${origin}index.html?from=home-screen`);
        await windowShown(page);
        sameLesson(await lesson(page), reference);
        await page.close();
    } finally {
        server.down = false;
    }
    // The page's offline mode does not hold the browser's own request for the worker (its
    // check for a new version): the server refused it, and was asked for nothing else, not
    // for a tab's icon either.
    assert.deepEqual([...server.refused].filter(url => url !== '/service-worker.js'), []);
});

test('a version published later is fetched on the next start, shown on the one after and kept offline', async () => {
    // The new version: the page with a mark, made into a site in the served folder.
    const scratch = mkdtempSync(join(tmpdir(), 'bewegungen-page-'));
    try {
        const page2 = join(scratch, 'bewegungen.html');
        writeFileSync(page2, single.replace('<body>', '<body>\n<!-- published again -->'));
        execFileSync('cmake', [`-DPAGE=${page2}`, `-DSITE=${served}`, `-DVERSION=${version}`,
            `-DASSETS=${join(sourceDir, 'assets')}`, '-P',
            join(sourceDir, 'packaging/site/make_site.cmake')]);
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
    const newCache = cacheNameIn(served);
    assert.notEqual(newCache, cacheNameIn(siteDir), 'a new version has a new cache');

    // Opened with the network: the new version is fetched meanwhile, and the open page goes
    // on undisturbed (it is not reloaded under the class).
    const { page } = await open(origin);
    assert.ok(!(await page.content()).includes('published again'),
        'the start that fetches the new version still shows the one the device kept');
    await page.evaluate(() => { window.openedBefore = true; });
    const deadline = Date.now() + 20000;
    let names;
    while (JSON.stringify(names = await page.evaluate(() => caches.keys())) !== JSON.stringify([newCache])) {
        assert.ok(Date.now() < deadline, `the new version was not fetched: caches ${names}`);
        await new Promise(done => setTimeout(done, 100));
    }
    assert.equal(await page.evaluate(() => window.openedBefore), true, 'the open page stays');
    await page.close();

    // The start after that, online and then offline, is the new version.
    const online = await open(origin);
    assert.ok((await online.page.content()).includes('published again'), 'the new version starts');
    await online.page.close();
    server.down = true;
    try {
        const offline = await open(origin, { offline: true });
        assert.ok((await offline.page.content()).includes('published again'), 'kept offline');
        sameLesson(await lesson(offline.page), reference);
        assert.deepEqual(offline.errors, []);
        await offline.page.close();
    } finally {
        server.down = false;
    }
});

test('the server was asked for nothing it does not have, and never for a favicon.ico', () => {
    assert.ok(server.answered.length > 0);
    assert.deepEqual(server.answered.filter(({ status }) => status !== 200), []);
    const asked = [...server.answered.map(({ url }) => url), ...server.refused];
    assert.deepEqual(asked.filter(url => url.includes('favicon')), []);
});
