// What every browser test needs: Debian's chromium driven by playwright-core, the page opened
// from file:// with every request it makes recorded, the desktop window's answers from
// run_export, and a script played on both sides.
//
// Environment (scripts/web_test sets it):
//   BEWEGUNGEN_PAGE    the page, build-web/window/bewegungen.html
//   RUN_EXPORT         the desktop exporter, build/tools/run_export/run_export
//   WEB_TEST_MODULES   the node_modules folder that holds playwright-core
//   CHROMIUM           the browser (default /usr/bin/chromium)
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

function required(name) {
    const value = process.env[name];
    if (!value)
        throw new Error(`${name} is not set (scripts/web_test sets it)`);
    return value;
}

const modules = resolve(required('WEB_TEST_MODULES'));
const { chromium } = createRequire(join(modules, 'bewegungen-web-tests.cjs'))('playwright-core');

export const pagePath = resolve(required('BEWEGUNGEN_PAGE'));
export const pageUrl = pathToFileURL(pagePath).href;
const runExportPath = resolve(required('RUN_EXPORT'));

// The language both sides use: a comma as decimal separator.
export const language = { browser: 'de-DE', desktop: 'de_DE.UTF-8' };

const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync'];

/// A fresh chromium. playwright gives it a new, empty profile of its own (a temporary
/// --user-data-dir it removes on close; it refuses one passed as a flag).
export async function launchBrowser() {
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: chromiumFlags,
        headless: true,
    });
    return { browser, close: () => browser.close() };
}

/// Opens the page in a new context of `browser` and waits for the program's window.
/// Returns { context, page, requests, errors }: every URL the page asked for, in order, and
/// every error the page's scripts threw.
/// options: viewport, deviceScaleFactor, locale, permissions, hasTouch, isMobile (a phone's or
/// tablet's browser: the viewport meta counts), initScript (run before the page's own).
export async function openPage(browser, options = {}) {
    const context = await browser.newContext({
        viewport: options.viewport ?? { width: 1024, height: 768 },
        deviceScaleFactor: options.deviceScaleFactor ?? 1,
        locale: options.locale ?? language.browser,
        permissions: options.permissions ?? [],
        hasTouch: options.hasTouch ?? false,
        isMobile: options.isMobile ?? false,
    });
    const requests = [];
    context.on('request', request => requests.push(request.url()));
    const page = await context.newPage();
    page.on('websocket', socket => requests.push(socket.url()));
    if (options.initScript)
        await page.addInitScript(options.initScript);
    const errors = [];
    page.on('pageerror', error => errors.push(String(error)));
    await page.goto(pageUrl);
    try {
        await page.waitForFunction(() => window.bewegungen && window.bewegungen.ready === true,
            null, { timeout: 20000 });
    } catch (error) {
        throw new Error(`the page never became ready (bewegungen.ready): ${error.message}`
            + (errors.length ? `\npage errors: ${errors.join('\n')}` : ''));
    }
    await page.evaluate(() => window.bewegungen.manualTime(true));
    return { context, page, requests, errors };
}

/// The desktop window's answer to `run_export args...`: its JSON lines, parsed.
async function runExport(args, locale = language.desktop) {
    let output;
    try {
        ({ stdout: output } = await promisify(execFile)(runExportPath, args, {
            encoding: 'utf8',
            maxBuffer: 1 << 30,
            env: { ...process.env, LC_ALL: locale, QT_QPA_PLATFORM: 'offscreen' },
        }));
    } catch (error) {
        // Qt's notes on standard error are no news when it works; a failure carries them.
        throw new Error(`run_export ${args.join(' ')} failed: ${error.message}\n${error.stderr ?? ''}`);
    }
    return output.split('\n').filter(line => line.trim() !== '').map(line => JSON.parse(line));
}

/// The desktop's controls: [{name, kind, left, top, width, height, visible, caption?, ...}].
export async function desktopLayout() {
    return (await runExport(['layout']))[0].controls;
}

