// The browser edition next to its floor page, side by side in one run, in headless Chromium:
// the size of the HTML file, the first complete paint from file://, the CPU time of a whole
// run (all of Chromium's processes) pair by pair, the cost of a tick, and the time keeping.
//
//   node bench/web/web_bench.mjs [options]
//     --program FILE   the program's test build (build-web/window/bewegungen_test.html)
//     --floor FILE     the floor page (bench/web/floor.html)
//     --variant V      how the floor draws its curves: history (each tick the whole history,
//                      as the program does, so that the same rectangles reach the canvases)
//                      or segment (the newest segment only) (history)
//     --pairs N        pairs of whole runs for the CPU figure, program and floor in turns (3)
//     --seconds S      length of each of those runs after the click on "Start" (51)
//     --paints N       page loads of each page for the first paint, in turns (9)
//     --runs N         back-to-back runs of 501 ticks for the cost of a tick (3)
//     --accel A        the acceleration of every run, in m/s^2 (3; the slider at -A)
//     --throttle R     how many times slower the CPU is made for the cheap-device runs (4)
//     --throttled N    pairs of whole runs on the slowed CPU, program and floor in turns (1)
//     --device D       the whole runs (cpu, throttled) in a tablet's or phone's window:
//                      WIDTHxHEIGHT@DPR with touch, e.g. 768x1024@2 or 390x844@3 (none: a
//                      desktop window of 1280 x 720 at the screen's density)
//     --only LIST      some of: size,paint,cpu,ticks,drift,throttled (all of these), and
//                      profile (where the time of 501 ticks back to back and of the start-up
//                      goes, by function), warmth (501 ticks back to back on the slowed CPU in
//                      a fresh page, then in the same page reloaded, whose code the browser
//                      has compiled already: what compiling during a run costs)
//     --json FILE      every number measured, for the record
//     --modules DIR    where playwright-core is installed (build-web/page-driver/node_modules)
//
// Both pages offer the same hook (window.bewegungen: ready, manualTime, tick, recordTimes,
// times, ends, slide), so every figure is taken the same way on both. The drift comes from the
// whole runs of the CPU figure (timer handler calls stamped with performance.now()); when
// those are shorter than a run, or left out, one whole run of the program is made for it.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { completePaint, fix, median, paintProbe, printTable, spread } from './first_paint.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '..', '..');

function parseOptions(argv) {
    const o = {
        program: path.join(top, 'build-web', 'window', 'bewegungen_test.html'),
        floor: path.join(here, 'floor.html'),
        variant: 'history',
        pairs: 3,
        seconds: 51,
        paints: 9,
        runs: 3,
        accel: 3,
        throttle: 4,
        throttled: 1,
        device: '',
        only: 'size,paint,cpu,ticks,drift,throttled',
        json: '',
        modules: process.env.WEB_BENCH_MODULES || path.join(top, 'build-web', 'page-driver', 'node_modules'),
    };
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i].replace(/^--/, '');
        if (!(name in o) || i + 1 >= argv.length)
            throw new Error(`unknown option or missing value: ${argv[i]} (see the head of ${path.basename(fileURLToPath(import.meta.url))})`);
        const value = argv[++i];
        o[name] = typeof o[name] === 'number' ? Number(value) : value;
    }
    o.only = new Set(o.only.split(','));
    o.program = path.resolve(o.program);
    o.floor = path.resolve(o.floor);
    return o;
}

const options = parseOptions(process.argv.slice(2));
const require = createRequire(path.join(options.modules, 'noop.js'));
const { chromium } = require('playwright-core');

const chromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const pages = { program: options.program, floor: options.floor };
// What follows the file's URL when a page is opened: the floor's way of drawing.
const queries = { [options.program]: '', [options.floor]: options.variant === 'segment' ? '' : '?history' };
const urlOf = (file) => pathToFileURL(file).href + (queries[file] ?? '');
const runTicks = 501;
const period = 100;

// ---------------------------------------------------------------- helpers

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const min = (v) => Math.min(...v);
const max = (v) => Math.max(...v);

async function launch() {
    // playwright gives each browser it launches a fresh profile of its own (a new
    // --user-data-dir) and throws it away when the browser closes.
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs, headless: true });
    return { browser, close: () => browser.close() };
}

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;

