// The browser edition next to its floor page in three engines: Chromium (headless, through
// playwright-core), Firefox ESR (headless, WebDriver BiDi through puppeteer-core) and
// WebKitGTK (WebKitWebDriver, a real window on the X display it is given). The engines are
// driven by tests/web/engines.mjs. For each engine:
//   - browser start: from the launch until an empty page is there (a fresh browser with a
//     fresh profile each time; for WebKit the driver, then the browser its session starts),
//   - cold first complete paint: the first page that fresh browser loads,
//   - warm first complete paint: the same tab loads the page again (about:blank between),
//   - CPU of a whole run (all processes the engine started, user and system, from /proc),
//     program and floor in turns, pair by pair, each run in a fresh browser; the X server's
//     CPU beside it (only WebKit draws to it).
//
//   node bench/web/engines_bench.mjs [options]
//     --engines LIST   some of chromium,firefox,webkit (all three)
//     --program FILE   the program's test build (build-web/window/bewegungen_test.html)
//     --floor FILE     the floor page (bench/web/floor.html)
//     --variant V      how the floor draws its curves: history or segment (history)
//     --colds N        fresh browsers per page and engine for browser start and cold paint (3)
//     --paints N       warm loads of each page per engine, in turns (5)
//     --pairs N        pairs of whole runs per engine for the CPU figure (2)
//     --seconds S      length of each of those runs after the click on "Start" (51)
//     --accel A        the acceleration of every run, in m/s^2 (3; the slider at -A)
//     --only LIST      some of: paint,cpu (both)
//     --json FILE      every number measured, for the record
//     --modules DIR    where playwright-core and puppeteer-core are installed
//                      (build-web/page-driver/node_modules, as scripts/web_test installs them)
//
// First complete paint is defined as in web_bench.mjs: the page's hook says ready, every
// picture is decoded and the fonts are loaded, and the first animation frame that begins
// with the page so has run; the time is the later of that frame and the timeline's first
// contentful paint, in ms after the navigation start. WebKit's classic WebDriver has no
// script that runs before the page's own, so in every engine the probe is the first script
// of a copy of the page (in a temporary folder), which comes to the same.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { completePaint, fix as fixTo, median, paintProbe, printTable, spread as spreadTo } from './first_paint.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '..', '..');

function parseOptions(argv) {
    const o = {
        engines: 'chromium,firefox,webkit',
        program: path.join(top, 'build-web', 'window', 'bewegungen_test.html'),
        floor: path.join(here, 'floor.html'),
        variant: 'history',
        colds: 3,
        paints: 5,
        pairs: 2,
        seconds: 51,
        accel: 3,
        only: 'paint,cpu',
        json: '',
        modules: process.env.WEB_TEST_MODULES || path.join(top, 'build-web', 'page-driver', 'node_modules'),
    };
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i].replace(/^--/, '');
        if (!(name in o) || i + 1 >= argv.length)
            throw new Error(`unknown option or missing value: ${argv[i]} (see the head of engines_bench.mjs)`);
        const value = argv[++i];
        o[name] = typeof o[name] === 'number' ? Number(value) : value;
    }
    o.engines = o.engines.split(',').map((e) => e.trim()).filter(Boolean);
    o.only = new Set(o.only.split(','));
    o.program = path.resolve(o.program);
    o.floor = path.resolve(o.floor);
    o.modules = path.resolve(o.modules);
    return o;
}

const options = parseOptions(process.argv.slice(2));
for (const [name, file] of [['program', options.program], ['floor', options.floor]])
    if (!fs.existsSync(file)) throw new Error(`no ${name} page at ${file}`);

// What the engine layer reads at its import; the desktop's exporter is not needed here.
process.env.WEB_TEST_MODULES = options.modules;
process.env.BEWEGUNGEN_PAGE = options.program;
process.env.RUN_EXPORT ||= path.join(top, 'build', 'tools', 'run_export', 'run_export');
const { launchEngine } = await import(pathToFileURL(path.join(top, 'tests', 'web', 'engines.mjs')).href);

