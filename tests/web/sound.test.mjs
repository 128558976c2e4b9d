// The graphs as sound in the browser, as heard: the page's audio output is recorded where it
// leaves the page (a tap this test puts in front of the audio context's output before the
// page loads; the page itself has no hook for it), and the pitch is measured here, from the
// recorded samples' zero crossings, against 440 Hz × 2^(value/scale) of the run's own table.
// Beside the page's sound the tap records a mark that steps at every key pressed (or when the
// test says) and a sample clock, so that a gap in the recording cannot pass unnoticed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { copyRunTable, launchBrowser, openPage } from './harness.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

/// Runs in the page before its own scripts: every audio context the page makes sends what it
/// plays on to the real output and, through a merger, to a recorder, with the mark and the
/// clock beside it. window.soundTap: made (contexts made), take() (the recording so far),
/// mark() (the mark steps up), keys (each key's name and whether the page prevented the
/// browser's default).
function soundTap() {
    const Original = window.AudioContext;
    const clockLength = 65536;
    const tap = window.soundTap = { made: 0, rate: 0, chunks: [], keys: [] };
    // The mark: how many keys (modifiers aside) were pressed, and marks the test made.
    let marks = 0;
    let markSource = null;
    tap.mark = () => {
        ++marks;
        if (markSource)
            markSource.offset.value = marks;
    };
    window.addEventListener('keydown', event => {
        if (['Control', 'Shift', 'Alt', 'Meta'].includes(event.key))
            return;
        tap.mark();
        // Once the page has had the key.
        setTimeout(() => tap.keys.push([event.key, event.defaultPrevented]), 0);
    }, true);
    window.AudioContext = function (options) {
        const context = new Original(options);
        ++tap.made;
        tap.rate = context.sampleRate;
        const output = context.destination;
        const entry = context.createGain();
        entry.connect(output);
        const merger = context.createChannelMerger(3);
        entry.connect(merger, 0, 0);
        markSource = context.createConstantSource();
        markSource.offset.value = marks;
        markSource.connect(merger, 0, 1);
        markSource.start();
        const ramp = context.createBuffer(1, clockLength, context.sampleRate);
        const steps = ramp.getChannelData(0);
        for (let i = 0; i < clockLength; ++i)
            steps[i] = i / clockLength;
        const clock = context.createBufferSource();
        clock.buffer = ramp;
        clock.loop = true;
        clock.connect(merger, 0, 2);
        clock.start();
        const recorder = context.createScriptProcessor(16384, 3, 1);
        merger.connect(recorder);
        const mute = context.createGain();
        mute.gain.value = 0;
        recorder.connect(mute);
        mute.connect(output);
        recorder.onaudioprocess = event => {
            const input = event.inputBuffer;
            tap.chunks.push([0, 1, 2].map(channel => input.getChannelData(channel).slice()));
        };
        // The page plays into the entry as if it were the output.
        Object.defineProperty(context, 'destination', { value: entry });
        return context;
    };
    tap.take = () => {
        const frames = tap.chunks.reduce((sum, chunk) => sum + chunk[0].length, 0);
        return [0, 1, 2].map(channel => {
            const all = new Float32Array(frames);
            let at = 0;
            for (const chunk of tap.chunks) {
                all.set(chunk[channel], at);
                at += chunk[channel].length;
            }
            const bytes = new Uint8Array(all.buffer);
            let binary = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
                binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(binary);
        });
    };
}

/// The recording so far: { rate, sound, mark, clock } (Float32Arrays of equal length).
async function recording(page) {
    // The recorder hands its frames on 16384 at a time, two such behind.
    await wait(900);
    const [sound, mark, clock] = (await page.evaluate(() => window.soundTap.take()))
        .map(text => {
            // A copy of its own: four-byte aligned.
            return new Float32Array(new Uint8Array(Buffer.from(text, 'base64')).buffer);
        });
    const rate = await page.evaluate(() => window.soundTap.rate);
    // The clock steps by one sample each frame: a frame lost or doubled shows.
    for (let i = 1; i < clock.length; ++i) {
        const step = Math.round((clock[i] - clock[i - 1]) * 65536 + 65536) % 65536;
        if (step !== 1)
            assert.fail(`the recording has a gap at ${(i / rate).toFixed(3)} s (${step - 1} frames)`);
    }
    return { rate, sound, mark, clock };
}

