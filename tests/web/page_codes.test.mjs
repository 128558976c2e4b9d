// The page's side names every number it passes the program (components/web/native_web.h,
// components/keys.h) instead of copying it: page_codes.cmake gives the names their numbers
// as the page is linked, and a name the headers lack stops the link. Here the page's
// sources are read for numbers written by hand where such a name belongs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'components', 'web');
const sources = ['library_components.js', 'test_hooks.js']
    .map(name => [name, readFileSync(join(web, name), 'utf8')]);
const named = /^\{\{\{ webCodes\.(Key|Event|ElementKind|Listen|Modifier)\.[A-Za-z0-9]+ \}\}\}$/;

/// The arguments of every call of `callee` in `text` (split at top-level commas).
function calls(text, callee) {
    const found = [];
    for (let at = text.indexOf(callee + '('); at >= 0; at = text.indexOf(callee + '(', at + 1)) {
        let depth = 0;
        let argument = '';
        const args = [];
        for (let i = at + callee.length; i < text.length; ++i) {
            const c = text[i];
            if ('([{'.includes(c) && depth++ === 0)
                continue;
            if (')]}'.includes(c) && --depth === 0) {
                args.push(argument.trim());
                break;
            }
            if (c === ',' && depth === 1) {
                args.push(argument.trim());
                argument = '';
            } else {
                argument += c;
            }
        }
        found.push(args);
    }
    return found;
}

test('every event the page sends or listens for is named', () => {
    for (const [name, text] of sources) {
        const sends = calls(text, 'web.send').filter(args => args[1] !== 'type');
        const listens = calls(text, 'web.listen');
        assert.ok(name !== 'library_components.js' || (sends.length >= 9 && listens.length >= 6),
            `${name}: ${sends.length} sends, ${listens.length} listens found`);
        for (const args of sends)
            assert.match(args[1], named, `${name}: web.send(${args.join(', ')})`);
        for (const args of listens)
            assert.match(args[3], named, `${name}: web.listen(${args.join(', ')})`);
    }
});

test('every element kind, listen kind, key and modifier the page tells apart is named', () => {
    const [, text] = sources[0];
    const cases = [...text.matchAll(/\bcase ([^:]+):/g)].map(match => match[1].trim());
    assert.ok(cases.length >= 13, `${cases.length} cases`);
    for (const label of cases)
        assert.match(label, named, `case ${label}`);
    const kinds = [...text.matchAll(/kind [!=]== (\{\{\{[^}]*\}\}\}|[^\s)]+)/g)].map(match => match[1]);
    assert.equal(kinds.length, 2);
    for (const kind of kinds)
        assert.match(kind, named);
    const keyOf = text.slice(text.indexOf('keyOf:'), text.indexOf('// The clipboard'));
    for (const [, value] of keyOf.matchAll(/return ([^;]+);/g))
        assert.ok(named.test(value) || value.startsWith('web.keyCodes['), `keyOf returns ${value}`);
    const modifiers = text.slice(text.indexOf('modifiers:'), text.indexOf('timeout:'));
    assert.deepEqual([...modifiers.matchAll(/\? ([^:]+) :/g)].map(match => match[1]),
        ['Control', 'Shift', 'Repeat'].map(name => `{{{ webCodes.Modifier.${name} }}}`));
});