const pages = { program: options.program, floor: options.floor };
const query = { program: '', floor: options.variant === 'segment' ? '' : '?history' };
const runTicks = 501;

// ---------------------------------------------------------------- helpers

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const finite = (v) => v.filter(Number.isFinite);
// Whole milliseconds unless told.
const fix = (x, d = 0) => fixTo(x, d);
const spread = (v, d = 0) => spreadTo(v, d);

async function waitFor(what, condition, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await condition();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(20);
    }
}

// Copies of both pages with the probe as their first script (after the character set).
const probeFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'engines-bench-'));
process.on('exit', () => fs.rmSync(probeFolder, { recursive: true, force: true }));
const probed = {};
for (const [name, file] of Object.entries(pages)) {
    const html = fs.readFileSync(file, 'utf8');
    const at = html.search(/<meta charset="utf-8">/i);
    if (at < 0) throw new Error(`${file}: no <meta charset="utf-8"> to put the probe after`);
    const end = html.indexOf('>', at) + 1;
    const copy = path.join(probeFolder, path.basename(file));
    fs.writeFileSync(copy, `${html.slice(0, end)}\n<script>(${paintProbe})();</script>${html.slice(end)}`);
    probed[name] = pathToFileURL(copy).href + query[name];
}
const plain = Object.fromEntries(Object.entries(pages).map(([n, f]) => [n, pathToFileURL(f).href + query[n]]));

/// Loads page `name` (with the probe) in `page`; its first complete paint.
async function timeLoad(page, name) {
    const before = Date.now();
    await page.goto(probed[name]);
    const read = () => page.evaluate(() => {
        const r = window.__benchPaint;
        if (!r || !r.done) return null;
        const fcp = performance.getEntriesByName('first-contentful-paint')[0];
        const nav = performance.getEntriesByType('navigation')[0];
        return { ...r, timeOrigin: performance.timeOrigin, fcp: fcp ? fcp.startTime : null,
            load: nav ? nav.loadEventEnd : null };
    });
    let r = await waitFor(`the complete paint of the ${name}`, read);
    // The timeline's first contentful paint may follow the frame a little.
    const end = Date.now() + 3000;
    while (r.fcp === null && Date.now() < end) {
        await sleep(20);
        r = await read();
    }
    return completePaint(r, r.fcp, before);
}

/// A fresh browser of `engine` with an empty page: { browser, page, startMs }.
async function start(engine) {
    const t0 = performance.now();
    const browser = await launchEngine(engine);
    try {
        const page = await browser.newPage({ blank: true });
        return { browser, page, startMs: performance.now() - t0 };
    } catch (error) {
        await browser.close();
        throw error;
    }
}

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;

/// CPU time in ms of every process below this one (user and system, with the children they
/// have reaped), by process name, and of the X server of $DISPLAY.
function cpuNow() {
    const parent = new Map();
    const info = new Map();
    const display = (process.env.DISPLAY || '').replace(/\.\d+$/, '');
    let xServer = NaN;
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue; // gone meanwhile
        }
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const ms = ((Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14])) * 1000) / clockTicks;
        parent.set(Number(entry), Number(fields[1]));
        info.set(Number(entry), { name, ms });
        if (display && name === 'Xvfb') {
            let command = '';
            try {
                command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
            } catch {
                continue;
            }
            if (command.includes(display)) xServer = ms;
        }
    }
    let total = 0;
    const byName = {};
    for (const [pid, { name, ms }] of info) {
        let p = parent.get(pid);
        while (p && p !== process.pid && parent.has(p)) p = parent.get(p);
        if (p !== process.pid) continue;
        total += ms;
        byName[name] = (byName[name] || 0) + ms;
    }
    return { total, byName, xServer };
}

