// A finger and a tablet, in Chromium (its DevTools protocol sends touches:
// Input.dispatchTouchEvent; the other engines' drivers send none): a tap presses a button,
// a finger drags the slider's thumb one position after the other and a tap on its track
// brings it there, a second finger or a pinch never moves it, a tap in a graph after "Stop"
// pins the cursor and a drag moves it, a tap beside the graphs lets it go; pinching stays the
// browser's. On a 1024 × 768 and a
// 768 × 1024 tablet and a 1366 × 768 Chromebook the page opens fitted to the width, every
// control can be reached, the graphs' pixels unsmoothed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, playInBrowser } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

/// A tablet's page: touch, a mobile viewport (the page's viewport meta counts).
async function openTablet(viewport = { width: 1024, height: 768 }, isMobile = true) {
    const opened = await openPage(chromium.browser, { viewport, hasTouch: true, isMobile, deviceScaleFactor: 2 });
    const cdp = await opened.context.newCDPSession(opened.page);
    /// One finger: down at (x, y), through `path`, up; in the page's CSS pixels.
    const finger = async (x, y, path = []) => {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        for (const [px, py] of path)
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: px, y: py }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    return { ...opened, finger };
}

const boxOf = (page, id) => page.evaluate(name => {
    const r = document.getElementById(name).getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
}, id);

/// What a screen reader hears of the slider: every value it takes, in order.
function watchSlider() {
    window.sliderValues = [];
    const slider = document.getElementById('Speed');
    new MutationObserver(() => window.sliderValues.push(-Number(slider.getAttribute('aria-valuenow'))))
        .observe(slider, { attributes: true, attributeFilter: ['aria-valuenow'] });
}

test('a tap presses a button at once; the controls leave pinching to the browser', async () => {
    const { context, page, finger } = await openTablet();
    const problems = [];
    const start = await boxOf(page, 'B_Start');
    await page.evaluate(() => {
        window.clicked = [];
        document.addEventListener('click', event => window.clicked.push(event.target.id), true);
    });
    await finger(start.x + start.width / 2, start.y + start.height / 2);
    // The click comes with the finger's lifting, before the page turns to anything else.
    const clicked = await page.evaluate(() => window.clicked);
    if (JSON.stringify(clicked) !== '["B_Start"]')
        problems.push(`the tap on "Start" clicked ${JSON.stringify(clicked)}`);
    if (await page.evaluate(() => document.getElementById('B_Stop').hidden))
        problems.push('the tap on "Start" started no run ("Stop" stays hidden)');
    const styles = await page.evaluate(() => ['B_Start', 'B_Stop', 'B_Exit', 'Speed', 'Bild1', 'Bild2', 'Bild3']
        .map(id => [id, getComputedStyle(document.getElementById(id)).touchAction]));
    for (const [id, action] of styles) {
        const expected = id.startsWith('B_') ? 'manipulation' : 'pinch-zoom';
        if (action !== expected)
            problems.push(`${id}: touch-action ${action}, expected ${expected}`);
    }
    const meta = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
    if (/user-scalable\s*=\s*(no|0)|maximum-scale/.test(meta))
        problems.push(`the viewport forbids zooming: ${meta}`);
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});

test('a finger drags the thumb one position after the other; a tap on the track goes there', async () => {
    const { context, page, finger } = await openTablet();
    await page.evaluate(watchSlider);
    const slider = await boxOf(page, 'Speed');
    const x = slider.x + slider.width / 2;
    // From the thumb at 0 (90 px from the top), up in steps of 3 px to 49 px: five positions.
    const path = [];
    for (let y = 87; y >= 49; y -= 3)
        path.push([x, slider.y + y]);
    path.push([x, slider.y + 49]);
    await finger(x, slider.y + 90, path);
    const dragged = await page.evaluate(() => window.sliderValues);
    const readout = await page.evaluate(() => document.getElementById('L_Beschleunigung').textContent);
    await page.evaluate(() => { window.sliderValues = []; });
    // A tap two steps above the bottom.
    await finger(x, slider.y + 172 - 16.4);
    const tapped = await page.evaluate(() => window.sliderValues);
    await context.close();
    assert.deepEqual(dragged, [-1, -2, -3, -4, -5], 'the positions the drag passed');
    assert.equal(readout, 'a(t) = 5 m/s²');
    assert.deepEqual(tapped, [8], 'the position of a tap on the track');
});

