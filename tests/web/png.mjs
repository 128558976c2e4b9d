// A small PNG reader for chromium's screenshots and the program's pictures: 8 bits a channel
// (grey, grey and alpha, RGB, palette, RGBA), not interlaced. Returns { width, height, rgba }
// with 4 bytes per pixel, row by row from the top.
import { inflateSync } from 'node:zlib';

export function decodePng(file) {
    const signature = '89504e470d0a1a0a';
    if (file.subarray(0, 8).toString('hex') !== signature)
        throw new Error('not a PNG file');
    let width = 0, height = 0, colourType = 0, palette = null;
    const data = [];
    for (let at = 8; at < file.length;) {
        const length = file.readUInt32BE(at);
        const type = file.toString('latin1', at + 4, at + 8);
        const body = file.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            colourType = body[9];
            if (body[8] !== 8 || ![0, 2, 3, 4, 6].includes(colourType) || body[12] !== 0)
                throw new Error(`unsupported PNG: depth ${body[8]}, colour type ${colourType}, interlace ${body[12]}`);
        } else if (type === 'PLTE') {
            palette = body;
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colourType];
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? out[i - channels] : 0;
            const upLeft = i >= channels ? up[i - channels] : 0;
            let predictor = 0;
            if (filter === 1) predictor = left;
            else if (filter === 2) predictor = up[i];
            else if (filter === 3) predictor = (left + up[i]) >> 1;
            else if (filter === 4) {
                const p = left + up[i] - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up[i]), pc = Math.abs(p - upLeft);
                predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up[i] : upLeft;
            }
            out[i] = (line[i] + predictor) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let p = 0; p < width * height; ++p) {
        const pixel = pixels.subarray(p * channels, (p + 1) * channels);
        if (colourType === 3) {
            palette.copy(rgba, p * 4, 3 * pixel[0], 3 * pixel[0] + 3);
        } else if (channels <= 2) {
            rgba.fill(pixel[0], p * 4, p * 4 + 3);
            if (channels === 2)
                rgba[p * 4 + 3] = pixel[1];
        } else {
            pixel.copy(rgba, p * 4);
        }
    }
    return { width, height, rgba };
}