/// The first frame at which the mark reached `value`.
function markFrame(take, value) {
    const frame = take.mark.findIndex(m => m >= value);
    assert.ok(frame >= 0, `no mark ${value} in the recording`);
    return frame;
}

const heard = 1e-4;

/// The first frame of sound from `from` on, or -1.
function firstSound(take, from, to = take.sound.length) {
    for (let i = from; i < to; ++i)
        if (Math.abs(take.sound[i]) > heard)
            return i;
    return -1;
}

/// The last frame of sound before `to`, from `from` on, or -1.
function lastSound(take, from, to = take.sound.length) {
    for (let i = to - 1; i >= from; --i)
        if (Math.abs(take.sound[i]) > heard)
            return i;
    return -1;
}

/// The pitch in windows of 50 ms from frame `from` to `to`: [{ t (the window's middle, in s
/// from `from`), f (Hz) }], from the rising zero crossings in each window, placed between
/// samples by straight lines; a window with fewer than three crossings has none.
function pitchTrack(take, from, to, seconds = 0.05) {
    const size = Math.round(seconds * take.rate);
    const track = [];
    for (let start = from; start + size <= to; start += size) {
        const crossings = [];
        for (let i = start + 1; i < start + size; ++i) {
            const a = take.sound[i - 1];
            const b = take.sound[i];
            if (a < 0 && b >= 0)
                crossings.push(i - 1 + a / (a - b));
        }
        if (crossings.length < 3)
            continue;
        const f = (crossings.length - 1) * take.rate / (crossings.at(-1) - crossings[0]);
        track.push({ t: (start + size / 2 - from) / take.rate, f });
    }
    return track;
}

/// The run's table (Ctrl+C): per sample t, s, v, a.
function parseTable(text) {
    return text.trim().split('\n').slice(1).map(line => {
        const [t, s, v, a] = line.split('\t').map(cell => Number(cell.replace(',', '.')));
        return { t, s, v, a };
    });
}

/// The scales a graph may have after the run: `first` at the start (10 m/s for v(t), 100 m
/// for s(t)), and whenever a value goes beyond it, half as much again as that value. A value that equals the scale to within `tie`
/// (the table's rounding, the run's own) may or may not have gone beyond it: each way is one.
function possibleScales(values, first, tie) {
    const scales = new Set();
    const walk = (scale, from) => {
        for (let i = from; i < values.length; ++i) {
            const value = Math.abs(values[i]);
            if (Math.abs(value - scale) <= tie)
                walk(value * 1.5, i + 1);
            else if (value > scale)
                scale = value * 1.5;
        }
        scales.add(scale);
    };
    walk(first, 0);
    return [...scales];
}

/// The pitch a played graph should have `t` seconds into it, on `scale`: each value lasts
/// `each` seconds, gliding to the next one's pitch.
function expectedPitch(values, scale, each, t) {
    const at = Math.min(t / each, values.length - 1);
    const k = Math.floor(at);
    const value = values[k] + (values[Math.min(k + 1, values.length - 1)] - values[k]) * (at - k);
    return 440 * 2 ** Math.max(-1, Math.min(1, value / scale));
}

/// The scale of `scales` the measured track fits best, and its largest difference in cents.
function bestFit(track, values, scales, each, offset) {
    return scales.map(scale => ({
        scale,
        cents: Math.max(...track.map(({ t, f }) =>
            Math.abs(1200 * Math.log2(f / expectedPitch(values, scale, each, t + offset))))),
    })).sort((a, b) => a.cents - b.cents)[0];
}

/// The slope of log2(f) over t (octaves a second), by least squares.
function octavesPerSecond(track) {
    const n = track.length;
    const mt = track.reduce((sum, p) => sum + p.t, 0) / n;
    const my = track.reduce((sum, p) => sum + Math.log2(p.f), 0) / n;
    let num = 0;
    let den = 0;
    for (const p of track) {
        num += (p.t - mt) * (Math.log2(p.f) - my);
        den += (p.t - mt) ** 2;
    }
    return num / den;
}

const wait = milliseconds => new Promise(done => setTimeout(done, milliseconds));