// ---------------------------------------------------------------- the figures

async function paintFigures(engine) {
    const out = { startMs: [], cold: { program: [], floor: [] }, warm: { program: [], floor: [] } };
    // One start not counted: the engine's files come into the page cache.
    {
        const { browser } = await start(engine);
        await browser.close();
    }
    for (let i = 0; i < 2 * options.colds; ++i) {
        const name = (i >> 1) % 2 === i % 2 ? 'program' : 'floor'; // program, floor, floor, program, ...
        const { browser, page, startMs } = await start(engine);
        try {
            const r = await timeLoad(page, name);
            out.startMs.push(startMs);
            out.cold[name].push({ startMs, ...r });
            process.stderr.write(`  ${engine} cold ${name}: browser start ${fix(startMs)} ms, `
                + `complete paint ${fix(r.complete)} ms after navigation start (${fix(r.fromGoto)} ms after the request)\n`);
        } finally {
            await browser.close();
        }
    }
    const { browser, page } = await start(engine);
    try {
        for (const name of ['floor', 'program']) await timeLoad(page, name);
        for (let i = 0; i < options.paints; ++i)
            for (const name of i % 2 ? ['floor', 'program'] : ['program', 'floor']) {
                await page.goto('about:blank');
                out.warm[name].push(await timeLoad(page, name));
            }
    } finally {
        await browser.close();
    }
    return out;
}

/// One whole run in a fresh browser: CPU from the click on "Start" until `seconds` later.
async function cpuRun(engine, name) {
    const { browser, page } = await start(engine);
    try {
        await page.goto(plain[name]);
        await waitFor('the page\'s hook', () => page.evaluate(() => !!(window.bewegungen && window.bewegungen.ready)));
        await sleep(1000); // start-up work of the page and the browser settles
        const cpu0 = cpuNow();
        const wall0 = performance.now();
        await page.evaluate((accel) => {
            const hook = window.bewegungen;
            hook.slide('Speed', -accel);
            hook.recordTimes(true);
            document.getElementById('B_Start').click();
        }, options.accel);
        await sleep(options.seconds * 1000);
        const cpu1 = cpuNow();
        const wallMs = performance.now() - wall0;
        const byName = {};
        for (const [k, ms] of Object.entries(cpu1.byName)) byName[k] = ms - (cpu0.byName[k] || 0);
        const result = await page.evaluate(() => ({
            ticks: window.bewegungen.times.length,
            readouts: ['L_Zeit', 'L_Geschwindigkeit', 'L_Ort'].map((id) => document.getElementById(id).textContent),
        }));
        return { cpuMs: cpu1.total - cpu0.total, xMs: cpu1.xServer - cpu0.xServer, byName, wallMs, ...result };
    } finally {
        await browser.close();
    }
}

async function cpuFigures(engine) {
    const out = [];
    for (let p = 0; p < options.pairs; ++p) {
        const pair = {};
        for (const name of p % 2 ? ['floor', 'program'] : ['program', 'floor']) {
            const r = (pair[name] = await cpuRun(engine, name));
            process.stderr.write(`  ${engine} pair ${p + 1} ${name}: ${fix(r.cpuMs)} ms CPU in ${fix(r.wallMs / 1000, 1)} s `
                + `(X server ${fix(r.xMs)} ms), ${r.ticks} timer calls, ${r.readouts.join(' | ')}\n`);
        }
        out.push(pair);
    }
    return out;
}

// ---------------------------------------------------------------- the run

const results = { when: new Date().toISOString(), options: { ...options, only: [...options.only] },
    machine: { cpus: os.cpus().length, model: os.cpus()[0]?.model, loadBefore: os.loadavg() }, engines: {} };
