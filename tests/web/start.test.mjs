// How the page starts its WebAssembly: the program lies in the page as base64 text, which the
// page decodes and compiles as its script runs, with the engine's own base64 decoder where it
// has one (Uint8Array.fromBase64) and emscripten's where it has not (older engines). Either
// way the same program runs, and the page asks for no fetch of its wasm as a data URL (the
// longer way round, two turns of the event loop before compiling can begin).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, playInBrowser } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

/// Runs in the page before its own scripts: notes every fetch and, for `withoutFromBase64`,
/// takes the engine's decoder away, as an engine without it would be.
function prepare(withoutFromBase64) {
    window.fetchesAsked = [];
    const fetch = window.fetch;
    window.fetch = function (resource, ...rest) {
        window.fetchesAsked.push(String(resource instanceof Request ? resource.url : resource).slice(0, 40));
        return fetch.call(this, resource, ...rest);
    };
    if (withoutFromBase64)
        delete Uint8Array.fromBase64;
}

const lesson = [['slider', -3], ['click', 'B_Start'], ['ticks', 30], ['dump']];
const readouts = page => page.evaluate(() => ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit',
    'L_Ort'].map(id => document.getElementById(id).textContent));

test('the page starts its WebAssembly without a fetch, with and without the engine\'s base64 decoder', async () => {
    const results = [];
    for (const withoutFromBase64 of [false, true]) {
        const { context, page, errors } = await openPage(chromium.browser, {
            initScript: { content: `(${prepare})(${withoutFromBase64});` },
        });
        try {
            const decoder = await page.evaluate(() => typeof Uint8Array.fromBase64);
            assert.equal(decoder, withoutFromBase64 ? 'undefined' : 'function',
                'the engine\'s decoder as the case has it');
            const lines = await playInBrowser(page, lesson, { record: false });
            results.push({
                withoutFromBase64,
                fetches: await page.evaluate(() => window.fetchesAsked),
                readouts: await readouts(page),
                dump: lines.at(-1).dump,
                errors,
            });
        } finally {
            await context.close();
        }
    }
    for (const r of results) {
        const which = r.withoutFromBase64 ? 'without Uint8Array.fromBase64' : 'with it';
        assert.deepEqual(r.fetches, [], `${which}: no fetch (the wasm is not asked for as a data URL)`);
        assert.deepEqual(r.errors, [], `${which}: no page error`);
        // The first tick after a fresh start has dt = 0: 30 ticks make 2.9 s, at 3 m/s² 8.7 m/s.
        assert.deepEqual(r.readouts.slice(0, 3), ['t = 2,9 s', 'a(t) = 3 m/s\u00B2', 'v(t) = 8,70 m/s'],
            `${which}: the readouts after 30 ticks at 3 m/s\u00B2`);
    }
    // The run itself is compared with the desktop's tick by tick in runs.test.mjs; here the
    // two ways of starting must give the same page.
    assert.deepEqual(results[1].readouts, results[0].readouts, 'the same readouts either way');
    assert.deepEqual(results[1].dump, results[0].dump, 'the same graphs either way, byte for byte');
});