/// CPU time in ms of every process below this one (the browsers it started and all their
/// children), user and system, with the children they have reaped: the sum, and by kind of
/// Chromium process (browser, renderer, gpu-process, utility, zygote).
function treeCpuMs() {
    const parent = new Map();
    const cpu = new Map();
    const kind = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue; // gone meanwhile
        }
        // The command name may hold spaces and parentheses: the fields follow the last ')'.
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const pid = Number(entry);
        parent.set(pid, Number(fields[1]));
        // utime, stime, cutime, cstime are fields 14 … 17 of the whole line.
        cpu.set(pid, Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]));
        let command = '';
        try {
            command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
        } catch {
            // gone meanwhile: counted without a kind
        }
        kind.set(pid, (command.match(/--type=([a-z-]+)/) || [null, 'browser'])[1]);
    }
    let sum = 0;
    const byKind = {};
    for (const [pid, ticks] of cpu) {
        let p = parent.get(pid);
        while (p && p !== process.pid && parent.has(p)) p = parent.get(p);
        if (p !== process.pid) continue;
        sum += ticks;
        byKind[kind.get(pid)] = (byKind[kind.get(pid)] || 0) + (ticks * 1000) / clockTicks;
    }
    return { total: (sum * 1000) / clockTicks, byKind };
}

/// The browser context of a window of `options.device` (see --device), else of a desktop's.
function deviceContext() {
    const device = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(options.device);
    if (options.device && !device)
        throw new Error(`--device ${options.device}: WIDTHxHEIGHT@DPR, e.g. 768x1024@2`);
    return device
        ? { viewport: { width: Number(device[1]), height: Number(device[2]) },
            deviceScaleFactor: Number(device[3]), hasTouch: true, isMobile: true }
        : { viewport: { width: 1280, height: 720 } };
}

async function openPage(browser, file, { isolated = false, device = false } = {}) {
    const context = await browser.newContext(device ? deviceContext() : { viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    let url = urlOf(file);
    if (isolated) {
        // Served from a made-up secure origin with the headers of cross-origin isolation, so
        // that performance.now() counts in microseconds rather than tenths of a millisecond.
        url = `https://bench.invalid/${path.basename(file)}${queries[file] ?? ''}`;
        const body = fs.readFileSync(file);
        await page.route(url, (route) => route.fulfill({
            status: 200,
            contentType: 'text/html; charset=utf-8',
            headers: { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' },
            body,
        }));
    }
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.bewegungen && window.bewegungen.ready, null, { timeout: 30000 });
    return { context, page };
}

/// Sets the slider for the run's acceleration and clicks "Start"; returns performance.now()
/// just before the click.
async function startRun(page, { record = true, manual = false } = {}) {
    return page.evaluate(({ accel, record, manual }) => {
        const hook = window.bewegungen;
        hook.slide('Speed', -accel);
        if (manual) hook.manualTime(true);
        hook.recordTimes(record);
        const start = performance.now();
        document.getElementById('B_Start').click();
        return start;
    }, { accel: options.accel, record, manual });
}

// ---------------------------------------------------------------- the figures

function measureSize() {
    const size = {};
    for (const [name, file] of Object.entries(pages)) size[name] = fs.statSync(file).size;
    return size;
}

async function measurePaint(browser, file) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.addInitScript(paintProbe);
    // The probe says when it is done: a wait that asked the page (playwright's waitForFunction)
    // would compile and run the driver's own script in it meanwhile, tens of milliseconds of
    // the page's main thread, at a moment that depends on the page's load event.
    let done;
    const told = new Promise((resolve) => (done = resolve));
    await page.exposeBinding('__benchPaintDone', () => done());
    const before = Date.now();
    await page.goto(urlOf(file), { waitUntil: 'commit' });
    await Promise.race([told, sleep(30000).then(() => {
        throw new Error(`no complete paint of ${file} within 30 s`);
    })]);
    const r = await page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        const paint = Object.fromEntries(performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]));
        return { ...window.__benchPaint, timeOrigin: performance.timeOrigin, load: nav ? nav.loadEventEnd : NaN,
            firstContentfulPaint: paint['first-contentful-paint'] ?? NaN };
    });
    await context.close();
    return completePaint(r, r.firstContentfulPaint, before);
}

