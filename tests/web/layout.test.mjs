// The window's layout in the browser against the desktop's: every control is there, of its
// kind, at the same place and of the same size (labels take their text's size, which
// depends on the fonts, so only their corner counts), and the same ones are shown.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { controlDifferences, desktopLayout, launchBrowser, measureControls, openPage } from
    './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const elementOfKind = {
    paintbox: 'CANVAS', label: 'SPAN', button: 'BUTTON', trackbar: 'DIV', image: 'IMG',
};

test('every control at the desktop place, of its size and visibility', async () => {
    const desktop = await desktopLayout();
    const { context, page } = await openPage(chromium.browser);
    const browser = await page.evaluate(measureControls, desktop.map(c => c.name));
    await context.close();

    const problems = controlDifferences(desktop, browser);
    desktop.forEach((d, i) => {
        const b = browser[i];
        if (b.missing)
            return;
        if (b.tag !== elementOfKind[d.kind] || (d.kind === 'trackbar' && b.role !== 'slider'))
            problems.push(`${d.name}: a <${b.tag.toLowerCase()}> for a ${d.kind}`);
        if (d.kind === 'paintbox' && (b.canvasSize[0] !== d.width || b.canvasSize[1] !== d.height))
            problems.push(`${d.name}: canvas of ${b.canvasSize.join(' × ')} pixels,`
                + ` the desktop's graph is ${d.width} × ${d.height}`);
    });
    assert.ok(desktop.length >= 24, `the desktop exported ${desktop.length} controls`);
    if (problems.length)
        assert.fail(problems.join('\n'));
});
