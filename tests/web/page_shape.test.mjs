// The page keeps its shape: whatever the program moves, the document stays the size it had
// at the first frame and the browser's scale stays where it was; the window scrolls its
// client area itself, showing the same scroll bars as the desktop window at every tick.
//
// Two whole runs (a = −7 m/s², the car reversing and the trees leaving on the right, and
// a = +7 m/s², the trees wrapping in at the right edge) to t = 50 s, on tablets, a phone and a
// Chromebook in Chromium (touch, the pixel density, a mobile viewport where the device has
// one), and at 1280 × 800 in Firefox and WebKit, whose drivers emulate neither touch nor a
// pixel density (engines.mjs). After every tick: the document's size, the window's scroll
// bars, where the scenery stands and the readouts, against the desktop window's at the same
// tick (run_export); every tenth tick, after two frames, the browser's scale; the graphs'
// bytes four times a run. The element that scrolls the window is found as a user would meet
// it: the nearest around the client area (#form) that scrolls, else the page itself.
//
// The desktop's window has a frame (2 px a side on Qt's offscreen screen), the page's none:
// its inside is 808 px wide, the desktop's 804. Where the components reach past the one and
// not the other, only the desktop shows its horizontal bar; at every other tick the bars are
// the same.
//
// Then less room than the window (a small browser window, a phone held across: the window
// cut to the viewport, scrolling), and Tab going round the controls alone while it scrolls.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { engines, launchEngine } from './engines.mjs';
import { compareRgb, playInBrowser, playOnDesktop } from './harness.mjs';