/// Plays `script` in the desktop window under the locale `locale`; the lines it printed.
export async function playOnDesktop(script, locale = language.desktop) {
    const folder = mkdtempSync(join(tmpdir(), 'bewegungen-script-'));
    try {
        const file = join(folder, 'script.json');
        writeFileSync(file, JSON.stringify(script));
        return await runExport(['run', file], locale);
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// ---- In the page. ----

/// Runs in the page: `count` ticks, and after each the readouts and the graphs'
/// fingerprints (FNV-1a 32-bit over R,G,B row by row). A pixel that is not opaque is noted.
function ticksInPage({ count, first, record }) {
    const readoutIds = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'];
    const graphIds = ['Bild1', 'Bild2', 'Bild3'];
    const fingerprint = id => {
        const canvas = document.getElementById(id);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        // In signed 32 bits until the end: the same bits, and fast.
        let hash = 0x811c9dc5 | 0;
        let translucent = 0;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i + 3] !== 255)
                ++translucent;
            hash = Math.imul(hash ^ data[i], 16777619);
            hash = Math.imul(hash ^ data[i + 1], 16777619);
            hash = Math.imul(hash ^ data[i + 2], 16777619);
        }
        return { hash: (hash >>> 0).toString(16).padStart(8, '0'), translucent };
    };
    const lines = [];
    for (let k = 0; k < count; ++k) {
        window.bewegungen.tick();
        if (!record)
            continue;
        const prints = graphIds.map(fingerprint);
        lines.push({
            tick: first + k,
            readouts: readoutIds.map(id => document.getElementById(id).textContent),
            graphs: prints.map(p => p.hash),
            translucent: prints.map(p => p.translucent),
        });
    }
    return lines;
}

/// Runs in the page: the three graphs as base64 R,G,B bytes, and how many pixels are not opaque.
function dumpInPage() {
    return ['Bild1', 'Bild2', 'Bild3'].map(id => {
        const canvas = document.getElementById(id);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        let translucent = 0;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i + 3] !== 255)
                ++translucent;
            binary += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
        }
        return { rgb: btoa(binary), translucent };
    });
}

/// Runs in the page: each control as the user sees it, relative to the form's corner.
export function measureControls(names) {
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
            role: element.getAttribute('role'),
            visible: shown,
            // A hidden control has no box: its place is what its style says.
            left: shown ? box.left - form.left : parseFloat(element.style.left),
            top: shown ? box.top - form.top : parseFloat(element.style.top),
            width: shown ? box.width : parseFloat(element.style.width),
            height: shown ? box.height : parseFloat(element.style.height),
            text: element.textContent,
            // The slider holds the acceleration, the negated position.
            position: element.getAttribute('role') === 'slider'
                ? -Number(element.getAttribute('aria-valuenow')) : null,
            canvasSize: element.tagName === 'CANVAS' ? [element.width, element.height] : null,
        };
    });
}

/// Where the browser's controls (measureControls) differ from the desktop's (run_export's
/// "controls"): place, size (but a label's, which depends on the fonts), visibility,
/// captions and the slider's position. Readable lines; empty when they agree.
export function controlDifferences(desktop, browser) {
    const problems = [];
    desktop.forEach((d, i) => {
        const b = browser[i];
        if (!b || b.missing) {
            problems.push(`${d.name}: no element with this id`);
            return;
        }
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
        if (d.kind === 'trackbar' && b.position !== d.position)
            problems.push(`${d.name}: position ${b.position} in the browser, ${d.position} on the desktop`);
    });
    return problems;
}

/// Reads the text Ctrl+C puts on the clipboard: presses it, then reads the clipboard.
export async function copyRunTable(page) {
    await page.keyboard.press('Control+KeyC');
    return page.evaluate(() => navigator.clipboard.readText());
}

/// Plays `script` in the page as a user would: the slider through bewegungen.slide, the
/// buttons by real clicks, the timer by bewegungen.tick(). The same lines as the desktop's;
/// with `record` false, ticks are only played, not read.
export async function playInBrowser(page, script, { record = true } = {}) {
    const lines = [];
    let tick = 0;
    for (const step of script) {
        const [kind, argument] = step;
        if (kind === 'slider') {
            await page.evaluate(p => window.bewegungen.slide('Speed', p), argument);
        } else if (kind === 'click') {
            await page.click(`#${argument}`);
        } else if (kind === 'ticks') {
            // In chunks, so that no single evaluation runs for long.
            for (let left = argument; left > 0; left -= 100) {
                const count = Math.min(left, 100);
                lines.push(...await page.evaluate(ticksInPage, { count, first: tick + 1, record }));
                tick += count;
            }
        } else if (kind === 'table') {
            lines.push({ tick, table: await copyRunTable(page) });
        } else if (kind === 'controls') {
            const names = ['Bild1', 'L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort',
                'Bild3', 'Bild2', 'Baum1', 'Baum2', 'Baum3', 'Baum4', 'Baum5', 'Autorechts',
                'Autolinks', 'Auto', 'Baake1', 'Label1', 'Label2', 'Label3', 'Label4', 'B_Start',
                'Speed', 'B_Stop', 'B_Exit'];
            lines.push({ tick, controls: await page.evaluate(measureControls, names) });
        } else if (kind === 'dump') {
            lines.push({ tick, dump: await page.evaluate(dumpInPage) });
        } else {
            throw new Error(`the browser side cannot play step ${JSON.stringify(step)}`);
        }
    }
    return lines;
}