async function paintFigures() {
    const { browser, close } = await launch();
    const out = { program: [], floor: [] };
    try {
        // A first load of each warms the browser up (its renderer start, the file cache).
        await measurePaint(browser, pages.floor);
        await measurePaint(browser, pages.program);
        for (let i = 0; i < options.paints; ++i)
            for (const name of i % 2 ? ['floor', 'program'] : ['program', 'floor'])
                out[name].push(await measurePaint(browser, pages[name]));
    } finally {
        await close();
    }
    return out;
}

/// One whole run in a browser of its own: CPU of all its processes from the click on
/// "Start" until `seconds` later, and the stamps of the timer's handler calls (their
/// beginnings and ends). `throttle` > 1 slows the page's CPU down that many times
/// (Chromium's CPU throttling, as its developer tools emulate a slow device).
async function cpuRun(file, seconds, throttle = 1) {
    const { browser, close } = await launch();
    try {
        const { page } = await openPage(browser, file, { device: true });
        if (throttle > 1) {
            const cdp = await page.context().newCDPSession(page);
            await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
        }
        await sleep(1000); // start-up work of the page and the browser settles
        const cpu0 = treeCpuMs();
        const wall0 = performance.now();
        const start = await startRun(page);
        await sleep(seconds * 1000);
        const cpu1 = treeCpuMs();
        const wall1 = performance.now();
        const byKind = {};
        for (const [k, ms] of Object.entries(cpu1.byKind)) byKind[k] = ms - (cpu0.byKind[k] || 0);
        const result = await page.evaluate(() => ({
            times: window.bewegungen.times.slice(),
            ends: (window.bewegungen.ends || []).slice(),
            readouts: ['L_Zeit', 'L_Geschwindigkeit', 'L_Ort'].map((id) => document.getElementById(id).textContent),
        }));
        return { cpuMs: cpu1.total - cpu0.total, byKind, wallMs: wall1 - wall0, start, ...result };
    } finally {
        await close();
    }
}

async function cpuFigures() {
    const out = [];
    for (let p = 0; p < options.pairs; ++p) {
        const order = p % 2 ? ['floor', 'program'] : ['program', 'floor'];
        const pair = {};
        for (const name of order) {
            pair[name] = await cpuRun(pages[name], options.seconds);
            const r = pair[name];
            process.stderr.write(`  pair ${p + 1} ${name}: ${fix(r.cpuMs, 0)} ms CPU in ${fix(r.wallMs / 1000, 1)} s, `
                + `${r.times.length} timer calls, ${r.readouts.join(' | ')}\n`);
        }
        out.push(pair);
    }
    return out;
}

/// Whole runs on a CPU slowed down `options.throttle` times, program and floor in turns.
async function throttledFigures() {
    const out = [];
    for (let p = 0; p < options.throttled; ++p) {
        const pair = {};
        for (const name of p % 2 ? ['floor', 'program'] : ['program', 'floor']) {
            // Ten seconds more than a run: periods dropped bring tick 501 that much later.
            pair[name] = await cpuRun(pages[name], options.seconds + 10, options.throttle);
            const r = pair[name];
            const d = drift(r);
            process.stderr.write(`  throttled ${options.throttle}×, pair ${p + 1} ${name}: ${r.times.length} timer calls, `
                + (d ? `tick 501 ${fix(d.lastFromFirst - 50000, 1)} ms off its grid, worst handler ${fix(d.worstHandler, 1)} ms, ` : '')
                + `${r.readouts.join(' | ')}\n`);
        }
        out.push(pair);
    }
    return out;
}