const screens = [
    { name: 'Chromium, a 768 × 1024 tablet upright (DPR 2, touch)', engine: 'chromium',
        viewport: { width: 768, height: 1024 },
        device: { deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
    { name: 'Chromium, a 1024 × 768 tablet (DPR 2, touch)', engine: 'chromium',
        viewport: { width: 1024, height: 768 },
        device: { deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
    { name: 'Chromium, a 1366 × 768 Chromebook (touch)', engine: 'chromium',
        viewport: { width: 1366, height: 768 }, device: { hasTouch: true } },
    { name: 'Chromium, a 390 × 844 phone (DPR 3, touch)', engine: 'chromium',
        viewport: { width: 390, height: 844 },
        device: { deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
    { name: 'Firefox at 1280 × 800', engine: 'firefox', viewport: { width: 1280, height: 800 } },
    { name: 'WebKit at 1280 × 800', engine: 'webkit', viewport: { width: 1280, height: 800 } },
];

const motions = [
    { name: 'a = −7 m/s²', position: 7 },
    { name: 'a = +7 m/s²', position: -7 },
];

const lastTick = 501; // t = 50 s
const outerWidth = 808; // the window's, frame included
const chunk = 50; // ticks per call into the page
const frameEvery = 10;
const dumpAt = [125, 250, 375, lastTick];

/// Runs in the page: the document's size and the browser's scale after two frames.
async function firstFrame() {
    await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
    const root = document.documentElement;
    return { size: [root.scrollWidth, root.scrollHeight], client: [root.clientWidth, root.clientHeight],
        scale: window.visualViewport.scale };
}

/// Runs in the page: `count` ticks from `first` on, and after each what the test compares;
/// every `frameEvery`th tick two frames are drawn first and the scale is read.
async function watchedTicks({ first, count, frameEvery }) {
    const form = document.getElementById('form');
    let box = document.scrollingElement;
    for (let e = form; e && e !== document.body && e !== document.documentElement; e = e.parentElement) {
        const style = getComputedStyle(e);
        if (/auto|scroll/.test(style.overflowX + style.overflowY)) {
            box = e;
            break;
        }
    }
    const scenery = ['Baum1', 'Baake1', 'Baum2', 'Baum3', 'Baum4', 'Baum5'].map(id => document.getElementById(id));
    const readouts = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'].map(id => document.getElementById(id));
    const root = document.documentElement;
    const lines = [];
    for (let tick = first; tick < first + count; ++tick) {
        window.bewegungen.tick();
        const line = { tick };
        if (tick % frameEvery === 0) {
            await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
            line.scale = window.visualViewport.scale;
        }
        line.readouts = readouts.map(e => e.textContent);
        line.scenery = scenery.map(e => parseFloat(e.style.left));
        line.size = [root.scrollWidth, root.scrollHeight];
        line.client = [root.clientWidth, root.clientHeight];
        line.bars = [box.scrollWidth > box.clientWidth, box.scrollHeight > box.clientHeight];
        // How far the visible components reach across the client area, the window's inside
        // and the box's range.
        const origin = form.getBoundingClientRect();
        line.reach = Math.max(...[...form.children].filter(e => !e.hidden && e.getClientRects().length)
            .map(e => e.getBoundingClientRect().right - origin.left));
        line.inside = [box.clientWidth, box.clientHeight];
        line.range = box.scrollWidth;
        if (line.bars[0] && !window.shapeScrolled) {
            // Once: the box scrolls to its end and back.
            window.shapeScrolled = true;
            box.scrollLeft = box.scrollWidth;
            line.scrolledTo = box.scrollLeft;
            box.scrollLeft = 0;
        }
        lines.push(line);
    }
    return lines;
}

const browsers = new Map();
before(async () => {
    for (const name of ['chromium', 'firefox', 'webkit'])
        if (engines.includes(name))
            browsers.set(name, await launchEngine(name));
});
after(async () => {
    for (const browser of browsers.values())
        await browser.close();
});

/// The desktop's run: after every tick its readouts, scenery and scroll bars; the graphs at `dumpAt`.
function desktopScript(position) {
    const script = [['slider', position], ['click', 'B_Start']];
    for (let tick = 1; tick <= lastTick; ++tick) {
        script.push(['ticks', 1], ['scenery']);
        if (dumpAt.includes(tick))
            script.push(['dump']);
    }
    return script;
}

const desktopRuns = new Map();
function desktopRun(position) {
    if (!desktopRuns.has(position)) {
        const lines = playOnDesktop(desktopScript(position));
        lines.catch(() => {}); // reported where it is awaited
        desktopRuns.set(position, lines);
    }
    return desktopRuns.get(position);
}

for (const screen of screens) {
    for (const motion of motions) {
        const skip = engines.includes(screen.engine) ? false : `WEB_ENGINES leaves out ${screen.engine}`;
        test(`${screen.name}, ${motion.name}: the page keeps its size and scale, the window scrolls as the desktop's`, { skip }, async t => {
            const desktopLines = desktopRun(motion.position);
            const page = await browsers.get(screen.engine).newPage({ viewport: screen.viewport, device: screen.device });
            const opened = await page.evaluate(firstFrame);
            await playInBrowser(page, [['slider', motion.position], ['click', 'B_Start']], { record: false });
            await page.evaluate(() => { window.shapeScrolled = false; });
            const lines = [];
            const dumps = new Map();
            for (let first = 1; first <= lastTick;) {
                const next = dumpAt.find(tick => tick >= first);
                const count = Math.min(chunk, next - first + 1);
                lines.push(...await page.evaluate(watchedTicks, { first, count, frameEvery }));
                first += count;
                if (first - 1 === next)
                    dumps.set(next, (await playInBrowser(page, [['dump']]))[0].dump);
            }
            await page.close();
            const desktop = await desktopLines;

            // Each kind of problem once, with the number of ticks and the first of them.
            const kinds = new Map();
            const note = (kind, tick, detail) => {
                if (!kinds.has(kind))
                    kinds.set(kind, { count: 0, first: `tick ${tick}: ${detail}` });
                ++kinds.get(kind).count;
            };
            const sceneryOf = new Map(desktop.filter(l => 'scenery' in l).map(l => [l.tick, l]));
            const readoutsOf = new Map(desktop.filter(l => 'readouts' in l).map(l => [l.tick, l.readouts]));
            const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
            let desktopBars = 0;
            let frameTicks = 0;
            let scrolled = null;
            assert.equal(lines.length, lastTick, 'ticks played in the page');
            for (const line of lines) {
                const d = sceneryOf.get(line.tick);
                assert.ok(d && readoutsOf.has(line.tick), `the desktop has no tick ${line.tick}`);
                desktopBars += d.scrollBars[0] || d.scrollBars[1] ? 1 : 0;
                if (!same(line.size, opened.size))
                    note('document size', line.tick, `${line.size.join(' × ')}, at the first frame ${opened.size.join(' × ')}`);
                // A viewport of a fractional size (808 × 1077.3 on the upright tablet) rounds
                // the document's size up and its own down.
                if (line.size[0] > line.client[0] + 1 || line.size[1] > line.client[1] + 1)
                    note('document larger than the window', line.tick, `${line.size.join(' × ')} in ${line.client.join(' × ')}`);
                if ('scale' in line && Math.abs(line.scale - opened.scale) > 1e-6)
                    note('scale', line.tick, `${line.scale}, at the first frame ${opened.scale}`);
                const frameOnly = !line.bars[0] && d.scrollBars[0] && line.bars[1] === d.scrollBars[1]
                    && line.reach > d.inside[0] && line.reach <= line.inside[0] && line.inside[0] <= outerWidth;
                frameTicks += frameOnly ? 1 : 0;
                if (!same(line.bars, d.scrollBars) && !frameOnly)
                    note('scroll bars', line.tick, `[horizontal, vertical] ${JSON.stringify(line.bars)}, on the desktop`
                        + ` ${JSON.stringify(d.scrollBars)} (the components reach ${line.reach} px across an inside of`
                        + ` ${line.inside[0]} px, the desktop's ${d.inside[0]} px)`);
                if (line.bars[0] && line.range < line.reach)
                    note('scroll range', line.tick, `${line.range} px, the scenery reaches ${line.reach} px`);
                if (!same(line.scenery, d.scenery))
                    note('scenery', line.tick, `${JSON.stringify(line.scenery)}, on the desktop ${JSON.stringify(d.scenery)}`);
                if (!same(line.readouts, readoutsOf.get(line.tick)))
                    note('readouts', line.tick, `${JSON.stringify(line.readouts)}, on the desktop ${JSON.stringify(readoutsOf.get(line.tick))}`);
                if ('scrolledTo' in line)
                    scrolled = line;
            }
            for (const tick of dumpAt) {
                const d = desktop.find(l => 'dump' in l && l.tick === tick);
                ['Bild1', 'Bild2', 'Bild3'].forEach((name, j) => {
                    const difference = compareRgb(name, d.dump[j], dumps.get(tick)[j].rgb, 500);
                    if (difference)
                        note(`${name} bytes`, tick, difference);
                });
            }
            assert.ok(desktopBars > 0, 'the desktop window showed no scroll bar in the whole run');
            t.diagnostic(`the desktop showed a bar at ${desktopBars} ticks, at ${frameTicks} of them for its frame alone`);
            if (!scrolled)
                note('no horizontal bar', lastTick, 'the window never showed one');
            else if (!(scrolled.scrolledTo > 0))
                note('does not scroll', scrolled.tick, `the horizontal bar shows, but the box stays at ${scrolled.scrolledTo}`);
            if (kinds.size)
                assert.fail([...kinds].map(([kind, { count, first }]) => `${kind}: at ${count} ticks, first at ${first}`).join('\n'));
        });
    }
}

// Less room than the window: a small browser window (or a page zoomed in, which leaves the
// same number of CSS pixels) and a phone held across. The window is cut to the viewport and
// scrolls; its horizontal bar shows exactly while the components reach beyond its inside:
// all the time where the buttons already do, else coming and going with the trees.
const smallScreens = [
    { name: 'a 700 × 500 browser window', viewport: { width: 700, height: 500 }, device: {},
        horizontal: 'always' },
    { name: 'a 844 × 390 phone held across (DPR 3, touch)', viewport: { width: 844, height: 390 },
        device: { deviceScaleFactor: 3, hasTouch: true, isMobile: true }, horizontal: 'with the trees' },
];

for (const screen of smallScreens) {
    const skip = engines.includes('chromium') ? false : 'WEB_ENGINES leaves out chromium';
    test(`Chromium, ${screen.name}: the window is cut to the viewport and scrolls, the page keeps its size`, { skip }, async () => {
        const page = await browsers.get('chromium').newPage({ viewport: screen.viewport, device: screen.device });
        const opened = await page.evaluate(firstFrame);
        await playInBrowser(page, [['slider', 7], ['click', 'B_Start']], { record: false });
        await page.evaluate(() => { window.shapeScrolled = false; });
        const lines = await page.evaluate(watchedTicks, { first: 1, count: 200, frameEvery });
        // To the far corner and back: the bottom of the window (its lowest graph) is in reach.
        const scrolled = await page.evaluate(() => {
            const box = document.getElementById('form').parentElement;
            box.scrollTop = box.scrollHeight;
            const to = box.scrollTop + box.clientHeight;
            box.scrollTop = 0;
            return { to, graphBottom: document.getElementById('Bild3').offsetTop + 150 };
        });
        await page.close();
        const problems = [];
        const once = (what, tick, detail) => {
            if (!problems.some(p => p.startsWith(what)))
                problems.push(`${what}, first at tick ${tick}: ${detail}`);
        };
        for (const line of lines) {
            if (JSON.stringify(line.size) !== JSON.stringify(opened.size))
                once('document size', line.tick, `${line.size.join(' × ')}, at the first frame ${opened.size.join(' × ')}`);
            if ('scale' in line && Math.abs(line.scale - opened.scale) > 1e-6)
                once('scale', line.tick, `${line.scale}, at the first frame ${opened.scale}`);
            if (line.inside[1] >= 542 || !line.bars[1])
                once('vertical bar', line.tick, `${line.bars[1] ? 'shown' : 'not shown'} with an inside of ${line.inside.join(' × ')}`);
            if (line.bars[0] !== line.reach > line.inside[0])
                once('horizontal bar', line.tick, `${line.bars[0] ? 'shown' : 'not shown'}, the components reach ${line.reach} px across ${line.inside[0]}`);
        }
        const shown = lines.filter(line => line.bars[0]).length;
        if (screen.horizontal === 'always' ? shown !== lines.length : shown === 0 || shown === lines.length)
            problems.push(`the horizontal bar shows at ${shown} of ${lines.length} ticks, expected ${screen.horizontal}`);
        if (scrolled.to < scrolled.graphBottom)
            problems.push(`scrolled to the end, the window shows down to ${scrolled.to} px, the lowest graph ends at ${scrolled.graphBottom}`);
        if (problems.length)
            assert.fail(problems.join('\n'));
    });
}

// While the window scrolls, Tab still goes round the controls alone (Firefox makes a
// scrolling box a stop of its own unless told otherwise), as on the desktop.
for (const engine of ['chromium', 'firefox', 'webkit']) {
    const skip = engines.includes(engine) ? false : `WEB_ENGINES leaves out ${engine}`;
    test(`${engine}: Tab does not stop on the window while it scrolls`, { skip }, async () => {
        const page = await browsers.get(engine).newPage({ viewport: { width: 1280, height: 800 } });
        // At a = −7 m/s² a tree has left the window on the right after 26 ticks.
        await playInBrowser(page, [['slider', 7], ['click', 'B_Start'], ['ticks', 26]], { record: false });
        const scrolls = await page.evaluate(() => {
            const box = document.getElementById('form').parentElement;
            return box.scrollWidth > box.clientWidth;
        });
        const visited = [];
        for (let i = 0; i < 8; ++i) {
            await page.keyboard.press('Tab');
            visited.push(await page.evaluate(() => {
                const focused = document.activeElement;
                return !focused || focused === document.body ? 'the page' : focused.id || focused.tagName;
            }));
        }
        await page.close();
        assert.ok(scrolls, 'after 26 ticks at a = −7 m/s² the window does not scroll');
        const strays = visited.filter(id => !['B_Start', 'Speed', 'B_Stop', 'B_Exit', 'the page'].includes(id));
        assert.deepEqual(strays, [], `Tab visited ${visited.join(', ')}`);
    });
}
