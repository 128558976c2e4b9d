// The three browser engines behind one small face, so that one test body runs in each:
// Chromium through playwright-core (as every other browser test), Firefox ESR through
// WebDriver BiDi (puppeteer-core, browser 'firefox'), WebKitGTK, Safari's engine, through
// its WebDriver (WebKitWebDriver, the classic protocol spoken here over HTTP; it has no
// headless mode, so scripts/web_test gives it a display with Xvfb).
//
// A page of any engine offers what the tests need of playwright's Page, with the same names:
//   evaluate(fn, arg)        runs fn(arg) in the page, its (awaited) result back
//   click(selector)          a mouse click in the middle of the element
//   keyboard.press(keys)     'Tab', 'Shift+Tab', 'Control+KeyC', 'Space', 'ArrowUp', ...
//   mouse.move/down/up       the mouse at page coordinates
// and besides: pixels(clip) the page's pixels there as {width, height, rgba}, closed()
// whether the page is gone, close(), goto(url) another page in it (back when it has loaded).
// newPage() opens the program's page and waits for its window (on manual time);
// newPage({ blank: true }) an empty page, for a benchmark that times the loads itself;
// newPage({ viewport: { width, height } }) a page of that size (1024 × 768 if not given), and
// in Chromium alone also { device: { deviceScaleFactor, hasTouch, isMobile } }: the other
// drivers emulate neither a pixel density nor touch.
//
// Environment: WEB_ENGINES (a comma list; default chromium,firefox,webkit), FIREFOX
// (/usr/bin/firefox-esr), WEBKIT_DRIVER (/usr/bin/WebKitWebDriver).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { join, resolve } from 'node:path';

import { language, launchBrowser, openPage, pageUrl } from './harness.mjs';
import { decodePng } from './png.mjs';

const requireModule = createRequire(join(resolve(process.env.WEB_TEST_MODULES ?? '.'), 'x.cjs'));

export const engines = (process.env.WEB_ENGINES || 'chromium,firefox,webkit').split(',')
    .map(name => name.trim()).filter(Boolean);

const viewport = { width: 1024, height: 768 };

async function waitUntil(what, condition, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
        if (await condition())
            return;
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise(done => setTimeout(done, 50));
    }
}

/// Splits 'Control+Shift+KeyC' into its modifiers and its key.
function splitKeys(keys) {
    const parts = keys.split('+');
    // 'Control++' would be Control and '+'.
    if (parts.at(-1) === '' && parts.length > 1) {
        parts.pop();
        parts[parts.length - 1] = '+';
    }
    return { modifiers: parts.slice(0, -1), key: parts.at(-1) };
}

/// Waits until what the page changed is drawn: two frames.
function drawn(page) {
    return page.evaluate(() => new Promise(done =>
        requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));
}

async function ready(page) {
    await waitUntil('the program\'s window (bewegungen.ready)',
        () => page.evaluate(() => !!(window.bewegungen && window.bewegungen.ready === true)));
    await page.evaluate(() => window.bewegungen.manualTime(true));
}

// ---- Chromium: playwright's own page. ----

async function launchChromium() {
    const chromium = await launchBrowser();
    return {
        name: 'chromium',
        canTouch: true,
        async newPage({ blank = false, viewport: size = viewport, device = {} } = {}) {
            let context, page;
            if (blank) {
                context = await chromium.browser.newContext({ viewport: size, locale: language.browser });
                page = await context.newPage();
            } else {
                ({ context, page } = await openPage(chromium.browser, { viewport: size, ...device }));
            }
            return {
                goto: url => page.goto(url, { waitUntil: 'load' }),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: selector => page.click(selector),
                keyboard: { press: keys => page.keyboard.press(keys) },
                mouse: page.mouse,
                async pixels(clip) {
                    await drawn(this);
                    return decodePng(await page.screenshot({ clip, type: 'png' }));
                },
                closed: async () => page.isClosed(),
                close: () => context.close(),
                playwright: page,
            };
        },
        close: () => chromium.close(),
    };
}

// ---- Firefox: puppeteer-core over WebDriver BiDi. ----

