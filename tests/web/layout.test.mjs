// The window's layout in the browser against the desktop's: every control is there, of its
// kind, at the same place and of the same size (labels take their text's size, which
// depends on the fonts, so only their corner counts), and the same ones are shown.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { desktopLayout, launchBrowser, openPage } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const elementOfKind = {
    paintbox: 'CANVAS', label: 'SPAN', button: 'BUTTON', trackbar: 'INPUT', image: 'IMG',
};

/// Runs in the page: each control as the user sees it, relative to the form's corner.
function measure(names) {
    const form = document.getElementById('form').getBoundingClientRect();
    return names.map(name => {
        const element = document.getElementById(name);
        if (!element)
            return { name, missing: true };
        const shown = !element.hidden && getComputedStyle(element).display !== 'none';
        const box = element.getBoundingClientRect();
        return {
            name,
            tag: element.tagName,
            type: element.type ?? null,
            visible: shown,
            // A hidden control has no box: its place is what its style says.
            left: shown ? box.left - form.left : parseFloat(element.style.left),
            top: shown ? box.top - form.top : parseFloat(element.style.top),
            width: shown ? box.width : parseFloat(element.style.width),
            height: shown ? box.height : parseFloat(element.style.height),
            text: element.textContent,
            canvasSize: element.tagName === 'CANVAS' ? [element.width, element.height] : null,
        };
    });
}

test('every control at the desktop place, of its size and visibility', async () => {
    const desktop = await desktopLayout();
    const { context, page } = await openPage(chromium.browser);
    const browser = await page.evaluate(measure, desktop.map(c => c.name));
    await context.close();

    const problems = [];
    desktop.forEach((d, i) => {
        const b = browser[i];
        if (b.missing) {
            problems.push(`${d.name}: no element with this id`);
            return;
        }
        if (b.tag !== elementOfKind[d.kind] || (d.kind === 'trackbar' && b.type !== 'range'))
            problems.push(`${d.name}: a <${b.tag.toLowerCase()}> for a ${d.kind}`);
        if (b.visible !== d.visible)
            problems.push(`${d.name}: visible ${b.visible} in the browser, ${d.visible} on the desktop`);
        const sides = d.kind === 'label' ? ['left', 'top'] : ['left', 'top', 'width', 'height'];
        for (const side of sides) {
            if (b[side] !== d[side])
                problems.push(`${d.name}: ${side} ${b[side]} in the browser, ${d[side]} on the desktop`);
        }
        if ((d.kind === 'label' || d.kind === 'button') && b.text !== d.caption)
            problems.push(`${d.name}: text ${JSON.stringify(b.text)} in the browser,`
                + ` ${JSON.stringify(d.caption)} on the desktop`);
        if (d.kind === 'paintbox' && (b.canvasSize[0] !== d.width || b.canvasSize[1] !== d.height))
            problems.push(`${d.name}: canvas of ${b.canvasSize.join(' × ')} pixels,`
                + ` the desktop's graph is ${d.width} × ${d.height}`);
    });
    assert.ok(desktop.length >= 24, `the desktop exported ${desktop.length} controls`);
    if (problems.length)
        assert.fail(problems.join('\n'));
});
