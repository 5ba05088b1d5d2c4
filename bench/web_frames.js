// The web page's frame time and download size. At a moment of each scene (bench/
// show_frames_bench.cpp's), the page plays from there in headless Chromium on SwiftShader at
// 800 x 600 and 1920 x 1080, and the mean time of 60 frames (run and drawn to the end, as the
// page's quartzmothFrameWorkMs() measures them) is set beside the native build's on llvmpipe
// (quartzmoth_bench's BM_ShowFramesAt, the same frames). Then the page's files, raw and
// gzipped. A report, never a pass or a fail.
//
//   node bench/web_frames.js dist/web build/quartzmoth_bench
// Needs tests/web's packages (cd tests/web && npm ci).
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { serveFolder, startChromium } = require("../tests/web/browser");

const [dist, bench] = process.argv.slice(2);
if (!dist || !bench) {
  console.error("usage: node bench/web_frames.js DIST QUARTZMOTH_BENCH");
  process.exit(2);
}

const moments = [
  [9000, "pinwheel"], [20000, "carved cube"], [38000, "sphere room"],
  [50000, "rippling sheet"], [70000, "feedback cube room"], [87000, "chequer sheet"],
  [105000, "glowing knot"], [120000, "tunnel helix"], [140000, "ball column room"],
];
const sizes = [[800, 600], [1920, 1080]];
const kHangMs = 300000;  // a wait this long has hung

// BM_ShowFramesAt's frame_ms by "ms WxH".
function nativeFrameTimes() {
  const run = childProcess.spawnSync(bench, ["--benchmark_filter=BM_ShowFramesAt",
    "--benchmark_format=json"], {
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
    encoding: "utf8",
    maxBuffer: 1 << 26,
  });
  if (run.status !== 0) throw new Error(`${bench}: exit ${run.status}: ${run.stderr}`);
  const times = new Map();
  for (const result of JSON.parse(run.stdout).benchmarks) {
    const [, ms, size] = /at (\d+) ms, (\d+x\d+)/.exec(result.label);
    times.set(`${ms} ${size}`, result.frame_ms);
  }
  return times;
}

async function webFrameTime(browser, server, ms, width, height) {
  const page = await browser.newPage(width, height);
  await page.open(`${server.url}index.html?from=${ms}`);
  await page.waitFor(`!document.getElementById("play").hidden`, kHangMs);
  await page.click("#play");
  await page.waitFor(`document.documentElement.dataset.show === "playing"`, kHangMs);
  const frameMs = await page.waitFor(`Module._quartzmothFrameWorkMs()`, kHangMs);
  await page.key("Escape");
  return frameMs;
}

async function main() {
  const native = nativeFrameTimes();
  const server = await serveFolder(dist);
  const browser = await startChromium();
  console.log("frame time, ms: Chromium on SwiftShader against native llvmpipe");
  console.log("moment                       size        web   native   web/native");
  try {
    for (const [width, height] of sizes) {
      for (const [ms, scene] of moments) {
        const web = await webFrameTime(browser, server, ms, width, height);
        const nativeMs = native.get(`${ms} ${width}x${height}`);
        console.log(`${String(ms).padStart(6)} ${scene.padEnd(21)} ${`${width}x${height}`.padEnd(9)}` +
          ` ${web.toFixed(2).padStart(7)} ${nativeMs.toFixed(2).padStart(8)} ` +
          `${(web / nativeMs).toFixed(2).padStart(12)}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log("download, bytes:");
  let raw = 0;
  let gzipped = 0;
  for (const name of ["index.html", "quartzmoth.js", "quartzmoth.wasm"]) {
    const bytes = fs.readFileSync(path.join(dist, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(16)} ${String(bytes.length).padStart(9)} raw ${String(packed).padStart(9)} gzip`);
  }
  console.log(`  ${"the page".padEnd(16)} ${String(raw).padStart(9)} raw ${String(gzipped).padStart(9)} gzip`);
}

main().catch((error) => {
  console.error(error.stack || error);
  process.exit(1);
});
