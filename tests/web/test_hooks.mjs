// The tests' hold on the page (window.bewegungen and what is behind it), as it reads in the
// file: only the test build of the page (bewegungen_test.html) may have any of it, never
// the page that is shipped nor the site made from it. Each is checked present in the test
// build (tests/web/shipped_page.test.mjs), so a name that no longer matches is noticed.
export const testHooks = [
    ['the tests\' global window.bewegungen', /\[\s*["']bewegungen["']\s*\]|window\.bewegungen\b/],
    ['manualTime', /\bmanualTime\b/],
    ['recordTimes', /\brecordTimes\b/],
    ['slide', /\bslide\s*:/],
    ['tick', /\btick\s*:/],
    ['web_set_manual_time', /web_set_manual_time\b/],
    ['web_tick_timers', /web_tick_timers\b/],
    ['web_set_record_times', /web_set_record_times\b/],
    ['web_record_time', /web_record_time\b/],
    ['testHooks', /\btestHooks\b/],
];

/// The hooks `text` has: their names.
export function hooksIn(text) {
    return testHooks.filter(([, pattern]) => pattern.test(text)).map(([name]) => name);
}
