// What the browser benchmarks (web_bench.mjs, engines_bench.mjs) share: the probe of the first
// complete paint, the rule that reads a time from it, and the figures' statistics and table.

/// Runs in the page before any of its scripts. Notes when the hook says ready and every
/// picture is decoded and the fonts are loaded, and the first animation frame that begins
/// with the page so: that frame's rendering (style, layout, paint) follows its animation
/// frame callbacks at once, in the same task, and it is shown a little later. Self-contained:
/// it is passed to the page as its source text. When the page has a function
/// `__benchPaintDone` (a binding of the driver), the probe calls it once the timeline's first
/// contentful paint is there too (or 3 s after the frame without one): a driver that waits
/// so runs none of its own scripts in the page while the page starts.
export function paintProbe() {
    const r = (window.__benchPaint = { ready: NaN, drawn: NaN, frame: NaN, done: false });
    const complete = () => {
        const hook = window.bewegungen;
        if (!(hook && hook.ready)) return false;
        if (Number.isNaN(r.ready)) r.ready = performance.now();
        if (![...document.images].every((img) => img.complete) || document.fonts.status !== 'loaded') return false;
        if (Number.isNaN(r.drawn)) r.drawn = performance.now();
        return true;
    };
    const poll = () => {
        if (!complete()) setTimeout(poll, 0);
    };
    const frame = () => {
        if (!complete()) {
            requestAnimationFrame(frame);
            return;
        }
        r.frame = performance.now();
        r.done = true;
        const tell = window.__benchPaintDone;
        if (typeof tell !== 'function') return;
        let told = false;
        const once = () => {
            if (!told) tell();
            told = true;
        };
        setTimeout(once, 3000);
        if (typeof PerformanceObserver !== 'function') return;
        new PerformanceObserver((list, observer) => {
            if (!list.getEntriesByName('first-contentful-paint').length) return;
            observer.disconnect();
            once();
        }).observe({ type: 'paint', buffered: true });
    };
    poll();
    requestAnimationFrame(frame);
}

/// The probe's notes with the page's clock and first contentful paint (`fcp`, ms after the
/// navigation start, or null/NaN when the engine has none), taken in the page.
/// `requestedAt`: Date.now() when the navigation was asked for. Adds the first complete
/// paint in ms after the navigation start (`complete`) and after the request (`fromGoto`).
export function completePaint(r, fcp, requestedAt) {
    // The frame that shows the complete page begins to render at its animation frame and is
    // shown on the screen a little later; the timeline's first contentful paint is a time of
    // showing. When that comes after the complete frame began, it is that frame (or one
    // before it); the later of the two is taken.
    r.complete = Math.max(r.frame, Number.isFinite(fcp) ? fcp : 0);
    // From the moment the navigation was asked for; the page's own clock starts a little later.
    r.fromGoto = r.timeOrigin + r.complete - requestedAt;
    return r;
}

const finite = (values) => values.filter(Number.isFinite);

/// The median of the finite values (NaN when there are none).
export function median(values) {
    const v = finite(values).sort((a, b) => a - b);
    if (!v.length) return NaN;
    const m = v.length >> 1;
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

export const fix = (x, d = 1) => (Number.isFinite(x) ? x.toFixed(d) : '–');

/// "median (min … max)" of the finite values, `d` decimals.
export function spread(values, d = 1) {
    const v = finite(values);
    return v.length ? `${fix(median(v), d)} (${fix(Math.min(...v), d)} … ${fix(Math.max(...v), d)})` : '–';
}

/// The table of figures on the console: `rows[0]` the heads, a ruler under them.
export function printTable(title, rows) {
    const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => String(r[c]).length)));
    const line = (cells) => cells.map((cell, c) => String(cell).padEnd(widths[c])).join(' | ').trimEnd();
    console.log(`\n${title}`);
    console.log(line(rows[0]));
    console.log(widths.map((w) => '-'.repeat(w)).join('-|-'));
    for (const r of rows.slice(1)) console.log(line(r));
}
