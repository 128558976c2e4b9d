// The same window in every engine (Chromium, Firefox, WebKit; WEB_ENGINES picks them): the
// layout against the desktop's, the thrust slider upright by its drawn pixels (+10 at the top,
// the thumb going up for more thrust, by keys and by the mouse), a whole run's readouts and
// graph bytes against the desktop's, the keyboard lesson, F1 and Ctrl+C, and Exit.
//
// What a driver cannot do is said where it matters:
// - The clipboard is read back only in Chromium (run_table.test.mjs); here, in every engine,
//   the text the page hands to navigator.clipboard.writeText is recorded and compared with
//   the desktop's table, which is what the page controls.
// - Touch: only Chromium's driver sends touches (touch.test.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { engines, launchEngine } from './engines.mjs';
import { controlDifferences, describeTextDifference, desktopLayout, differences,
    measureControls, playInBrowser, playOnDesktop } from './harness.mjs';

const readoutIds = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'];

const elementOfKind = {
    paintbox: 'CANVAS', label: 'SPAN', button: 'BUTTON', trackbar: 'DIV', image: 'IMG',
};

/// The slider's box on the page, in whole pixels.
function sliderBox(page) {
    return page.evaluate(() => {
        const r = document.getElementById('Speed').getBoundingClientRect();
        return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width),
            height: Math.round(r.height) };
    });
}

/// What the slider shows, read from its pixels: the thumb's centre (the rows where the
/// thumb's blue is at least 12 pixels wide), and the rows of the filled track above and
/// below the thumb (blue at least 4 pixels wide).
async function drawnSlider(page) {
    const box = await sliderBox(page);
    const shot = await page.pixels(box);
    const blueAt = (x, y) => {
        const i = (y * shot.width + x) * 4;
        return shot.rgba[i] < 90 && shot.rgba[i + 1] > 80 && shot.rgba[i + 1] < 150 && shot.rgba[i + 2] > 190;
    };
    const thumbRows = [];
    const fillRows = [];
    let left = Infinity, right = -Infinity;
    for (let y = 0; y < shot.height; ++y) {
        const blue = [];
        for (let x = 0; x < shot.width; ++x) {
            if (blueAt(x, y))
                blue.push(x);
        }
        if (blue.length >= 12) {
            thumbRows.push(y);
            left = Math.min(left, blue[0]);
            right = Math.max(right, blue.at(-1));
        } else if (blue.length >= 4) {
            fillRows.push(y);
        }
    }
    if (thumbRows.length === 0)
        return { box, thumb: null };
    const top = thumbRows[0];
    const bottom = thumbRows.at(-1);
    // The thumb's round ends are narrower than 12 pixels: 4 rows on each side are its own.
    return {
        box,
        thumb: (top + bottom) / 2,
        thumbHeight: bottom - top + 1,
        thumbX: (left + right) / 2,
        fillAbove: fillRows.filter(y => y < top - 4).length,
        fillBelow: fillRows.filter(y => y > bottom + 4).length,
    };
}

const position = page => page.evaluate(() =>
    -Number(document.getElementById('Speed').getAttribute('aria-valuenow')));

/// Records what the page hands to the clipboard (window.copiedTexts).
function recordClipboard() {
    window.copiedTexts = [];
    const record = text => {
        window.copiedTexts.push(String(text));
        return Promise.resolve();
    };
    try {
        navigator.clipboard.writeText = record;
    } catch (error) {
        // set below
    }
    if (!navigator.clipboard || navigator.clipboard.writeText !== record) {
        Object.defineProperty(navigator, 'clipboard', {
            value: { writeText: record, write: () => Promise.resolve() }, configurable: true,
        });
    }
}