// ---- Comparing. ----

/// Where two canvases' R,G,B bytes differ: a short description, or '' when equal.
export function compareRgb(name, desktopBase64, browserBase64, width) {
    const a = Buffer.from(desktopBase64, 'base64');
    const b = Buffer.from(browserBase64, 'base64');
    if (a.length !== b.length)
        return `${name}: ${a.length} bytes on the desktop, ${b.length} in the browser`;
    let count = 0;
    let first = '';
    for (let i = 0; i < a.length; i += 3) {
        if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2])
            continue;
        if (count++ === 0) {
            const pixel = i / 3;
            const hex = (buffer) => buffer.subarray(i, i + 3).toString('hex');
            first = ` first at (${pixel % width}, ${Math.floor(pixel / width)}):`
                + ` desktop #${hex(a)}, browser #${hex(b)}`;
        }
    }
    return count ? `${name}: ${count} pixels differ;${first}` : '';
}

/// Everything that differs between the desktop's lines and the browser's, as readable
/// lines: for each readout and graph at how many ticks it differs and from which tick on,
/// then the first `limit` differences in detail. Empty when they agree.
export function differences(desktop, browser, limit = 10) {
    const details = [];
    const channels = new Map();
    const note = (channel, tick, text) => {
        if (!channels.has(channel))
            channels.set(channel, { first: tick, count: 0 });
        ++channels.get(channel).count;
        if (details.length < limit)
            details.push(text);
    };
    const graphNames = ['Bild1', 'Bild2', 'Bild3'];
    const readoutNames = ['L_Zeit', 'L_Beschleunigung', 'L_Geschwindigkeit', 'L_Ort'];
    const summary = [];
    if (desktop.length !== browser.length)
        summary.push(`${desktop.length} lines from the desktop, ${browser.length} from the browser`);
    for (let i = 0; i < Math.min(desktop.length, browser.length); ++i) {
        const d = desktop[i];
        const b = browser[i];
        if ('readouts' in d) {
            d.readouts.forEach((text, j) => {
                if (b.readouts[j] !== text)
                    note(readoutNames[j], d.tick, `tick ${d.tick}: ${readoutNames[j]} desktop`
                        + ` ${JSON.stringify(text)}, browser ${JSON.stringify(b.readouts[j])}`);
            });
            d.graphs.forEach((hash, j) => {
                if (b.graphs[j] !== hash)
                    note(`${graphNames[j]} fingerprint`, d.tick, `tick ${d.tick}: ${graphNames[j]}`
                        + ` fingerprint desktop ${hash}, browser ${b.graphs[j]}`);
                if (b.translucent[j])
                    note(`${graphNames[j]} alpha`, d.tick, `tick ${d.tick}: ${graphNames[j]} has`
                        + ` ${b.translucent[j]} pixels with alpha below 255`);
            });
        } else if ('dump' in d) {
            d.dump.forEach((rgb, j) => {
                const what = `tick ${d.tick}: ${graphNames[j]}`;
                const difference = compareRgb(what, rgb, b.dump[j].rgb, 500);
                if (difference)
                    note(`${graphNames[j]} bytes`, d.tick, difference);
                if (b.dump[j].translucent)
                    note(`${graphNames[j]} alpha`, d.tick,
                        `${what} has ${b.dump[j].translucent} pixels with alpha below 255`);
            });
        } else if ('controls' in d) {
            for (const problem of controlDifferences(d.controls, b.controls))
                note(problem.split(':')[0], d.tick, `tick ${d.tick}: ${problem}`);
        } else if ('table' in d) {
            if (d.table !== b.table)
                note('run table', d.tick, `run table: ${describeTextDifference(d.table, b.table)}`);
        }
    }
    for (const [channel, { first, count }] of channels)
        summary.push(`${channel}: differs ${count} times, first at tick ${first}`);
    return summary.length ? [...summary, '--- first differences:', ...details] : [];
}

/// Where two texts part: the line, and both versions of it.
export function describeTextDifference(expected, actual) {
    const e = expected.split('\n');
    const a = actual.split('\n');
    for (let i = 0; i < Math.max(e.length, a.length); ++i) {
        if (e[i] !== a[i])
            return `line ${i + 1} of ${e.length} on the desktop, ${a.length} in the browser:`
                + ` desktop ${JSON.stringify(e[i])}, browser ${JSON.stringify(a[i])}`;
    }
    return 'equal';
}
