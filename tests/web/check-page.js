// The web page in headless Chromium, against the native program: its files and what it
// fetches, ?shot=MS at a spread of moments against the native --shot MS (mean difference at
// most 4 levels, at most 5 % of pixels more than 16 levels off, each moment's figures
// printed), the player's mix against the native --soundtrack, Play with the AudioContext
// running, Space pausing, Right seeking (to the picture --shot draws there), Escape and leaving
// fullscreen bringing the poster back, the progress bar, no sound in a shot, ?from= in M:SS,
// the line shown without WebGL 2, and no error on the console anywhere.
//
//   node tests/web/check-page.js DIST NATIVE WORK
//     DIST    the built page (dist/web)
//     NATIVE  the native program (build/quartzmoth), run offline for its shots and soundtrack
//     WORK    an empty folder for the native shots
// Prints a line per check and closes with "N passed, N failed"; exit code 1 on a failure.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const { serveFolder, startChromium, readPng, comparePictures } = require("./browser");

const [dist, native, work] = process.argv.slice(2);
if (!dist || !native || !work) {
  console.error("usage: node check-page.js DIST NATIVE WORK");
  process.exit(2);
}

// The moments compared: every scene, the captions, a flash, the feedback, ghost and glow
// scenes (demo ms; the page's size in device pixels, and its CSS pixels' scale).
const shots = [
  { ms: 9000, what: "pinwheel under the title" },
  { ms: 20000, what: "carved cube with its caption" },
  { ms: 21450, what: "carved cube in a flash" },
  { ms: 29900, what: "the break caption" },
  { ms: 38000, what: "sphere room" },
  { ms: 50000, what: "rippling sheet with its caption" },
  { ms: 70000, what: "feedback cube room" },
  { ms: 87000, what: "chequer sheet" },
  { ms: 105000, what: "glowing knot" },
  { ms: 120000, what: "tunnel helix" },
  { ms: 140000, what: "ball column room's ghost" },
  { ms: 151000, what: "the end caption" },
  { ms: 70000, what: "feedback cube room at 1024 x 768", width: 1024, height: 768 },
  { ms: 50000, what: "rippling sheet, 400 x 300 CSS pixels at 2 device pixels each", scale: 2 },
];
const kMeanLimit = 4;       // levels
const kFarShareLimit = 0.05;
const kMixMs = 4000;         // the soundtrack compared, from its start
const kHangMs = 300000;      // a wait that runs this long has hung (never a speed limit)

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok" : "FAIL"} - ${name}${detail ? ": " + detail : ""}`);
}

function runNative(args) {
  const result = childProcess.spawnSync(native, args, {
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
    encoding: "buffer",
    maxBuffer: 1 << 30,
  });
  if (result.status !== 0)
    throw new Error(`${native} ${args.join(" ")}: exit ${result.status}: ${result.stderr}`);
}

// The samples of a 16-bit PCM WAV file, from its data chunk.
function wavSamples(file) {
  const bytes = fs.readFileSync(file);
  for (let at = 12; at + 8 <= bytes.length; ) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString("ascii", at, at + 4) === "data")
      return new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8,
        bytes.byteOffset + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file} has no data chunk`);
}

async function checkShots(browser, server) {
  for (const shot of shots) {
    const width = shot.width || 800;
    const height = shot.height || 600;
    const scale = shot.scale || 1;
    const expected = path.join(work, `native-${shot.ms}-${width}x${height}.png`);
    runNative(["--shot", String(shot.ms), expected, "--size", `${width}x${height}`]);
    const page = await browser.newPage(width / scale, height / scale, scale);
    await page.open(`${server.url}index.html?shot=${shot.ms}`);
    await page.waitFor(`document.documentElement.dataset.show !== "loading"`, kHangMs);
    const state = await page.evaluate(`document.documentElement.dataset.show`);
    if (state !== "held") {
      check(`?shot=${shot.ms} (${shot.what})`, false, `the page says ${state}`);
      continue;
    }
    const sound = await page.evaluate(`!!(Module.SDL2 && Module.SDL2.audioContext)`);
    check(`?shot=${shot.ms}: no sound`, sound === false);
    const canvasSize = await page.evaluate(`Module.canvas.width + "x" + Module.canvas.height`);
    check(`?shot=${shot.ms}: the canvas has the page's ${width} x ${height} device pixels`,
      canvasSize === `${width}x${height}`, canvasSize);
    const { mean, farShare } = comparePictures(await page.screenshot(), readPng(expected));
    check(`?shot=${shot.ms} (${shot.what}) matches --shot`,
      mean <= kMeanLimit && farShare <= kFarShareLimit,
      `mean ${mean.toFixed(2)} levels, ${(100 * farShare).toFixed(2)} % of pixels over 16 off`);
    check(`?shot=${shot.ms}: no console errors`, page.errors.length === 0,
      page.errors.join(" | "));
  }
}

