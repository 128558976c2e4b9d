// Whole runs, played as a user would in the browser and through the desktop window's own
// handlers: the four readouts and the three graphs' fingerprints equal after every tick, the
// graphs' R,G,B bytes equal where the script dumps them, every pixel opaque, the run table
// equal, and where the script asks, every control's place, visibility and caption.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { differences, launchBrowser, openPage, playInBrowser, playOnDesktop } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const cases = [
    {
        name: 'accelerate, pause, resume and brake through zero',
        script: [['slider', -3], ['click', 'B_Start'], ['ticks', 60], ['dump'],
            ['click', 'B_Stop'], ['ticks', 5], ['click', 'B_Start'], ['slider', 7],
            ['ticks', 200], ['dump'], ['table']],
    },
    {
        name: 'clear, then a full run past its end at full thrust',
        script: [['slider', -3], ['click', 'B_Start'], ['ticks', 20], ['click', 'B_Stop'],
            ['click', 'B_Stop'], ['slider', 10], ['click', 'B_Start'], ['ticks', 520],
            ['dump'], ['table']],
    },
    {
        name: 'thrust changed while running and while paused, the scale grows',
        script: [['slider', 2], ['click', 'B_Start'], ['ticks', 30], ['slider', -8],
            ['ticks', 40], ['click', 'B_Stop'], ['slider', 5], ['ticks', 3],
            ['click', 'B_Start'], ['ticks', 100], ['slider', 0], ['ticks', 50], ['dump']],
    },
    {
        name: 'a run with the full stop as decimal separator',
        language: { browser: 'en-US', desktop: 'en_US.UTF-8' },
        script: [['slider', -4], ['click', 'B_Start'], ['ticks', 45], ['slider', 9],
            ['ticks', 80], ['dump'], ['table']],
    },
    {
        // The scenery wraps at the window's outer width on both sides, in a page as wide as
        // the window or wider (page_shape.test.mjs plays whole runs on other screens).
        name: 'the scenery and the car picture follow the motion',
        viewport: { width: 808, height: 600 },
        script: [['slider', -10], ['click', 'B_Start'], ['controls'], ['ticks', 30], ['controls'],
            ['ticks', 100], ['controls'], ['slider', 10], ['ticks', 60], ['controls'],
            ['click', 'B_Stop'], ['controls'], ['click', 'B_Start'], ['ticks', 1], ['controls'],
            ['ticks', 200], ['controls'], ['click', 'B_Stop'], ['click', 'B_Stop'], ['controls'],
            ['click', 'B_Start'], ['controls'], ['ticks', 2], ['controls']],
    },
];

for (const c of cases) {
    test(c.name, async () => {
        // The desktop plays while the browser does.
        const desktopLines = playOnDesktop(c.script, c.language?.desktop);
        desktopLines.catch(() => {}); // reported where it is awaited
        const { context, page, errors } = await openPage(chromium.browser, {
            locale: c.language?.browser,
            viewport: c.viewport,
            permissions: ['clipboard-read', 'clipboard-write'],
        });
        const browser = await playInBrowser(page, c.script);
        await context.close();
        const desktop = await desktopLines;
        const ticks = desktop.filter(line => 'readouts' in line).length;
        assert.ok(ticks > 0, 'the desktop played no tick');
        const found = differences(desktop, browser);
        if (errors.length)
            found.push(`page errors: ${errors.join('; ')}`);
        if (found.length)
            assert.fail(`${found.length} differences over ${ticks} ticks:\n${found.join('\n')}`);
    });
}