process.stderr.write(`program: ${plain.program}\nfloor:   ${plain.floor}\n`);
for (const engine of options.engines) {
    const e = (results.engines[engine] = {});
    if (options.only.has('paint')) {
        process.stderr.write(`${engine}: ${options.colds} fresh browsers per page, ${options.paints} warm loads of each …\n`);
        e.paint = await paintFigures(engine);
    }
    if (options.only.has('cpu')) {
        process.stderr.write(`${engine}: CPU, ${options.pairs} pairs of ${options.seconds} s runs …\n`);
        e.cpu = await cpuFigures(engine);
    }
}
results.machine.loadAfter = os.loadavg();

// ---------------------------------------------------------------- the table

const rows = [['engine', 'figure', 'program', 'floor', 'program / floor']];
for (const [engine, e] of Object.entries(results.engines)) {
    if (e.paint) {
        const { cold, warm, startMs } = e.paint;
        const col = (list, key) => list.map((r) => r[key]);
        rows.push([engine, 'browser start (launch to an empty page), ms', spread(startMs), '', '']);
        for (const [label, list, key] of [
            ['cold first complete paint, ms after navigation start', cold, 'complete'],
            ['  the same from the request to navigate, ms', cold, 'fromGoto'],
            ['warm first complete paint, ms after navigation start', warm, 'complete'],
            ['  the same from the request to navigate, ms', warm, 'fromGoto'],
            ['  hook ready (warm), ms', warm, 'ready'],
        ]) {
            const p = col(list.program, key), f = col(list.floor, key);
            rows.push([engine, label, spread(p), spread(f), fix(median(p) / median(f), 2)]);
        }
        if ([...warm.program, ...cold.program].some((r) => r.fcp === null))
            rows.push([engine, '  (no first-contentful-paint entry: the frame alone)', '', '', '']);
    }
    if (e.cpu) {
        const pct = (r, key = 'cpuMs') => (100 * r[key]) / r.wallMs;
        const p = e.cpu.map((pair) => pct(pair.program)), f = e.cpu.map((pair) => pct(pair.floor));
        const ratios = e.cpu.map((pair) => pair.program.cpuMs / pair.floor.cpuMs);
        rows.push([engine, `CPU of a ${options.seconds} s run, the engine's processes, % of a core`,
            spread(p, 2), spread(f, 2), spread(ratios, 2)]);
        rows.push([engine, '  pair by pair: program / floor = ratio',
            e.cpu.map((pair, i) => `${fix(p[i], 2)} / ${fix(f[i], 2)} = ${fix(ratios[i], 2)}`).join('; '), '', '']);
        const xp = e.cpu.map((pair) => pct(pair.program, 'xMs')), xf = e.cpu.map((pair) => pct(pair.floor, 'xMs'));
        if (finite([...xp, ...xf]).length)
            rows.push([engine, '  the X server beside it, % of a core', spread(xp, 2), spread(xf, 2), '']);
        const names = {};
        for (const pair of e.cpu)
            for (const [n, ms] of Object.entries(pair.program.byName)) names[n] = (names[n] || 0) + ms;
        const busiest = Object.entries(names).sort((a, b) => b[1] - a[1]).slice(0, 3).map(([n]) => n);
        for (const n of busiest) {
            const share = (name) => e.cpu.map((pair) => (100 * (pair[name].byName[n] || 0)) / pair[name].wallMs);
            rows.push([engine, `  ${n}, % of a core`, spread(share('program'), 2), spread(share('floor'), 2), '']);
        }
        rows.push([engine, '  timer calls in the run', spread(e.cpu.map((x) => x.program.ticks)), spread(e.cpu.map((x) => x.floor.ticks)), '']);
    }
}
printTable(`median (min … max); ${new Date().toISOString()}, load ${results.machine.loadBefore.map((x) => x.toFixed(2)).join(' ')}`
    + ` before, ${results.machine.loadAfter.map((x) => x.toFixed(2)).join(' ')} after`, rows);

if (options.json) fs.writeFileSync(options.json, JSON.stringify(results, null, 1));
