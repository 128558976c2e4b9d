// The page asks nothing of any server and keeps nothing: through a whole lesson (run, pause,
// the run table, the list of keys, the graphs copied, the zoom) it requests no URL but its own
// file (and data: or blob: URLs), sets no cookie and touches no storage.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, pageUrl, playInBrowser } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

/// Runs in the page before its own scripts: notes every use of cookies and storage.
function watchStorage() {
    window.storageUses = [];
    const watch = (target, name) => {
        const original = Object.getOwnPropertyDescriptor(target, name);
        if (!original)
            return;
        Object.defineProperty(target, name, {
            configurable: true,
            get() {
                window.storageUses.push(`${name} read`);
                return original.get.call(this);
            },
            set(value) {
                window.storageUses.push(`${name} written`);
                original.set?.call(this, value);
            },
        });
    };
    watch(Document.prototype, 'cookie');
    for (const name of ['localStorage', 'sessionStorage', 'indexedDB', 'caches'])
        watch(window, name);
    if (navigator.serviceWorker)
        watch(Navigator.prototype, 'serviceWorker');
}

test('no request, no cookie, no storage through a lesson', async () => {
    const { context, page, requests } = await openPage(chromium.browser, {
        initScript: watchStorage,
        permissions: ['clipboard-read', 'clipboard-write'],
    });
    await playInBrowser(page, [['slider', -4], ['click', 'B_Start'], ['ticks', 30],
        ['click', 'B_Stop'], ['table'], ['click', 'B_Start'], ['slider', 3], ['ticks', 20]], { record: false });
    for (const key of ['F1', 'Escape', 'Control+Shift+KeyC', 'Control+Equal', 'Control+Minus', 'Control+Digit0'])
        await page.keyboard.press(key);
    // Wall time too: whatever the page does on its own timers.
    await page.evaluate(() => window.bewegungen.manualTime(false));
    await page.waitForTimeout(500);
    const uses = await page.evaluate(() => window.storageUses);
    const cookies = await context.cookies();
    await context.close();

    const foreign = requests.filter(url => url !== pageUrl && !/^(data|blob):/.test(url));
    const problems = [];
    if (!requests.includes(pageUrl))
        problems.push(`the page itself was never requested (recorded: ${requests.join(', ')})`);
    if (foreign.length)
        problems.push(`requests: ${foreign.join(', ')}`);
    if (cookies.length)
        problems.push(`cookies: ${cookies.map(c => c.name).join(', ')}`);
    if (uses.length)
        problems.push(`storage used: ${[...new Set(uses)].join(', ')}`);
    if (problems.length)
        assert.fail(problems.join('\n'));
});
