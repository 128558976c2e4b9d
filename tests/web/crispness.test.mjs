// Crisp at device pixel ratio 2, on a screenshot of the page after a run: every logical pixel
// of a graph is a uniform 2 × 2 block of device pixels in exactly the canvas's colour, and a
// picture (stretched to its place by nearest pixels, as the desktop does) shows only colours
// of its own, no blend of two neighbours.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, openPage, playInBrowser } from './harness.mjs';
import { decodePng } from './png.mjs';

let chromium;
before(async () => { chromium = await launchBrowser(); });
after(async () => { await chromium?.close(); });

const scale = 2;

/// Where the device pixels of a graph's screenshot `shot` are not whole blocks of the
/// canvas's colour (`logical`: the canvas's RGBA bytes); pixels under `covers` (rectangles in
/// the canvas's coordinates: pictures that lie above it) are left out. '' when all are.
function blockProblems(name, shot, logical, covers) {
    const width = shot.width / scale;
    const height = shot.height / scale;
    if (!Number.isInteger(width) || !Number.isInteger(height))
        return `${name}: a screenshot of ${shot.width} × ${shot.height} device pixels`;
    let broken = 0, wrong = 0, first = '';
    const at = (x, y) => {
        const i = (y * shot.width + x) * 4;
        return (shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2];
    };
    const hex = rgb => `#${rgb.toString(16).padStart(6, '0')}`;
    const covered = (x, y) => covers.some(r =>
        x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            if (covered(x, y))
                continue;
            const corner = at(x * scale, y * scale);
            let uniform = true;
            for (let dy = 0; dy < scale; ++dy)
                for (let dx = 0; dx < scale; ++dx)
                    uniform &&= at(x * scale + dx, y * scale + dy) === corner;
            if (!uniform && broken++ === 0 && !first)
                first = `block (${x}, ${y}) is not of one colour`;
            const i = (y * width + x) * 4;
            const own = (logical[i] << 16) | (logical[i + 1] << 8) | logical[i + 2];
            if (own !== corner && wrong++ === 0 && !first)
                first = `block (${x}, ${y}) is ${hex(corner)}, the canvas's pixel ${hex(own)}`;
        }
    }
    return broken || wrong
        ? `${name}: ${broken} blocks not uniform, ${wrong} not the canvas's colour; ${first}` : '';
}

/// Where a picture's screenshot shows a colour its own pixels (`palette`: their RGB as
/// hex) do not have: a short description, or ''.
function blendProblems(name, shot, palette) {
    let foreign = 0, first = '';
    for (let p = 0; p < shot.width * shot.height; ++p) {
        const colour = shot.rgba.subarray(p * 4, p * 4 + 3).toString('hex');
        if (!palette.has(colour) && foreign++ === 0)
            first = `device pixel (${p % shot.width}, ${Math.floor(p / shot.width)}) is #${colour}`;
    }
    return foreign ? `${name}: ${foreign} of ${shot.width * shot.height} device pixels in colours`
        + ` the picture does not have (smoothed); ${first}` : '';
}

test('graphs and pictures crisp at device pixel ratio 2', async () => {
    const { context, page } = await openPage(chromium.browser, { deviceScaleFactor: scale });
    await playInBrowser(page, [['slider', -5], ['click', 'B_Start'], ['ticks', 80],
        ['slider', 6], ['ticks', 40]], { record: false });
    const problems = [];
    assert.equal(await page.evaluate(() => window.devicePixelRatio), scale);
    const pictureIds = ['Baum1', 'Baum2', 'Baum3', 'Baum4', 'Baum5', 'Autorechts', 'Autolinks', 'Auto', 'Baake1'];
    for (const id of ['Bild1', 'Bild2', 'Bild3', ...pictureIds]) {
        const found = await page.evaluate(({ name, pictures }) => {
            const element = document.getElementById(name);
            if (element.hidden)
                return null;
            const r = element.getBoundingClientRect();
            // Whatever of it shows in the window's client area (a tree reaches above its top
            // edge, and one on its way out or in beyond its right edge).
            const view = document.getElementById('form').getBoundingClientRect();
            const top = Math.max(r.top, view.top, 0);
            const right = Math.min(r.right, view.right);
            const box = { x: r.left, y: top, width: right - r.left, height: Math.min(r.bottom, view.bottom) - top };
            if (box.width <= 0 || box.height <= 0)
                return null;
            if (element.tagName === 'CANVAS') {
                const covers = pictures.map(id => document.getElementById(id))
                    .filter(picture => !picture.hidden)
                    .map(picture => picture.getBoundingClientRect())
                    .map(p => ({ left: p.left - r.left, top: p.top - r.top, width: p.width, height: p.height }));
                const own = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
                let binary = '';
                for (let i = 0; i < own.length; ++i)
                    binary += String.fromCharCode(own[i]);
                return { box, covers, own: btoa(binary) };
            }
            // The picture's own pixels, at its own size.
            const canvas = document.createElement('canvas');
            canvas.width = element.naturalWidth;
            canvas.height = element.naturalHeight;
            const context = canvas.getContext('2d');
            context.drawImage(element, 0, 0);
            const own = context.getImageData(0, 0, canvas.width, canvas.height).data;
            const palette = new Set();
            for (let i = 0; i < own.length; i += 4)
                palette.add([own[i], own[i + 1], own[i + 2]].map(v => v.toString(16).padStart(2, '0')).join(''));
            return { box, palette: [...palette] };
        }, { name: id, pictures: pictureIds });
        if (!found)
            continue;
        const shot = decodePng(await page.screenshot({ clip: found.box, type: 'png' }));
        const problem = found.own
            ? blockProblems(id, shot, Buffer.from(found.own, 'base64'), found.covers)
            : blendProblems(id, shot, new Set(found.palette));
        if (problem)
            problems.push(problem);
    }
    await context.close();
    if (problems.length)
        assert.fail(problems.join('\n'));
});
