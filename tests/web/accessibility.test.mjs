// What a screen reader gets, read from Chromium's own accessibility tree: the buttons by
// their current captions, the slider by its name with the acceleration as its value text
// (m/s²), graphs and pictures with names and descriptions, hidden controls and the marks
// beside the slider left out, and the readouts announced between runs but not during one.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, playInBrowser, playOnDesktop } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

// What the window says of its graphs and pictures: [name, description].
const spoken = {
    Bild1: ['s(t)', 'Ort s in m über der Zeit t in s'],
    Bild2: ['v(t)', 'Geschwindigkeit v in m/s über der Zeit t in s'],
    Bild3: ['a(t)', 'Beschleunigung a in m/s² über der Zeit t in s'],
    Baum1: ['Baum'], Baum2: ['Baum'], Baum3: ['Baum'], Baum4: ['Baum'], Baum5: ['Baum'],
    Autorechts: ['Auto von der Seite, nach links gewandt'],
    Autolinks: ['Auto von der Seite, nach rechts gewandt'],
    Auto: ['Auto von vorn'],
    Baake1: ['Bake'],
    Speed: ['Schubkraftregler',
        'Beschleunigung des Autos, von 10 m/s² oben über 0 in der Mitte bis -10 m/s² unten'],
};
const readoutIds = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'];

/// The accessibility node of each element by id: {role, name, description, value, ignored,
/// properties {name: value}, texts: the names of the text nodes below it}.
async function accessibilityNodes(page, ids) {
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodes: full } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(full.map(n => [n.nodeId, n]));
    const result = {};
    for (const id of ids) {
        const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
        if (!nodeId) {
            result[id] = null;
            continue;
        }
        const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
        const node = nodes[0];
        const properties = Object.fromEntries((node.properties ?? []).map(p => [p.name, p.value.value]));
        const texts = [];
        const walk = n => {
            for (const child of n?.childIds ?? []) {
                const c = byId.get(child);
                if (c && !c.ignored && c.role?.value === 'StaticText')
                    texts.push(c.name?.value);
                walk(c);
            }
        };
        walk(byId.get(node.nodeId));
        result[id] = {
            role: node.role?.value, name: node.name?.value ?? '', description: node.description?.value ?? '',
            value: node.value?.value, ignored: node.ignored, properties, texts,
        };
    }
    await cdp.detach();
    return result;
}

/// The desktop's controls after `script`, by name.
async function desktopAfter(script) {
    const lines = await playOnDesktop([...script, ['controls']]);
    return new Map(lines.at(-1).controls.map(c => [c.name, c]));
}

const states = [
    { name: 'as the window opens', script: [] },
    { name: 'during a run', script: [['slider', -3], ['click', 'B_Start'], ['ticks', 5]] },
    { name: 'paused', script: [['slider', -3], ['click', 'B_Start'], ['ticks', 5], ['click', 'B_Stop'], ['slider', 4]] },
];

