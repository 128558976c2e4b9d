// A hidden page (another tab in front, the browser minimised) holds a running motion: no
// tick while nobody can see it, and the run goes on where it stood once the page is seen
// again. Browsers slow a hidden page's timers to a second or more; without the hold the
// motion would stutter on unseen.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

/// Tells the page it is hidden or shown, as the browser does when its tab changes.
function setHidden(page, hidden) {
    return page.evaluate(value => {
        Object.defineProperty(document, 'hidden', { value, configurable: true });
        Object.defineProperty(document, 'visibilityState',
            { value: value ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

const ticks = page => page.evaluate(() => window.bewegungen.times.length);
const time = page => page.$eval('#L_Zeit', element => element.textContent);

test('a hidden page holds the run, and it goes on when shown again', async () => {
    const { context, page, errors } = await openPage(chromium.browser);
    try {
        await page.evaluate(() => {
            window.bewegungen.manualTime(false);
            window.bewegungen.recordTimes(true);
        });
        await page.click('#B_Start');
        await page.waitForFunction(() => window.bewegungen.times.length >= 5, null,
            { timeout: 10000 });

        await setHidden(page, true);
        const atHide = await ticks(page);
        const shownAtHide = await time(page);
        await page.waitForTimeout(1500);
        assert.equal(await ticks(page), atHide, 'no tick while the page is hidden');
        assert.equal(await time(page), shownAtHide, 'the readout stands still');
        assert.equal(await page.$eval('#B_Stop', e => e.textContent), 'Stop',
            'the run is still running, not paused');

        await setHidden(page, false);
        await page.waitForFunction(n => window.bewegungen.times.length >= n + 3, atHide,
            { timeout: 10000 });
        // The motion went on from where it stood: one tick of 0.1 s per signal, nothing
        // made up for the hidden time (the first tick after Start has dt = 0).
        // Both read in one turn of the page, so no tick lands between them on a busy machine.
        const [count, shown] = await page.evaluate(() => [window.bewegungen.times.length,
            document.getElementById('L_Zeit').textContent]);
        const expected = `t = ${((count - 1) / 10).toFixed(1).replace(/\.0$/, '').replace('.', ',')} s`;
        assert.equal(shown, expected, `after ${count} ticks`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
