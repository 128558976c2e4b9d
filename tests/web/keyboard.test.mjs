// A lesson with the keyboard alone: Tab to "Start", the slider by its arrow keys (Up towards
// -10, more thrust; Down towards +10), Home and End, Space and Enter on the buttons; the
// readouts follow as on the desktop after the same user actions, and "Clear" hands the focus
// to "Start".
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, playOnDesktop } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const readoutIds = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'];

test('a lesson with the keyboard alone, as on the desktop', async () => {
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

    const { context, page } = await openPage(chromium.browser);
    const problems = [];
    const active = () => page.evaluate(() => document.activeElement?.id ?? '');
    // Tab reaches "Start" (or the window opened with the focus on it, as on the desktop).
    for (let presses = 0; (await active()) !== 'B_Start' && presses < 30; ++presses)
        await page.keyboard.press('Tab');
    assert.equal(await active(), 'B_Start', 'Tab never reaches "Start"');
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
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});