/// A run at a = 3 m/s² to its end at 50 s, played with the test's clock.
async function fullRun(page) {
    await page.evaluate(() => window.bewegungen.slide('Speed', -3));
    await page.click('#B_Start');
    await page.evaluate(() => { for (let k = 0; k < 510; ++k) window.bewegungen.tick(); });
}

/// Pins the cursor in graph `id` at `column`; the sample it stands on.
async function pin(page, id, column) {
    const box = await page.evaluate(name => {
        const r = document.getElementById(name).getBoundingClientRect();
        return { left: r.left, top: r.top, height: r.height };
    }, id);
    await page.mouse.click(box.left + column + 0.5, box.top + box.height / 2);
    const time = await page.evaluate(() => {
        const text = document.querySelector('[aria-label="Werte am Cursor"]').textContent;
        return Number(/t = ([0-9,]+) s/.exec(text)[1].replace(',', '.'));
    });
    return Math.round(time * 10) + 1;
}

/// Whether the cursor's box shows, and which element has the keyboard.
function cursorState(page) {
    return page.evaluate(() => ({
        pinned: !document.querySelector('[aria-label="Werte am Cursor"]').hidden,
        focused: document.activeElement.id,
    }));
}

test('F8 plays v(t) at 440 Hz × 2^(v/vMax), rising; Shift+F8 plays s(t) from the cursor, rising ever faster', async () => {
    const { context, page, errors } = await openPage(chromium.browser,
        { initScript: soundTap, permissions: ['clipboard-read', 'clipboard-write'] });
    await fullRun(page);
    const table = parseTable(await copyRunTable(page));
    assert.equal(table.length, 501);
    assert.equal(table.at(-1).v, 150);
    // A lesson without the sound's keys makes no sound: no audio context, also when the cursor
    // is pinned and Escape takes it away again.
    await pin(page, 'Bild2', 300);
    await page.keyboard.press('Escape');
    assert.deepEqual(await cursorState(page), { pinned: false, focused: 'B_Start' });
    assert.equal(await page.evaluate(() => window.soundTap.made), 0);

    await page.keyboard.press('F8');
    await wait(4400);
    const column = 100;
    const first = await pin(page, 'Bild1', column);
    await page.keyboard.press('Shift+F8');
    const played = table.length - first + 1;
    await wait(played * 8 + 400);
    const take = await recording(page);
    const keys = await page.evaluate(() => window.soundTap.keys);
    await context.close();
    assert.deepEqual(errors, []);

    // v(t): marks 3 (F8, after Ctrl+C and Escape) to 4 (Shift+F8).
    const start = firstSound(take, markFrame(take, 3));
    const end = lastSound(take, start, markFrame(take, 4));
    // About 4 s for the whole graph, each value an equal share of it.
    const count = table.length;
    const duration = (end + 1 - start) / take.rate;
    assert.ok(Math.abs(duration - 4) < 0.02, `v(t) lasts ${duration} s`);
    const each = duration / count;
    const vValues = table.map(row => row.v);
    const vScales = possibleScales(vValues, 10, 0.001);
    const v = pitchTrack(take, start + take.rate * 0.02, end - take.rate * 0.02);
    const vFit = bestFit(v, vValues, vScales, each, 0.02);
    console.log(`v(t): ${duration.toFixed(4)} s, ${v.length} windows, ${v[0].f.toFixed(1)} Hz to`
        + ` ${v.at(-1).f.toFixed(1)} Hz; on the scale ${vFit.scale.toFixed(2)} m/s (of`
        + ` ${vScales.map(x => x.toFixed(2)).join(', ')}) at most ${vFit.cents.toFixed(2)} cents off`);
    assert.ok(v.length >= 75, `${v.length} windows`);
    assert.ok(vFit.cents < 2, `v(t) is up to ${vFit.cents.toFixed(1)} cents off its pitch`);
    for (let i = 1; i < v.length; ++i)
        assert.ok(v[i].f > v[i - 1].f, `v(t) falls at ${v[i].t.toFixed(2)} s`);

    // s(t) from the cursor's sample on (the press that pinned it is no key).
    const sStart = firstSound(take, markFrame(take, 4));
    const sEnd = lastSound(take, sStart);
    const sValues = table.slice(first - 1).map(row => row.s);
    const sScales = possibleScales(table.map(row => row.s), 100, 0.006);
    const s = pitchTrack(take, sStart + take.rate * 0.02, sEnd - take.rate * 0.02);
    const sFit = bestFit(s, sValues, sScales, each, 0.02);
    const quarter = Math.floor(s.length / 4);
    const slopes = [0, 1, 2, 3].map(q => octavesPerSecond(s.slice(q * quarter, (q + 1) * quarter)));
    console.log(`s(t) from sample ${first}: ${s.length} windows, ${s[0].f.toFixed(1)} Hz to`
        + ` ${s.at(-1).f.toFixed(1)} Hz; on the scale ${sFit.scale.toFixed(2)} m (of`
        + ` ${sScales.map(x => x.toFixed(2)).join(', ')}) at most ${sFit.cents.toFixed(2)} cents off;`
        + ` octaves a second by quarters ${slopes.map(x => x.toFixed(3)).join(', ')}`);
    assert.ok(Math.abs((sEnd + 1 - sStart) / take.rate - played * each) < 0.01);
    assert.ok(sFit.cents < 2, `s(t) is up to ${sFit.cents.toFixed(1)} cents off its pitch`);
    for (let q = 1; q < 4; ++q)
        assert.ok(slopes[q] > slopes[q - 1] * 1.1, `s(t)'s pitch does not rise ever faster: ${slopes}`);

    // The browser does nothing else with the keys the program took.
    for (const [key, prevented] of keys.filter(([key]) => key === 'F8'))
        assert.ok(prevented, `${key}: the browser's default not prevented`);
});