/// Cost of a tick: a run of 501 ticks called back to back with the timer on manual time,
/// each call timed with the page's clock.
async function tickFigures(file) {
    const { browser, close } = await launch();
    const runs = [];
    let resolution = NaN;
    try {
        for (let r = 0; r < options.runs; ++r) {
            const { context, page } = await openPage(browser, file, { isolated: true });
            await startRun(page, { record: false, manual: true });
            const result = await page.evaluate((count) => {
                // the clock's step: the smallest nonzero difference of consecutive readings
                let step = Infinity;
                for (let i = 0, last = performance.now(); i < 100000 && step === Infinity; ++i) {
                    const now = performance.now();
                    if (now > last) step = now - last;
                    last = now;
                }
                const hook = window.bewegungen;
                const costs = [];
                for (let k = 0; k < count; ++k) {
                    const t0 = performance.now();
                    hook.tick();
                    costs.push(performance.now() - t0);
                }
                return { costs, step, isolated: self.crossOriginIsolated,
                    readout: document.getElementById('L_Zeit').textContent };
            }, runTicks);
            resolution = result.step;
            runs.push(result);
            await context.close();
        }
    } finally {
        await close();
    }
    const all = runs.flatMap((r) => r.costs);
    const last = runs.map((r) => r.costs[runTicks - 1]);
    const worst = runs.map((r) => max(r.costs));
    const worstAt = runs.map((r) => r.costs.indexOf(max(r.costs)) + 1);
    const whole = runs.map((r) => r.costs.reduce((a, b) => a + b, 0));
    // Each tick at its best of the runs: a tick held up by another process on the machine
    // in one run is not in every run, while a tick's own work is.
    const best = runs[0].costs.map((_, k) => min(runs.map((r) => r.costs[k])));
    const sorted = [...all].sort((a, b) => a - b);
    return { median: median(all), worst, worstAt, last, whole, resolution,
        worstBest: max(best), worstBestAt: best.indexOf(max(best)) + 1,
        p99: sorted[Math.floor(0.99 * (sorted.length - 1))],
        isolated: runs.every((r) => r.isolated), readouts: runs.map((r) => r.readout) };
}

/// 501 ticks back to back on a CPU slowed `options.throttle` times, in a fresh page (its code
/// compiled as it is first called, and optimised while it runs) and in the same page
/// reloaded (the renderer keeps the compiled code of the same script and WebAssembly): the
/// whole and the heaviest ticks of each.
async function warmthFigures(file) {
    const { browser, close } = await launch();
    const out = {};
    try {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        for (const round of ['fresh', 'reloaded']) {
            if (round === 'fresh') await page.goto(urlOf(file));
            else await page.reload();
            await page.waitForFunction(() => window.bewegungen && window.bewegungen.ready, null, { timeout: 30000 });
            await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.throttle });
            await sleep(1000);
            await startRun(page, { record: false, manual: true });
            const costs = await page.evaluate((count) => {
                const costs = [];
                for (let k = 0; k < count; ++k) {
                    const t0 = performance.now();
                    window.bewegungen.tick();
                    costs.push(performance.now() - t0);
                }
                return costs;
            }, runTicks);
            await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
            out[round] = { whole: costs.reduce((a, b) => a + b, 0),
                heaviest: costs.map((c, i) => [c, i + 1]).sort((a, b) => b[0] - a[0]).slice(0, 5) };
        }
        await context.close();
    } finally {
        await close();
    }
    return out;
}

/// Where a tick's time goes: the JavaScript profiler over a run of 501 ticks back to back,
/// self time by function (the work of the page that a function asks for synchronously, such
/// as a layout to measure an element, counts to that function).
async function tickProfile(file) {
    const { browser, close } = await launch();
    try {
        const { page } = await openPage(browser, file, { isolated: true });
        await startRun(page, { record: false, manual: true });
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
        await cdp.send('Profiler.start');
        await page.evaluate((count) => { for (let k = 0; k < count; ++k) window.bewegungen.tick(); }, runTicks);
        const { profile } = await cdp.send('Profiler.stop');
        return selfTimes(profile);
    } finally {
        await close();
    }
}

/// Where the start-up goes: the JavaScript profiler from the navigation until the hook is
/// ready, self time by function.
async function startupProfile(file) {
    const { browser, close } = await launch();
    try {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const page = await context.newPage();
        await page.goto('about:blank');
        const cdp = await context.newCDPSession(page);
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
        await cdp.send('Profiler.start');
        await page.goto(urlOf(file), { waitUntil: 'load' });
        await page.waitForFunction(() => window.bewegungen && window.bewegungen.ready, null, { timeout: 30000 });
        const { profile } = await cdp.send('Profiler.stop');
        return selfTimes(profile);
    } finally {
        await close();
    }
}