for (const state of states) {
    test(`names, roles and values ${state.name}`, async () => {
        const desktop = await desktopAfter(state.script);
        const { context, page } = await openPage(chromium.browser);
        await playInBrowser(page, state.script, { record: false });
        const ax = await accessibilityNodes(page, [...desktop.keys()]);
        const valueText = await page.evaluate(() => document.getElementById('Speed').getAttribute('aria-valuetext'));
        await context.close();

        const problems = [];
        const expect = (what, actual, expected) => {
            if (JSON.stringify(actual) !== JSON.stringify(expected))
                problems.push(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
        };
        for (const [name, d] of desktop) {
            const node = ax[name];
            if (!node) {
                problems.push(`${name}: no element`);
                continue;
            }
            if (!d.visible) {
                expect(`${name} (hidden) ignored`, node.ignored, true);
                continue;
            }
            if (d.kind === 'button') {
                expect(`${name} role`, node.role, 'button');
                expect(`${name} name`, node.name, d.caption);
            } else if (d.kind === 'paintbox' || d.kind === 'image') {
                expect(`${name} role`, node.role, 'image');
                expect(`${name} name`, node.name, spoken[name][0]);
                if (spoken[name][1])
                    expect(`${name} description`, node.description, spoken[name][1]);
            } else if (d.kind === 'trackbar') {
                expect(`${name} role`, node.role, 'slider');
                expect(`${name} description`, node.description, spoken[name][1]);
                if (!node.name.startsWith(spoken[name][0]))
                    problems.push(`${name} name: ${JSON.stringify(node.name)} does not begin with "Schubkraftregler"`);
                // The value text is read from the element: the DevTools tree shows a native
                // range's own number as its value text, while Chromium's AT-SPI bridge hands a
                // screen reader aria-valuetext (its "valuetext" attribute).
                expect(`${name} aria-valuetext`, valueText, d.valueText);
                expect(`${name} range`, [node.properties.valuemin, node.properties.valuemax], [-10, 10]);
                expect(`${name} orientation`, node.properties.orientation, 'vertical');
                // Its number is the acceleration the position sets (+10 at the top), as the
                // desktop's slider gives a screen reader the negated position.
                expect(`${name} value`, node.value, -d.position);
            } else if (['Label1', 'Label2', 'Label3'].includes(name)) {
                expect(`${name} (a mark beside the slider) read`, node.ignored || node.texts.length === 0, true);
            } else if (d.kind === 'label') {
                expect(`${name} text read`, node.texts.join(''), d.caption);
            }
        }
        if (problems.length)
            assert.fail(problems.join('\n'));
    });
}

test('readouts announced between runs, not during one', async () => {
    const { context, page } = await openPage(chromium.browser);
    const live = async () => Object.values(await accessibilityNodes(page, readoutIds))
        .map(node => node.properties.live ?? 'off');
    const problems = [];
    await playInBrowser(page, [['slider', -3], ['click', 'B_Start'], ['ticks', 3]], { record: false });
    const running = await live();
    if (running.some(value => value !== 'off'))
        problems.push(`during a run the readouts are live regions: ${JSON.stringify(running)}`);
    await playInBrowser(page, [['click', 'B_Stop']]);
    const paused = await live();
    if (paused.some(value => value === 'off'))
        problems.push(`while paused a readout is not announced: ${JSON.stringify(paused)}`);
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});

test('readouts in the page in the order they stand on the screen', async () => {
    // The screen's order is the desktop's layout, top to bottom.
    const desktop = await desktopAfter([]);
    const expected = [...readoutIds].sort((x, y) => desktop.get(x).top - desktop.get(y).top);
    const { context, page } = await openPage(chromium.browser);
    // The readouts in the accessibility tree as a reader walks it, depth first.
    const order = async () => {
        const cdp = await page.context().newCDPSession(page);
        const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
        const idOf = new Map();
        for (const id of readoutIds) {
            const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
            const { node } = await cdp.send('DOM.describeNode', { nodeId });
            idOf.set(node.backendNodeId, id);
        }
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const byId = new Map(nodes.map(n => [n.nodeId, n]));
        const found = [];
        const walk = n => {
            if (!n)
                return;
            if (idOf.has(n.backendDOMNodeId))
                found.push(idOf.get(n.backendDOMNodeId));
            for (const child of n.childIds ?? [])
                walk(byId.get(child));
        };
        walk(nodes.find(n => !n.parentId));
        await cdp.detach();
        return found;
    };
    const problems = [];
    const steps = [
        ['as the page opens', async () => { }],
        ['after a key on the focused slider', async () => {
            await page.focus('#Speed');
            await page.keyboard.press('ArrowUp');
        }],
        ['paused after a run', () => playInBrowser(page,
            [['click', 'B_Start'], ['ticks', 5], ['click', 'B_Stop']], { record: false })],
    ];
    for (const [name, play] of steps) {
        await play();
        const found = await order();
        if (JSON.stringify(found) !== JSON.stringify(expected))
            problems.push(`${name}: ${found.join(', ')}, expected ${expected.join(', ')}`);
    }
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});
