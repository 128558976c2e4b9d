// Ctrl+C in the browser puts the run's table on the clipboard, the very text the desktop's
// Ctrl+C puts there after the same run; with no samples yet it leaves the clipboard alone.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { copyRunTable, describeTextDifference, launchBrowser, openPage, playInBrowser,
    playOnDesktop } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const clipboard = { permissions: ['clipboard-read', 'clipboard-write'] };

test('Ctrl+C copies the same table as the desktop after a run with a pause and braking', async () => {
    const script = [['slider', -6], ['click', 'B_Start'], ['ticks', 35], ['click', 'B_Stop'],
        ['ticks', 4], ['slider', 8], ['click', 'B_Start'], ['ticks', 50], ['click', 'B_Stop'],
        ['click', 'B_Stop']];
    const desktop = (await playOnDesktop([...script, ['table']])).at(-1).table;
    const { context, page } = await openPage(chromium.browser, clipboard);
    await playInBrowser(page, script, { record: false });
    // From wherever the focus is: the key belongs to the whole window.
    await page.focus('#Speed');
    const browser = await copyRunTable(page);
    await context.close();
    assert.ok(desktop.split('\n').length > 80, `the desktop's table has ${desktop.length} characters`);
    if (browser !== desktop)
        assert.fail(`the tables differ: ${describeTextDifference(desktop, browser)}`);
});

test('Ctrl+C before any run leaves the clipboard as it was', async () => {
    const { context, page } = await openPage(chromium.browser, clipboard);
    await page.evaluate(() => navigator.clipboard.writeText('vorher'));
    const text = await copyRunTable(page);
    await context.close();
    assert.equal(text, 'vorher');
});