async function launchFirefox() {
    const puppeteer = requireModule('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            'intl.accept_languages': language.browser,
            'intl.locale.requested': language.browser,
            // As in a tab the user opened: the page's script may not close it.
            'dom.allow_scripts_to_close_windows': false,
        },
    });
    return {
        name: 'firefox',
        canTouch: false,
        async newPage({ blank = false, viewport: size = viewport } = {}) {
            const page = await browser.newPage();
            await page.setViewport(size);
            if (!blank)
                await page.goto(pageUrl);
            const face = {
                goto: url => page.goto(url, { waitUntil: 'load' }),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: selector => page.click(selector),
                keyboard: {
                    async press(keys) {
                        const { modifiers, key } = splitKeys(keys);
                        for (const modifier of modifiers)
                            await page.keyboard.down(modifier);
                        await page.keyboard.press(key);
                        for (const modifier of modifiers.reverse())
                            await page.keyboard.up(modifier);
                    },
                },
                mouse: {
                    move: (x, y) => page.mouse.move(x, y),
                    down: () => page.mouse.down(),
                    up: () => page.mouse.up(),
                },
                async pixels(clip) {
                    await drawn(this);
                    return decodePng(Buffer.from(await page.screenshot({ clip, type: 'png' })));
                },
                closed: async () => page.isClosed(),
                close: () => page.isClosed() ? undefined : page.close(),
            };
            if (!blank)
                await ready(face);
            return face;
        },
        close: () => browser.close(),
    };
}

// ---- WebKitGTK: its WebDriver, the classic protocol. ----

/// A free TCP port on the loopback interface.
function freePort() {
    return new Promise((done, fail) => {
        const server = createServer();
        server.on('error', fail);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => done(port));
        });
    });
}

// The WebDriver's names of the keys the tests press.
const webDriverKeys = {
    Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C',
    Space: '\uE00D', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    F1: '\uE031', F11: '\uE03B', KeyC: 'c', Digit0: '0', Equal: '=', Minus: '-',
};