/// The keyboard lesson: Tab to "Start", the slider by its arrow keys (Up towards -10, more
/// thrust; Down towards +10), Home and End, Space and Enter on the buttons; the readouts
/// follow as on the desktop after the same user actions, and "Clear" hands the focus to
/// "Start". Returns the problems found.
async function keyboardLesson(page) {
    // The keys below, step by step as the desktop window sees them: each arrow key moves
    // the slider by one position and reports it.
    const lesson = [
        { keys: ['ArrowUp', 'ArrowUp', 'ArrowUp'], focus: 'Speed',
            desktop: [['slider', -1], ['slider', -2], ['slider', -3]] },
        { keys: ['Shift+Tab', 'Space'], focus: 'B_Start', desktop: [['click', 'B_Start']] },
        { ticks: 25, desktop: [['ticks', 25]] },
        { keys: ['Tab', 'ArrowDown'], focus: 'Speed', desktop: [['slider', -2]] },
        { ticks: 10, desktop: [['ticks', 10]] },
        { keys: ['Home'], focus: 'Speed', desktop: [['slider', -10]] },
        { ticks: 10, desktop: [['ticks', 10]] },
        { keys: ['End'], focus: 'Speed', desktop: [['slider', 10]] },
        { ticks: 30, desktop: [['ticks', 30]] },
        { keys: ['Tab', 'Enter'], focus: 'B_Stop', desktop: [['click', 'B_Stop']] },
        { ticks: 3, desktop: [['ticks', 3]] },
        { keys: ['Shift+Tab', 'Shift+Tab', 'Space'], focus: 'B_Start',
            desktop: [['click', 'B_Start']] },
        { ticks: 5, desktop: [['ticks', 5]] },
        { keys: ['Tab', 'Tab', 'Enter', 'Enter'], focus: 'B_Start',
            desktop: [['click', 'B_Stop'], ['click', 'B_Stop']] },
    ];
    const desktopScript = lesson.flatMap(step => [...step.desktop, ['controls']]);
    const desktopStates = (await playOnDesktop(desktopScript)).filter(line => 'controls' in line);

    const problems = [];
    const active = () => page.evaluate(() => document.activeElement?.id ?? '');
    // Tab reaches "Start" (or the window opened with the focus on it, as on the desktop).
    for (let presses = 0; (await active()) !== 'B_Start' && presses < 30; ++presses)
        await page.keyboard.press('Tab');
    if ((await active()) !== 'B_Start')
        return ['Tab never reaches "Start"'];
    await page.keyboard.press('Tab');

    for (const [i, step] of lesson.entries()) {
        const what = step.keys ? `keys ${step.keys.join(' ')}` : `${step.ticks} ticks`;
        for (const key of step.keys ?? [])
            await page.keyboard.press(key);
        for (let k = 0; k < (step.ticks ?? 0); ++k)
            await page.evaluate(() => window.bewegungen.tick());
        const state = await page.evaluate(ids => ({
            readouts: ids.map(id => document.getElementById(id).textContent),
            start: document.getElementById('B_Start').textContent,
            stop: document.getElementById('B_Stop').hidden ? null
                : document.getElementById('B_Stop').textContent,
            position: -Number(document.getElementById('Speed').getAttribute('aria-valuenow')),
            focus: document.activeElement?.id ?? '',
        }), readoutIds);
        const controls = new Map(desktopStates[i].controls.map(c => [c.name, c]));
        const expected = {
            readouts: readoutIds.map(id => controls.get(id).caption),
            start: controls.get('B_Start').caption,
            stop: controls.get('B_Stop').visible ? controls.get('B_Stop').caption : null,
            position: controls.get('Speed').position,
            focus: step.focus ?? state.focus,
        };
        for (const field of Object.keys(expected)) {
            if (JSON.stringify(state[field]) !== JSON.stringify(expected[field]))
                problems.push(`after step ${i + 1} (${what}): ${field} in the browser`
                    + ` ${JSON.stringify(state[field])}, expected ${JSON.stringify(expected[field])}`);
        }
    }
    return problems;
}

// A whole run with a pause, braking through zero and the scale growing.
const run = [['slider', -3], ['click', 'B_Start'], ['ticks', 60], ['dump'], ['click', 'B_Stop'],
    ['ticks', 5], ['click', 'B_Start'], ['slider', 7], ['ticks', 200], ['dump']];

