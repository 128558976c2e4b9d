// A small PNG reader for screenshots: 8-bit RGB or RGBA, not interlaced, as chromium writes
// them. Returns { width, height, rgba } with 4 bytes per pixel, row by row from the top.
import { inflateSync } from 'node:zlib';

export function decodePng(file) {
    const signature = '89504e470d0a1a0a';
    if (file.subarray(0, 8).toString('hex') !== signature)
        throw new Error('not a PNG file');
    let width = 0, height = 0, colourType = 0;
    const data = [];
    for (let at = 8; at < file.length;) {
        const length = file.readUInt32BE(at);
        const type = file.toString('latin1', at + 4, at + 8);
        const body = file.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            colourType = body[9];
            if (body[8] !== 8 || ![2, 6].includes(colourType) || body[12] !== 0)
                throw new Error(`unsupported PNG: depth ${body[8]}, colour type ${colourType}, interlace ${body[12]}`);
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    const channels = colourType === 6 ? 4 : 3;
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
    for (let p = 0; p < width * height; ++p)
        for (let c = 0; c < channels; ++c)
            rgba[p * 4 + c] = pixels[p * channels + c];
    return { width, height, rgba };
}