async function launchWebKit() {
    const port = await freePort();
    const driver = spawn(process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`], {
        stdio: ['ignore', 'ignore', 'pipe'],
        env: { ...process.env, LANG: language.desktop, LC_ALL: language.desktop, LANGUAGE: 'de' },
    });
    let driverErrors = '';
    driver.stderr.on('data', chunk => { driverErrors += chunk; });
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, path, body) => {
        const response = await fetch(base + path, {
            method,
            headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (answer.value && answer.value.error)
            throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
        return answer.value;
    };
    try {
        await waitUntil('WebKitWebDriver', () => call('GET', '/status').then(() => true, () => false), 10000);
    } catch (error) {
        driver.kill();
        throw new Error(`${error.message}\n${driverErrors}`);
    }
    const sessions = new Set();
    return {
        name: 'webkit',
        canTouch: false,
        async newPage({ blank = false, viewport: size = viewport } = {}) {
            // The driver holds one session at a time: one a failed test left open ends here,
            // so that a failure stays the failure of its own test.
            for (const id of sessions)
                await call('DELETE', `/session/${id}`).catch(() => {});
            sessions.clear();
            const { sessionId } = await call('POST', '/session', {
                capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { args: ['--automation'] } } },
            });
            sessions.add(sessionId);
            const session = `/session/${sessionId}`;
            let gone = false;
            // The page's size: the window's, less its frame.
            await call('POST', `${session}/window/rect`, { width: size.width, height: size.height });
            // The classic protocol answers a navigation once the page has loaded.
            const goto = url => call('POST', `${session}/url`, { url });
            if (!blank)
                await goto(pageUrl);
            // Each call's result is also kept in the page under a number of its own: now and
            // then (more often on a busy machine) WebKitWebDriver loses the answer of a script
            // that did run ("Could not parse script result"), and running it again would do
            // its work twice (a tick), so the kept result is read back instead.
            let calls = 0;
            const evaluate = async (fn, arg) => {
                const id = ++calls;
                const script = 'const done = arguments[arguments.length - 1];'
                    + 'const keep = r => { window.__engineResult = { id: arguments[1], r }; done(r); };'
                    + `Promise.resolve().then(() => (${fn})(arguments[0])).then(`
                    + 'value => keep({ value }), error => keep({ error: String(error && error.stack || error) }));';
                let result;
                try {
                    result = await call('POST', `${session}/execute/async`, { script, args: [arg ?? null, id] });
                } catch (error) {
                    if (!/Could not parse script result/.test(error.message))
                        throw error;
                    // The calls of a page come one after the other: the last result kept is
                    // this call's once the script has run; a busy machine may take a while.
                    const end = Date.now() + 30000;
                    for (;;) {
                        const kept = await call('POST', `${session}/execute/sync`, {
                            script: 'const k = window.__engineResult;'
                                + 'return k && k.id === arguments[0] ? { r: k.r } : null;',
                            args: [id],
                        }).catch(() => null);
                        if (kept) {
                            result = kept.r;
                            break;
                        }
                        if (Date.now() > end)
                            throw error;
                        await new Promise(done => setTimeout(done, 50));
                    }
                }
                if (result && result.error)
                    throw new Error(`in the page: ${result.error}`);
                return result?.value;
            };
            const keyActions = keys => {
                const { modifiers, key } = splitKeys(keys);
                const value = name => webDriverKeys[name] ?? name;
                const actions = [];
                for (const modifier of modifiers)
                    actions.push({ type: 'keyDown', value: value(modifier) });
                actions.push({ type: 'keyDown', value: value(key) }, { type: 'keyUp', value: value(key) });
                for (const modifier of [...modifiers].reverse())
                    actions.push({ type: 'keyUp', value: value(modifier) });
                return actions;
            };
            const pointer = async actions => {
                await call('POST', `${session}/actions`, {
                    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
                });
            };
            const face = {
                goto,
                evaluate,
                async click(selector) {
                    const box = await evaluate(s => {
                        const r = document.querySelector(s).getBoundingClientRect();
                        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
                    }, selector);
                    await pointer([
                        { type: 'pointerMove', x: Math.floor(box.x), y: Math.floor(box.y), origin: 'viewport' },
                        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
                },
                keyboard: {
                    async press(keys) {
                        await call('POST', `${session}/actions`, {
                            actions: [{ type: 'key', id: 'keyboard', actions: keyActions(keys) }],
                        });
                    },
                },
                mouse: {
                    move: (x, y) => pointer([{ type: 'pointerMove', x: Math.floor(x), y: Math.floor(y), origin: 'viewport' }]),
                    down: () => pointer([{ type: 'pointerDown', button: 0 }]),
                    up: () => pointer([{ type: 'pointerUp', button: 0 }]),
                },
                async pixels(clip) {
                    await drawn(this);
                    const shot = decodePng(Buffer.from(await call('GET', `${session}/screenshot`), 'base64'));
                    const rgba = Buffer.alloc(clip.width * clip.height * 4);
                    for (let y = 0; y < clip.height; ++y) {
                        const from = ((clip.y + y) * shot.width + clip.x) * 4;
                        shot.rgba.copy(rgba, y * clip.width * 4, from, from + clip.width * 4);
                    }
                    return { width: clip.width, height: clip.height, rgba };
                },
                async closed() {
                    if (gone)
                        return true;
                    try {
                        return (await call('GET', `${session}/window/handles`)).length === 0;
                    } catch (error) {
                        if (/no such window/.test(error.message))
                            return true;
                        throw error;
                    }
                },
                async close() {
                    if (gone)
                        return;
                    gone = true;
                    sessions.delete(sessionId);
                    await call('DELETE', session).catch(() => {});
                },
            };
            if (!blank)
                await ready(face);
            return face;
        },
        async close() {
            for (const id of sessions)
                await call('DELETE', `/session/${id}`).catch(() => {});
            driver.kill();
        },
    };
}

/// A browser of engine `name` ('chromium', 'firefox', 'webkit').
export async function launchEngine(name) {
    switch (name) {
    case 'chromium': return launchChromium();
    case 'firefox': return launchFirefox();
    case 'webkit': return launchWebKit();
    }
    throw new Error(`no such engine: ${name}`);
}