test('a second finger or a pinch never moves the slider', async () => {
    const { context, page } = await openTablet();
    const cdp = await context.newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const slider = await boxOf(page, 'Speed');
    const x = slider.x + slider.width / 2;
    const position = () => page.evaluate(() => -Number(document.getElementById('Speed').getAttribute('aria-valuenow')));
    const problems = [];
    // A pinch that starts on the thumb (at 0, 90 px from the top): one finger down and 30 px
    // down, the second one beside it, both spreading, both up.
    await touch('touchStart', [{ x, y: slider.y + 90, id: 1 }]);
    await touch('touchMove', [{ x, y: slider.y + 120, id: 1 }]);
    await touch('touchStart', [{ x, y: slider.y + 120, id: 1 }, { x: x + 30, y: slider.y + 60, id: 2 }]);
    await touch('touchMove', [{ x, y: slider.y + 160, id: 1 }, { x: x + 30, y: slider.y + 20, id: 2 }]);
    await touch('touchEnd', []);
    if (await position() !== 0)
        problems.push(`a pinch from the thumb left it at ${await position()}`);
    // Two fingers put down together, the first on the track near the top.
    await touch('touchStart', [{ x, y: slider.y + 20, id: 3 }, { x, y: slider.y + 150, id: 4 }]);
    await touch('touchEnd', []);
    if (await position() !== 0)
        problems.push(`two fingers at once left it at ${await position()}`);
    const readout = await page.evaluate(() => document.getElementById('L_Beschleunigung').textContent);
    if (readout !== 'a(t) = 0 m/s²')
        problems.push(`the readout after both: ${readout}`);
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});

test('after "Stop" a tap in a graph pins the cursor, a drag moves it, a tap beside lets it go', async () => {
    const { context, page, finger } = await openTablet();
    const cursor = () => page.evaluate(() => {
        const box = document.querySelector('[aria-label="Werte am Cursor"]');
        return box.hidden ? null : box.textContent;
    });
    // Column 60 of the time axis is tick 60, t = 5,9 s (tick 1 is t = 0).
    const graph = await boxOf(page, 'Bild2');
    const y = graph.y + graph.height / 2;
    await playInBrowser(page, [['slider', -4], ['click', 'B_Start'], ['ticks', 120]], { record: false });
    const problems = [];
    await finger(graph.x + 60.5, y);
    if (await cursor())
        problems.push('a tap during the run shows the cursor');
    await playInBrowser(page, [['click', 'B_Stop']], { record: false });
    await finger(graph.x + 60.5, y);
    const pinned = await cursor();
    const focus = await page.evaluate(() => document.activeElement?.id);
    if (!pinned || !pinned.startsWith('t = 5,9 s'))
        problems.push(`a tap at column 60 after "Stop": the cursor shows ${JSON.stringify(pinned)}`);
    await finger(graph.x + 60.5, y, [[graph.x + 75.5, y], [graph.x + 90.5, y]]);
    const moved = await cursor();
    if (!moved || !moved.startsWith('t = 8,9 s'))
        problems.push(`dragged to column 90: the cursor shows ${JSON.stringify(moved)}`);
    if (focus !== 'Bild2')
        problems.push(`the pinned graph does not have the keyboard (${focus})`);
    // The mouse, as on the desktop, pins the same column to the same values.
    await finger(200, 700);
    await page.mouse.click(graph.x + 60.5, y);
    const byMouse = await cursor();
    if (byMouse !== pinned)
        problems.push(`a click at column 60 shows ${JSON.stringify(byMouse)}, the tap ${JSON.stringify(pinned)}`);
    // Beside the graphs: the empty page below the window.
    await finger(200, 700);
    const after = await cursor();
    if (after)
        problems.push(`a tap beside the graphs leaves the cursor: ${JSON.stringify(after)}`);
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});

const screens = [
    { name: 'a 1024 × 768 tablet', viewport: { width: 1024, height: 768 }, mobile: true, scale: 1 },
    { name: 'a 768 × 1024 tablet upright', viewport: { width: 768, height: 1024 }, mobile: true, scale: 768 / 808 },
    { name: 'a 1366 × 768 Chromebook', viewport: { width: 1366, height: 768 }, mobile: false, scale: 1 },
];

for (const screen of screens) {
    test(`${screen.name}: fitted to the width, every control reachable, graphs unsmoothed`, async () => {
        const { context, page } = await openTablet(screen.viewport, screen.mobile);
        const found = await page.evaluate(() => ({
            scale: window.visualViewport.scale,
            layoutWidth: document.documentElement.clientWidth,
        }));
        const problems = [];
        if (Math.abs(found.scale - screen.scale) > 0.01)
            problems.push(`opens at scale ${found.scale}, expected ${screen.scale.toFixed(3)}`);
        // Each control scrolled to lies on the screen, and a finger there would touch it.
        const ids = ['Bild1', 'Bild2', 'Bild3', 'L_Zeit', 'L_Ort', 'Speed', 'B_Start', 'B_Exit', 'Label1', 'Label3'];
        for (const id of ids) {
            const hit = await page.evaluate(name => {
                const element = document.getElementById(name);
                element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                const r = element.getBoundingClientRect();
                const under = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                return under === element || element.contains(under) ? '' : `${under?.id || under?.tagName}`;
            }, id);
            if (hit)
                problems.push(`${id}: scrolled to, its middle shows ${hit}`);
        }
        const rendering = await page.evaluate(() => ['Bild1', 'Bild2', 'Bild3']
            .map(id => getComputedStyle(document.getElementById(id)).imageRendering));
        if (rendering.some(r => r !== 'pixelated'))
            problems.push(`the graphs' image-rendering: ${rendering.join(', ')}`);
        await context.close();
        if (problems.length)
            assert.fail(`${problems.join('\n')}\n(layout width ${found.layoutWidth})`);
    });
}