for (const engine of engines) {
    describe(engine, () => {
        let browser;
        before(async () => { browser = await launchEngine(engine); });
        after(async () => { await browser?.close(); });

        test('every control at the desktop place, of its size and visibility', async () => {
            const desktop = await desktopLayout();
            const page = await browser.newPage();
            const found = await page.evaluate(measureControls, desktop.map(c => c.name));
            await page.close();
            const problems = controlDifferences(desktop, found);
            desktop.forEach((d, i) => {
                const b = found[i];
                if (b.missing)
                    return;
                if (b.tag !== elementOfKind[d.kind] || (d.kind === 'trackbar' && b.role !== 'slider'))
                    problems.push(`${d.name}: a <${b.tag.toLowerCase()}> with role ${b.role} for a ${d.kind}`);
                if (d.kind === 'paintbox' && (b.canvasSize[0] !== d.width || b.canvasSize[1] !== d.height))
                    problems.push(`${d.name}: canvas of ${b.canvasSize.join(' × ')} pixels,`
                        + ` the desktop's graph is ${d.width} × ${d.height}`);
            });
            assert.ok(desktop.length >= 24, `the desktop exported ${desktop.length} controls`);
            if (problems.length)
                assert.fail(problems.join('\n'));
        });

        test('the buttons\' captions drawn in the text colour, not greyed', async () => {
            const page = await browser.newPage();
            const problems = [];
            for (const id of ['B_Start', 'B_Exit']) {
                const box = await page.evaluate(name => {
                    const r = document.getElementById(name).getBoundingClientRect();
                    return { x: Math.round(r.left) + 4, y: Math.round(r.top) + 4,
                        width: Math.round(r.width) - 8, height: Math.round(r.height) - 8 };
                }, id);
                // The darkest pixel of the caption: black text has some near black; WebKit's
                // smoothing leaves the thin "Exit" at 60 or 61, so the bar is 75. A busy machine
                // may catch the page before its first complete picture: look again for a while
                // before saying the caption is grey.
                const end = Date.now() + 10000;
                let darkest;
                do {
                    const shot = await page.pixels(box);
                    darkest = 255;
                    for (let i = 0; i < shot.rgba.length; i += 4)
                        darkest = Math.min(darkest, Math.max(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]));
                } while (darkest > 75 && Date.now() < end);
                if (darkest > 75)
                    problems.push(`${id}: the caption's darkest pixel is ${darkest} of 255`);
            }
            await page.close();
            if (problems.length)
                assert.fail(problems.join('\n'));
        });

        test('the slider drawn upright: +10 at the top, the thumb goes up for more thrust', async () => {
            const page = await browser.newPage();
            const problems = [];
            const seen = [];
            const look = async (what, expectedPosition) => {
                const drawn = await drawnSlider(page);
                const at = await position(page);
                seen.push({ what, at, ...drawn });
                if (at !== expectedPosition)
                    problems.push(`${what}: position ${at}, expected ${expectedPosition}`);
                if (drawn.thumb === null) {
                    problems.push(`${what}: no thumb drawn`);
                    return drawn;
                }
                // Upright: the thumb in the middle of the box across, as tall as wide.
                if (Math.abs(drawn.thumbX - (drawn.box.width - 1) / 2) > 2)
                    problems.push(`${what}: thumb at x ${drawn.thumbX} of a ${drawn.box.width} px wide slider`);
                // The thumb's centre where its position puts it: 8 px from the ends, 8.2 px a step.
                const expectedY = 8 + (expectedPosition + 10) * (drawn.box.height - 16) / 20 - 0.5;
                if (Math.abs(drawn.thumb - expectedY) > 2)
                    problems.push(`${what}: thumb centre at y ${drawn.thumb}, expected about ${expectedY}`);
                // Filled below the thumb, empty above.
                if (drawn.fillAbove > 0)
                    problems.push(`${what}: ${drawn.fillAbove} rows filled above the thumb`);
                const below = drawn.box.height - drawn.thumb - 14;
                if (drawn.fillBelow < below - 2)
                    problems.push(`${what}: ${drawn.fillBelow} rows filled below the thumb, expected ${below}`);
                return drawn;
            };
            await look('as the window opens', 0);
            await page.evaluate(() => document.getElementById('Speed').focus());
            await page.keyboard.press('Home');
            const top = await look('Home (+10 m/s²)', -10);
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowDown');
            const lower = await look('Down twice', -8);
            if (top.thumb !== null && lower.thumb !== null && !(top.thumb < lower.thumb))
                problems.push(`the thumb does not stand higher at +10 (y ${top.thumb}) than at +8 (y ${lower.thumb})`);
            await page.keyboard.press('End');
            await look('End (-10 m/s²)', 10);
            // The mouse: held on the thumb and drawn up 41 px (five steps of 8.2 px), then a
            // click on the track two steps below the top, which pages one position toward it,
            // as on the desktop (a finger would bring the thumb there: touch.test.mjs).
            const box = await sliderBox(page);
            const x = box.x + box.width / 2;
            await page.mouse.move(x, box.y + 172);
            await page.mouse.down();
            await page.mouse.move(x, box.y + 152);
            await page.mouse.move(x, box.y + 131);
            await page.mouse.up();
            await look('the thumb drawn up 41 px by the mouse', 5);
            await page.mouse.move(x, box.y + 25);
            await page.mouse.down();
            await page.mouse.up();
            await look('a click on the track two steps below the top', 4);
            await page.close();
            if (problems.length)
                assert.fail(`${problems.join('\n')}\nseen: ${JSON.stringify(seen)}`);
        });

        // In Chromium runs.test.mjs plays five whole runs the same way.
        test('a whole run: readouts and graph bytes as on the desktop', {
            skip: engine === 'chromium' ? 'runs.test.mjs plays whole runs in Chromium' : false,
        }, async () => {
            const desktopLines = playOnDesktop(run);
            desktopLines.catch(() => {}); // reported where it is awaited
            const page = await browser.newPage();
            const lines = await playInBrowser(page, run);
            await page.close();
            const desktop = await desktopLines;
            const ticks = desktop.filter(line => 'readouts' in line).length;
            assert.equal(ticks, 265, 'the desktop played another number of ticks');
            const found = differences(desktop, lines);
            if (found.length)
                assert.fail(`${found.length} differences over ${ticks} ticks:\n${found.join('\n')}`);
        });

        test('a lesson with the keyboard alone, as on the desktop', async () => {
            const page = await browser.newPage();
            const problems = await keyboardLesson(page);
            await page.close();
            if (problems.length)
                assert.fail(problems.join('\n'));
        });

        test('F1 shows the keys, Escape closes them; Ctrl+C hands over the desktop\'s table', async () => {
            const script = [['slider', -6], ['click', 'B_Start'], ['ticks', 35], ['click', 'B_Stop'],
                ['ticks', 4], ['slider', 8], ['click', 'B_Start'], ['ticks', 50], ['click', 'B_Stop']];
            const desktop = (await playOnDesktop([...script, ['table']])).at(-1).table;
            const page = await browser.newPage();
            await page.evaluate(recordClipboard);
            await playInBrowser(page, script, { record: false });
            const problems = [];
            const help = () => page.evaluate(() => {
                const box = document.querySelector('[role=dialog]');
                return box && !box.hidden && getComputedStyle(box).display !== 'none'
                    ? { title: box.getAttribute('aria-label'), rows: box.querySelectorAll('tr').length,
                        focusInside: box.contains(document.activeElement) }
                    : null;
            });
            await page.keyboard.press('F1');
            const shown = await help();
            if (!shown || shown.rows < 8)
                problems.push(`F1: the list of keys ${JSON.stringify(shown)}`);
            await page.keyboard.press('Escape');
            if (await help())
                problems.push('Escape leaves the list of keys open');
            await page.evaluate(() => document.getElementById('Speed').focus());
            await page.keyboard.press('Control+KeyC');
            const copied = await page.evaluate(() => window.copiedTexts);
            await page.close();
            if (copied.length !== 1)
                problems.push(`Ctrl+C handed ${copied.length} texts to the clipboard`);
            else if (copied[0] !== desktop)
                problems.push(`the tables differ: ${describeTextDifference(desktop, copied[0])}`);
            if (problems.length)
                assert.fail(problems.join('\n'));
        });

        test('"Exit" ends the program: the page closes or says so', async () => {
            const page = await browser.newPage();
            await playInBrowser(page, [['slider', -2], ['click', 'B_Start'], ['ticks', 5]], { record: false });
            await page.click('#B_Exit');
            // Either the page goes, or it says that the program has ended.
            let note = '';
            let closed = false;
            const end = Date.now() + 10000;
            while (Date.now() < end) {
                try {
                    note = await page.evaluate(() => document.getElementById('form') ? '' : document.body.textContent);
                } catch (error) {
                    closed = await page.closed();
                    if (!closed)
                        throw error;
                }
                if (closed || note)
                    break;
                await new Promise(done => setTimeout(done, 50));
            }
            await page.close();
            assert.ok(closed || note === 'Simulation von Bewegungen ist beendet. Neu laden startet es wieder.',
                `after "Exit" the page is open and shows ${JSON.stringify(note.slice(0, 200))}`);
        });
    });
}