async function checkFiles(browser, server) {
  const files = fs.readdirSync(dist).sort();
  const expected = ["THIRD-PARTY-LICENSES.txt", "index.html", "quartzmoth.js", "quartzmoth.wasm"];
  check("dist/web holds the page, one .js, one .wasm and the licences",
    JSON.stringify(files) === JSON.stringify(expected), files.join(" "));
  const page = await browser.newPage(800, 600);
  const fetched = [];
  page.connection.listeners.push((message) => {
    if (message.sessionId === page.sessionId && message.method === "Network.requestWillBeSent")
      fetched.push(message.params.request.url);
  });
  await page.send("Network.enable");
  await page.open(`${server.url}index.html`);
  await page.waitFor(`document.documentElement.dataset.show !== "loading"`, kHangMs);
  const progress = await page.evaluate(`[document.getElementById("progress").hidden,
    document.querySelector("#progress > div").style.width]`);
  check("the progress bar counted the whole .wasm, then went", progress[0] === true &&
    progress[1] === "100%", JSON.stringify(progress));
  const names = fetched.map((url) => url.replace(server.url, "")).sort();
  check("the page fetches index.html, quartzmoth.js and quartzmoth.wasm alone",
    JSON.stringify(names) === JSON.stringify(["index.html", "quartzmoth.js", "quartzmoth.wasm"]),
    names.join(" "));
  return page;
}

async function checkMix(page) {
  const expectedFile = path.join(work, "soundtrack.wav");
  runNative(["--soundtrack", expectedFile]);
  const nativeSamples = wavSamples(expectedFile);
  const count = (kMixMs * 44100 / 1000) * 2;
  const base64 = await page.evaluate(`(() => {
    const at = Module._quartzmothMixSamples(${kMixMs});
    if (!at) return null;
    const bytes = new Uint8Array(Module.HEAP16.buffer, at, ${count} * 2).slice();
    Module._free(at);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  const bytes = base64 === null ? Buffer.alloc(0) : Buffer.from(base64, "base64");
  const webSamples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
  let firstDifference = -1;
  for (let i = 0; i < count && firstDifference < 0; i++)
    if (webSamples[i] !== nativeSamples[i]) firstDifference = i;
  let loud = 0;
  for (let i = 0; i < webSamples.length; i++) loud = Math.max(loud, Math.abs(webSamples[i]));
  check(`the wasm player's first ${kMixMs / 1000} s are the native soundtrack's, byte for byte`,
    webSamples.length === count && firstDifference < 0 && loud > 1000,
    `${webSamples.length} samples, peak ${loud}` +
      (firstDifference >= 0 ? `, first difference at sample ${firstDifference}` : ""));
}

async function demoTime(page) {
  return page.evaluate(`Module._quartzmothDemoTime()`);
}

async function checkPlay(page) {
  await page.waitFor(`!document.getElementById("play").hidden`, kHangMs);
  await page.click("#play");
  await page.waitFor(`document.documentElement.dataset.show === "playing"`, kHangMs);
  check("Play starts the show", true);
  const audio = await page.waitFor(
    `Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running"`,
    kHangMs).then(() => "running", (error) => error.message);
  check("the AudioContext runs", audio === "running", audio);
  const start = await demoTime(page);
  await page.waitFor(`Module._quartzmothDemoTime() > ${start}`, kHangMs);
  check("the show's clock runs", true);

  await page.key("Space");
  await page.waitFor(`Module._quartzmothPaused()`, kHangMs);
  const pausedAt = await demoTime(page);
  // Frames go on being presented while paused; the clock stands.
  await page.evaluate(`new Promise((done) => { let n = 30; const step = () =>
    --n ? requestAnimationFrame(step) : done(); requestAnimationFrame(step); })`);
  const stillAt = await demoTime(page);
  check("Space pauses: the clock stands", stillAt === pausedAt, `${pausedAt} then ${stillAt}`);

  // Paused, Right shows the moment 5 s on and stays paused there.
  await page.key("ArrowRight");
  const seeked = await page.waitFor(`Module._quartzmothDemoTime() !== ${pausedAt}`, kHangMs)
    .then(() => demoTime(page));
  const stillPaused = await page.evaluate(`Module._quartzmothPaused()`);
  check("Right seeks 5 s on", seeked === pausedAt + 5000 && stillPaused === 1,
    `${pausedAt} to ${seeked}, paused ${stillPaused}`);
  // The seek's new context starts from GL's defaults: the moment looks as --shot draws it.
  const expected = path.join(work, `native-seek-${seeked}.png`);
  runNative(["--shot", String(seeked), expected]);
  const { mean, farShare } = comparePictures(await page.screenshot(), readPng(expected));
  check(`the paused seek shows the moment --shot ${seeked} draws`,
    mean <= kMeanLimit && farShare <= kFarShareLimit,
    `mean ${mean.toFixed(2)} levels, ${(100 * farShare).toFixed(2)} % of pixels over 16 off`);

  await page.key("Space");
  await page.waitFor(`!Module._quartzmothPaused()`, kHangMs);
  await page.waitFor(`Module._quartzmothDemoTime() > ${seeked}`, kHangMs);
  check("Space again plays on from there", true);

  await page.key("Escape");
  await page.waitFor(`document.documentElement.dataset.show === "held"`, kHangMs);
  const playShown = await page.evaluate(`!document.getElementById("play").hidden`);
  check("Escape brings back the poster and its Play button", playShown);
  // Fullscreen, the browser keeps Escape for itself: leaving fullscreen ends the show too.
  await page.click("#play");
  await page.waitFor(`document.documentElement.dataset.show === "playing"`, kHangMs);
  const fullscreen = await page.evaluate(`!!document.fullscreenElement`);
  await page.evaluate(`document.exitFullscreen()`);
  await page.waitFor(`document.documentElement.dataset.show === "held"`, kHangMs);
  check("Play goes fullscreen, and leaving fullscreen brings back the poster", fullscreen);
}