test('Escape stops the sound at once and leaves the cursor pinned; a second Escape unpins it; F8 again stops; the list of keys keeps its Escape', async () => {
    const { context, page, errors } = await openPage(chromium.browser, { initScript: soundTap });
    await fullRun(page);
    const first = await pin(page, 'Bild2', 200);
    await page.keyboard.press('F8'); // mark 1
    await wait(2200);
    await page.keyboard.press('Escape'); // mark 2
    await wait(300);
    const afterFirst = await cursorState(page);
    await page.keyboard.press('Escape'); // mark 3
    const afterSecond = await cursorState(page);
    await wait(300);
    await page.keyboard.press('F8'); // mark 4
    await wait(700);
    await page.keyboard.press('F8'); // mark 5
    await wait(300);
    // The list of keys in front has Escape for itself: it closes, the sound plays on.
    await page.keyboard.press('F8'); // mark 6
    await page.keyboard.press('F1'); // mark 7
    const listOpen = await page.evaluate(() => document.activeElement.closest('[role=dialog]') !== null);
    await page.keyboard.press('Escape'); // mark 8
    await wait(300);
    const listClosed = await page.evaluate(() => document.querySelector('[role=dialog]').hidden);
    await page.keyboard.press('Escape'); // mark 9
    await wait(200);
    const take = await recording(page);
    await context.close();
    assert.deepEqual(errors, []);
    assert.deepEqual(afterFirst, { pinned: true, focused: 'Bild2' });
    assert.equal(afterSecond.pinned, false);

    const ms = frames => frames / take.rate * 1000;
    const start = firstSound(take, markFrame(take, 1));
    // The cursor's value is marked by a pause of 150 ms before it, 4 s × (sample − 1) / 501 in.
    const escape = markFrame(take, 2);
    let pause = null;
    for (let i = start, quiet = 0; i < escape; ++i) {
        quiet = Math.abs(take.sound[i]) > heard ? 0 : quiet + 1;
        if (quiet === Math.round(take.rate * 0.1)) {
            const from = i - quiet + 1;
            const to = firstSound(take, i);
            pause = { at: ms(from - start), length: ms(to - from) };
            break;
        }
    }
    // Each of the 501 values about 4 s / 501.
    const markAt = (first - 1) * 4000 / 501;
    console.log(`F8 with the cursor at sample ${first}: a pause at ${pause?.at.toFixed(1)} ms`
        + ` (expected ${markAt.toFixed(1)}), ${pause?.length.toFixed(1)} ms long`);
    assert.ok(pause && Math.abs(pause.at - markAt) < 20 && Math.abs(pause.length - 150) < 15,
        `the cursor's pause: ${JSON.stringify(pause)}`);

    // Sound up to the key, and none from 50 ms after it on.
    const stops = [[2, 3], [5, 6], [9, null]].map(([key, next]) => {
        const at = markFrame(take, key);
        const until = next ? markFrame(take, next) : take.sound.length;
        // None at all after the key: it stopped within the quantum the key fell in.
        return { key, before: lastSound(take, at - Math.round(take.rate * 0.1), at) >= 0,
            last: ms(Math.max(lastSound(take, at, until) + 1, at) - at) };
    });
    console.log(`the sound stops ${stops.map(s => `${s.last.toFixed(1)} ms after mark ${s.key}`).join(', ')}`);
    for (const stop of stops) {
        assert.ok(stop.before, `nothing played before mark ${stop.key}`);
        assert.ok(stop.last < 50, `mark ${stop.key}: sound ${stop.last.toFixed(1)} ms after the key`);
    }
    // The second Escape plays nothing; F8 again plays.
    assert.equal(lastSound(take, markFrame(take, 3), markFrame(take, 4)), -1);
    assert.ok(firstSound(take, markFrame(take, 4), markFrame(take, 5)) >= 0);
    assert.ok(listOpen && listClosed, `the list of keys: open ${listOpen}, closed ${listClosed}`);
    const listEscape = markFrame(take, 8);
    assert.ok(firstSound(take, listEscape + Math.round(take.rate * 0.1), markFrame(take, 9)) >= 0,
        'the Escape that closed the list of keys stopped the sound');
});

