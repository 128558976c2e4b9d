// The page that is shipped carries none of the tests' hold on it: the tests load a test build
// (bewegungen_test.html), the same program with window.bewegungen linked in besides. Here
// the shipped page and the site made from it are searched for every hook, and the shipped
// page is run as a user would, next to the test build.
//
// Environment (scripts/web_test sets it, besides what harness.mjs needs):
//   SHIPPED_PAGE   the page that is shipped, build-web/window/bewegungen.html
//   SHIPPED_SITE   the site made from it, build-web/site
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchBrowser, pagePath } from './harness.mjs';
import { hooksIn, testHooks } from './test_hooks.mjs';

const shippedPage = resolve(process.env.SHIPPED_PAGE ?? 'build-web/window/bewegungen.html');
const shippedSite = resolve(process.env.SHIPPED_SITE ?? 'build-web/site');

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

test('the test build has every hook, the shipped page and its site none', () => {
    assert.deepEqual(hooksIn(readFileSync(pagePath, 'utf8')), testHooks.map(([name]) => name),
        'the test build (a hook missing here is searched for under a name it no longer has)');
    assert.deepEqual(hooksIn(readFileSync(shippedPage, 'utf8')), [], shippedPage);
    const files = readdirSync(shippedSite, { recursive: true })
        .filter(file => /\.(html|js|webmanifest)$/.test(file));
    assert.ok(files.includes('index.html') && files.includes('service-worker.js'), `${files}`);
    for (const file of files)
        assert.deepEqual(hooksIn(readFileSync(join(shippedSite, file), 'utf8')), [], file);
});

/// Opens `path` and waits for the window's first picture: its three graphs and the
/// controls, drawn. Returns { context, page, errors }.
async function open(path) {
    const context = await chromium.browser.newContext({ viewport: { width: 1024, height: 768 },
        locale: 'de-DE' });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(String(error)));
    await page.goto(pathToFileURL(path).href);
    await page.waitForFunction(() => document.querySelectorAll('#form canvas').length === 3
        && document.getElementById('B_Start') !== null, null, { timeout: 20000 });
    // Two frames: what the start drew is on the screen.
    await page.evaluate(() => new Promise(done =>
        requestAnimationFrame(() => requestAnimationFrame(done))));
    return { context, page, errors };
}

test('the shipped page looks as the test build and runs a lesson without any hook', async () => {
    const test = await open(pagePath);
    const testPicture = await test.page.screenshot();
    await test.context.close();

    const { context, page, errors } = await open(shippedPage);
    try {
        assert.ok((await page.screenshot()).equals(testPicture),
            'the window as it opens, pixel for pixel as in the test build');
        assert.equal(await page.evaluate(() => typeof window.bewegungen), 'undefined');
        const readouts = () => page.evaluate(() => ['L_Zeit', 'L_Geschwindigkeit']
            .map(id => document.getElementById(id).textContent));
        const before = await readouts();
        // Thrust up three positions by keyboard, "Start", and the clock's own ticks.
        await page.focus('#Speed');
        for (let k = 0; k < 3; ++k)
            await page.keyboard.press('ArrowUp');
        await page.click('#B_Start');
        // The first tick shows t = 0 s and v = 0; the car has moved once v shows a digit.
        await page.waitForFunction(
            () => /[1-9]/.test(document.getElementById('L_Geschwindigkeit').textContent),
            null, { timeout: 20000 });
        await page.click('#B_Stop');
        const after = await readouts();
        assert.notEqual(after[1], before[1], `the car moves: ${before} → ${after}`);
        assert.match(after[1], /[1-9]/, `the car moves: ${after}`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