async function checkFrom(browser, server) {
  const page = await browser.newPage(800, 600);
  await page.open(`${server.url}index.html?from=1:10`);
  await page.waitFor(`!document.getElementById("play").hidden`, kHangMs);
  await page.click("#play");
  await page.waitFor(`document.documentElement.dataset.show === "playing"`, kHangMs);
  const at = await demoTime(page);
  check("?from=1:10 plays from 70 s", at >= 70000 && at < 100000, `at ${at} ms`);
  await page.key("Escape");
  await page.waitFor(`document.documentElement.dataset.show === "held"`, kHangMs);
  check("?from=: no console errors", page.errors.length === 0, page.errors.join(" | "));
  // A moment --from would refuse: the page says why, and shows no show.
  const refused = await browser.newPage(800, 600);
  await refused.open(`${server.url}index.html?from=2:75`);
  await refused.waitFor(`document.documentElement.dataset.show !== "loading"`, kHangMs);
  const said = await refused.evaluate(`document.documentElement.dataset.show + ": " +
    document.getElementById("message").textContent`);
  check("?from=2:75 is refused as --from refuses it", /^failed: --from needs/.test(said), said);
}

async function checkWithoutWebgl2(server) {
  const browser = await startChromium({ extraFlags: ["--disable-webgl2"] });
  try {
    const page = await browser.newPage(800, 600);
    await page.open(`${server.url}index.html`);
    await page.waitFor(`document.documentElement.dataset.show !== "loading"`, kHangMs);
    const line = await page.evaluate(`document.getElementById("message").textContent`);
    const state = await page.evaluate(`document.documentElement.dataset.show`);
    check("without WebGL 2 the page says so in a line", state === "failed" &&
      /WebGL 2/.test(line), `${state}: ${line}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serveFolder(dist);
  const browser = await startChromium({ extraFlags: ["--autoplay-policy=user-gesture-required"] });
  try {
    const page = await checkFiles(browser, server);
    await checkMix(page);
    await checkPlay(page);
    check("playing: no console errors", page.errors.length === 0, page.errors.join(" | "));
    await checkFrom(browser, server);
    await checkShots(browser, server);
  } finally {
    await browser.close();
  }
  await checkWithoutWebgl2(server);
  await server.close();
}

main().then(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}, (error) => {
  console.log(`FAIL - ${error.stack || error}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