/// Self time by function of a profile of the DevTools protocol, the 15 largest, in ms.
function selfTimes(profile) {
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    let total = 0;
    profile.samples.forEach((id, i) => {
        const dt = profile.timeDeltas[i] / 1000;
        const f = byId.get(id).callFrame;
        const where = f.url && !f.url.startsWith('https://bench.invalid') && !f.url.startsWith('file:') ? ` ${f.url}` : '';
        const name = `${f.functionName || '(anonymous)'}${where}`;
        self.set(name, (self.get(name) || 0) + dt);
        total += dt;
    });
    return { total, top: [...self].sort((a, b) => b[1] - a[1]).slice(0, 15) };
}

/// The time keeping of one real-time run from the stamps of its timer handler calls.
function drift(run) {
    const t = run.times.slice(0, runTicks);
    if (t.length < runTicks) return null;
    const late = t.map((time, i) => time - run.start - (i + 1) * period);
    const worstLate = max(late);
    let gap = 0;
    for (let i = 1; i < t.length; ++i) gap = Math.max(gap, t[i] - t[i - 1]);
    // How long each handler took, its drawing brought to the canvases included (the page's
    // own frame work after it is not in it).
    const ends = (run.ends || []).slice(0, runTicks);
    const handler = ends.length === runTicks ? ends.map((end, i) => end - t[i]) : [];
    return {
        worstHandler: handler.length ? max(handler) : NaN,
        worstHandlerTick: handler.length ? handler.indexOf(max(handler)) + 1 : NaN,
        medianHandler: handler.length ? median(handler) : NaN,
        // Periods that passed without their tick: tick 501 comes that many periods late.
        dropped: Math.round((t[runTicks - 1] - t[0] - (runTicks - 1) * period) / period),
        last: t[runTicks - 1] - run.start, // due at 501 periods after the click
        lastFromFirst: t[runTicks - 1] - t[0], // due at 500 periods
        worstLate,
        worstTick: late.indexOf(worstLate) + 1,
        over25: late.filter((x) => x > 25).length,
        earliest: min(late),
        longestGap: gap,
    };
}

// ---------------------------------------------------------------- the run

const results = { when: new Date().toISOString(), options: { ...options, only: [...options.only] },
    machine: { cpus: os.cpus().length, model: os.cpus()[0]?.model, load: os.loadavg() } };
for (const [name, file] of Object.entries(pages))
    if (!fs.existsSync(file)) throw new Error(`no ${name} page at ${file}`);
process.stderr.write(`program: ${urlOf(pages.program)}\nfloor:   ${urlOf(pages.floor)}\n`);

if (options.only.has('size')) results.size = measureSize();
if (options.only.has('paint')) {
    process.stderr.write(`first paint: ${options.paints} loads of each …\n`);
    results.paint = await paintFigures();
}
if (options.only.has('ticks')) {
    process.stderr.write(`cost of a tick: ${options.runs} runs of ${runTicks} ticks back to back, each …\n`);
    results.ticks = { program: await tickFigures(pages.program), floor: await tickFigures(pages.floor) };
}
if (options.only.has('profile')) {
    process.stderr.write('profiles of 501 ticks back to back and of the start-up …\n');
    results.profile = {
        'program, 501 ticks': await tickProfile(pages.program),
        'floor, 501 ticks': await tickProfile(pages.floor),
        'program, start-up': await startupProfile(pages.program),
        'floor, start-up': await startupProfile(pages.floor),
    };
    for (const [name, p] of Object.entries(results.profile)) {
        console.log(`\n${name}: ${fix(p.total, 1)} ms in the profile; self time by function, ms:`);
        for (const [fn, ms] of p.top) console.log(`  ${fix(ms, 1).padStart(7)}  ${fn}`);
    }
}
if (options.only.has('warmth')) {
    process.stderr.write(`warmth: 501 ticks back to back on a CPU ${options.throttle}× slower, fresh and reloaded …\n`);
    results.warmth = { program: await warmthFigures(pages.program), floor: await warmthFigures(pages.floor) };
}
if (options.only.has('cpu')) {
    process.stderr.write(`CPU: ${options.pairs} pairs of ${options.seconds} s runs …\n`);
    results.cpu = await cpuFigures();
}
if (options.only.has('throttled')) {
    process.stderr.write(`throttled: ${options.throttled} pairs of ${options.seconds} s runs on a CPU ${options.throttle}× slower`
        + `${options.device ? ` in a window of ${options.device} with touch` : ''} …\n`);
    results.throttled = await throttledFigures();
}
if (options.only.has('drift')) {
    const fromCpu = (results.cpu || []).map((pair) => pair.program).filter((r) => drift(r));
    if (!fromCpu.length) {
        process.stderr.write('drift: a whole run of the program …\n');
        fromCpu.push(await cpuRun(pages.program, 51));
    }
    results.drift = {
        program: fromCpu.map(drift).filter(Boolean),
        stamps: fromCpu.map((r) => ({ start: r.start, times: r.times })),
        floor: (results.cpu || []).map((pair) => drift(pair.floor)).filter(Boolean),
    };
}