test('F9 from the slider: the live tone rises with v(t) and falls once the slider brakes', async () => {
    const { context, page, errors } = await openPage(chromium.browser, { initScript: soundTap });
    await page.evaluate(() => window.bewegungen.slide('Speed', -3));
    // The run's own timer, 100 ms a tick: the live tone is fed as the run goes.
    await page.evaluate(() => window.bewegungen.manualTime(false));
    await page.click('#B_Start');
    await page.focus('#Speed');
    await page.keyboard.press('F9'); // mark 1
    await wait(2500);
    await page.evaluate(() => { window.soundTap.mark(); window.bewegungen.slide('Speed', 3); }); // mark 2
    await wait(2500);
    await page.keyboard.press('F9'); // mark 3
    await wait(300);
    const take = await recording(page);
    const state = await page.evaluate(() => ({
        focused: document.activeElement.id,
        a: document.getElementById('L_Beschleunigung').textContent,
        keys: window.soundTap.keys,
    }));
    await context.close();
    assert.deepEqual(errors, []);
    assert.equal(state.focused, 'Speed');
    assert.deepEqual(state.keys, [['F9', true], ['F9', true]]);

    const on = markFrame(take, 1);
    const brake = markFrame(take, 2);
    const off = markFrame(take, 3);
    const start = firstSound(take, on);
    const track = pitchTrack(take, start, off);
    const at = frame => (frame - start) / take.rate;
    // The tone lags the ticks by what is queued (at most a tick and the lead, 150 ms).
    const rising = octavesPerSecond(track.filter(p => p.t > 0.3 && p.t < at(brake)));
    const falling = octavesPerSecond(track.filter(p => p.t > at(brake) + 0.4 && p.t < at(off) - 0.1));
    const gaps = [];
    for (let i = start, quiet = 0; i < off; ++i) {
        quiet = Math.abs(take.sound[i]) > heard ? 0 : quiet + 1;
        if (quiet === Math.round(take.rate * 0.01))
            gaps.push(at(i).toFixed(2));
    }
    console.log(`live tone: ${track[0].f.toFixed(1)} Hz at first, ${rising.toFixed(3)} octaves a`
        + ` second before the brake, ${falling.toFixed(3)} after; ${gaps.length} gaps of 10 ms`
        + ` or more${gaps.length ? ` (at ${gaps.join(', ')} s)` : ''}`);
    // v changes by 3 m/s² × t on the scale of 10 m/s: ±0.3 octaves a second.
    assert.ok(Math.abs(track[0].f - 440) < 10, `the tone begins at ${track[0].f} Hz`);
    assert.ok(rising > 0.2 && rising < 0.4, `before the brake ${rising} octaves a second`);
    assert.ok(falling < -0.2 && falling > -0.4, `after the brake ${falling} octaves a second`);
    // F9 again: silence.
    assert.equal(lastSound(take, off + Math.round(take.rate * 0.05)), -1);
});
