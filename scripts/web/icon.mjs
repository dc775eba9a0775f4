// The game's icon, drawn pixel by pixel (4 x 4 samples a pixel) and written as a PNG: a torch's
// flame over a golden pyramid on the dark stone of the tomb. A maskable icon keeps its picture in
// the middle 80 %, where every launcher's mask leaves it whole.
import { deflateSync } from "node:zlib";

const mix = (a, b, t) => a + (b - a) * t;
const clamp = (v) => Math.max(0, Math.min(1, v));

// The colour at (x, y) in 0..1, y down, as [r, g, b, a] in 0..1.
function shade(x, y, maskable) {
  // Maskable icons fill the square; the others are a rounded tile with a clear corner.
  const k = maskable ? 0.8 : 1;
  const u = (x - 0.5) / k + 0.5, v = (y - 0.5) / k + 0.5;
  if (!maskable) {
    const r = 0.18, dx = Math.max(0, Math.abs(x - 0.5) - (0.5 - r)), dy = Math.max(0, Math.abs(y - 0.5) - (0.5 - r));
    if (Math.hypot(dx, dy) > r) return [0, 0, 0, 0];
  }
  // Stone, lit from the flame.
  const glow = Math.exp(-((u - 0.5) ** 2 + (v - 0.3) ** 2) / 0.06);
  let c = [mix(0.08, 0.55, glow), mix(0.05, 0.3, glow), mix(0.03, 0.1, glow)];
  // The pyramid: a golden triangle, its shaded face on the right.
  const base = 0.86, apex = 0.42, half = 0.36;
  if (v >= apex && v <= base) {
    const w = ((v - apex) / (base - apex)) * half;
    if (Math.abs(u - 0.5) <= w) {
      const right = u > 0.5 + (v - apex) * 0.15;
      const course = Math.floor((v - apex) / 0.055) % 2 === 0 ? 1 : 0.93;
      c = right ? [0.62 * course, 0.42 * course, 0.14 * course] : [0.93 * course, 0.72 * course, 0.28 * course];
    }
  }
  // The torch: a stick, then the flame (a drop shape) with a bright core.
  if (Math.abs(u - 0.5) < 0.028 && v > 0.3 && v < 0.62) c = [0.36, 0.2, 0.08];
  if (Math.abs(u - 0.5) < 0.05 && v > 0.29 && v < 0.33) c = [0.75, 0.55, 0.2];
  const fy = (v - 0.2) / 0.12;  // 0 at the flame's middle
  const fw = fy < 0 ? 0.08 * Math.sqrt(Math.max(0, 1 - (fy / 1.6) ** 2)) : 0.08 * Math.sqrt(Math.max(0, 1 - fy * fy));
  if (Math.abs(u - 0.5) < fw) {
    const core = clamp(1 - Math.abs(u - 0.5) / fw) * clamp(1 - Math.abs(fy - 0.2));
    c = [1, mix(0.45, 0.92, core), mix(0.05, 0.55, core)];
  }
  return [c[0], c[1], c[2], 1];
}

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < bytes.length; n++) {
    c = (crc ^ bytes[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function drawIcon(size, maskable) {
  const samples = 4;
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0;  // no filter
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy++)
        for (let sx = 0; sx < samples; sx++) {
          const c = shade((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size, maskable);
          for (let i = 0; i < 3; i++) sum[i] += c[i] * c[3];
          sum[3] += c[3];
        }
      const o = y * (size * 4 + 1) + 1 + x * 4;
      const a = sum[3] / (samples * samples);
      for (let i = 0; i < 3; i++) rows[o + i] = Math.round(255 * (sum[3] > 0 ? sum[i] / sum[3] : 0));
      rows[o + 3] = Math.round(255 * a);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const png = [Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
               chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))];
  return Buffer.concat(png);
}