// ---------------------------------------------------------------- the table

const rows = [];
const row = (...cells) => rows.push(cells);
row('figure', 'goal', 'program', 'floor', 'program / floor');
if (results.size) {
    const { program, floor } = results.size;
    row('HTML file, KB', '≤ 1024', fix(program / 1024, 1), fix(floor / 1024, 1), fix(program / floor, 1));
}
if (results.paint) {
    const fig = (key) => ['program', 'floor'].map((n) => results.paint[n].map((r) => r[key]));
    const ratio = (p, f) => p.map((x, i) => x / f[i]);
    for (const [key, label, goal] of [
        ['complete', 'first complete paint, ms after navigation start', 'ratio ≤ 1.2'],
        ['fromGoto', '  the same from the request to navigate, ms', '–'],
        ['ready', '  hook ready, ms', '–'],
        ['frame', '  frame of the complete page begins (animation frame), ms', '–'],
        ['firstContentfulPaint', '  first contentful paint shown (timeline), ms', '–'],
    ]) {
        const [p, f] = fig(key);
        row(label, goal, spread(p, 0), spread(f, 0), spread(ratio(p, f), 2));
    }
}
if (results.cpu) {
    const pct = (r) => (100 * r.cpuMs) / r.wallMs;
    const p = results.cpu.map((pair) => pct(pair.program));
    const f = results.cpu.map((pair) => pct(pair.floor));
    const ratios = results.cpu.map((pair) => pair.program.cpuMs / pair.floor.cpuMs);
    row(`CPU of a ${options.seconds} s run, all of Chromium, % of a core`, 'ratio ≤ 1.1', spread(p, 2), spread(f, 2), spread(ratios, 2));
    row('  pair by pair: program / floor = ratio', '',
        results.cpu.map((pair, i) => `${fix(p[i], 2)} / ${fix(f[i], 2)} = ${fix(ratios[i], 2)}`).join('; '), '', '');
    const perTick = (r) => r.cpuMs / Math.max(1, Math.min(runTicks, r.times.length));
    row('  CPU per tick, ms', '–', spread(results.cpu.map((x) => perTick(x.program)), 2),
        spread(results.cpu.map((x) => perTick(x.floor)), 2), '');
    for (const k of ['renderer', 'gpu-process', 'browser', 'utility', 'zygote']) {
        const share = (name) => results.cpu.map((pair) => (100 * (pair[name].byKind[k] || 0)) / pair[name].wallMs);
        const p = share('program'), f = share('floor');
        if (max([...p, ...f]) > 0)
            row(`  ${k} processes, % of a core`, '–', spread(p, 2), spread(f, 2), fix(median(p) / median(f), 2));
    }
}
if (results.ticks) {
    const { program, floor } = results.ticks;
    const us = (x) => x * 1000;
    row('tick back to back, median, µs', '≤ 3 × floor', fix(us(program.median), 0), fix(us(floor.median), 0), fix(program.median / floor.median, 1));
    row('  worst tick of a run, µs (tick)', '–', program.worst.map((w, i) => `${fix(us(w), 0)} (${program.worstAt[i]})`).join(', '),
        floor.worst.map((w, i) => `${fix(us(w), 0)} (${floor.worstAt[i]})`).join(', '), '');
    row(`  worst tick, each tick at its best of ${options.runs} runs, µs (tick)`, '≤ 5000',
        `${fix(us(program.worstBest), 0)} (${program.worstBestAt})`, `${fix(us(floor.worstBest), 0)} (${floor.worstBestAt})`,
        fix(program.worstBest / floor.worstBest, 1));
    row('  99th percentile of all ticks, µs', '–', fix(us(program.p99), 0), fix(us(floor.p99), 0), fix(program.p99 / floor.p99, 1));
    row('  tick 501, µs', '–', spread(program.last.map(us), 0), spread(floor.last.map(us), 0), '');
    row('  501 ticks back to back, ms', '–', spread(program.whole, 1), spread(floor.whole, 1), fix(median(program.whole) / median(floor.whole), 1));
    row('  clock step, µs (cross-origin isolated)', '', `${fix(us(program.resolution), 1)} (${program.isolated})`,
        `${fix(us(floor.resolution), 1)} (${floor.isolated})`, '');
}
if (results.drift) {
    const d = results.drift;
    const col = (list, key, offset) => spread(list.map((x) => x[key] - offset), 1);
    row('tick 501 − tick 1 − 50 s, ms', '± 25', col(d.program, 'lastFromFirst', 50000), col(d.floor, 'lastFromFirst', 50000), '');
    row('  tick 501 − click − 50.1 s, ms', '–', col(d.program, 'last', 50100), col(d.floor, 'last', 50100), '');
    row('  latest tick against k × 100 ms after the click, ms', '≤ 25', col(d.program, 'worstLate', 0), col(d.floor, 'worstLate', 0), '');
    row('  earliest tick, ms', '–', col(d.program, 'earliest', 0), col(d.floor, 'earliest', 0), '');
    row('  longest gap between ticks, ms', '–', col(d.program, 'longestGap', 0), col(d.floor, 'longestGap', 0), '');
    row('  timer handler, median / worst, ms', '–',
        `${col(d.program, 'medianHandler', 0)} / ${col(d.program, 'worstHandler', 0)}`,
        `${col(d.floor, 'medianHandler', 0)} / ${col(d.floor, 'worstHandler', 0)}`, '');
}
if (results.throttled) {
    const runs = (name) => results.throttled.map((pair) => drift(pair[name])).filter(Boolean);
    const p = runs('program'), f = runs('floor');
    const col = (list, key, offset = 0, d = 1) => spread(list.map((x) => x[key] - offset), d);
    const x = options.throttle;
    row(`CPU ${x}× slower: periods dropped in a run`, '0', p.map((r) => r.dropped).join(', '), f.map((r) => r.dropped).join(', '), '');
    row(`  tick 501 − tick 1 − 50 s, ms`, '± 25', col(p, 'lastFromFirst', 50000), col(f, 'lastFromFirst', 50000), '');
    row(`  latest tick against k × 100 ms after the click, ms`, '–', col(p, 'worstLate'), col(f, 'worstLate'), '');
    row(`  timer handler, median, ms`, '–', col(p, 'medianHandler', 0, 2), col(f, 'medianHandler', 0, 2), '');
    row(`  timer handler, worst, ms (tick)`, '≤ 50', p.map((r) => `${fix(r.worstHandler, 1)} (${r.worstHandlerTick})`).join(', '),
        f.map((r) => `${fix(r.worstHandler, 1)} (${r.worstHandlerTick})`).join(', '), '');
    row(`  CPU of the run, all of Chromium, % of a core`, '–',
        spread(results.throttled.map((pair) => (100 * pair.program.cpuMs) / pair.program.wallMs), 2),
        spread(results.throttled.map((pair) => (100 * pair.floor.cpuMs) / pair.floor.wallMs), 2), '');
}
if (results.warmth) {
    const { program, floor } = results.warmth;
    const heaviest = (r) => r.heaviest.map(([ms, tick]) => `${fix(ms, 1)} (${tick})`).join(', ');
    for (const round of ['fresh', 'reloaded']) {
        row(`CPU ${options.throttle}× slower, 501 ticks back to back, ${round} page, ms`, '–',
            fix(program[round].whole, 0), fix(floor[round].whole, 0), fix(program[round].whole / floor[round].whole, 1));
        row('  heaviest ticks, ms (tick)', '–', heaviest(program[round]), heaviest(floor[round]), '');
    }
}

printTable(`median (min … max); ${new Date().toISOString()}, load ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`, rows);

if (options.json) fs.writeFileSync(options.json, JSON.stringify(results, null, 1));
