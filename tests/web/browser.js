// What the page checks share: a static server on the loopback for a folder, headless Chromium
// on SwiftShader driven over the DevTools protocol, and picture comparison.
//
//   serveFolder(folder)          an HTTP server on 127.0.0.1 (a free port) for the files of
//                                folder and nothing outside it; resolves to { url, close() }.
//   startChromium(options)       headless Chromium (/usr/bin/chromium, or $CHROMIUM) with a
//                                new empty profile, WebGL on SwiftShader, nothing fetched on
//                                its own; options.extraFlags more flags. Resolves to a
//                                browser { newPage(width, height, scale), close() }: a tab
//                                whose viewport is width x height CSS pixels, scale (1 if
//                                not given) device pixels to the CSS pixel.
//   page.open(url)               navigates and waits for the page's load event.
//   page.evaluate(expression)    the value of a JavaScript expression (promises awaited).
//   page.waitFor(expression, ms) polls a truthy expression each animation frame; rejects
//                                after ms (a hang, never a speed limit).
//   page.screenshot()            the viewport's device pixels: { width, height, data (RGBA) }.
//   page.key(name)               a key-down and key-up (names as DevTools knows them:
//                                "Space", "ArrowRight", "Escape").
//   page.click(selector)         a real mouse click in the middle of the element.
//   page.errors                  every console error, uncaught exception and error log entry.
//   comparePictures(a, b)        { mean, farShare }: the mean difference of the RGB levels,
//                                and the share of pixels whose R, G or B differs by more than
//                                16 levels, of two pictures of one size.
//   readPng(path)                a PNG file as { width, height, data (RGBA) }.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const WebSocket = require("ws");

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".txt": "text/plain; charset=utf-8",
};

function serveFolder(folder) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://host").pathname);
    const file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
    // Only the folder's own files: a path that climbs out of it is not there.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
        "Content-Length": bytes.length,
        "Cache-Control": "no-store",
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// One DevTools protocol connection: commands answered by id, events by method.
class Connection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.on("message", (text) => {
      const message = JSON.parse(text);
      if (message.id !== undefined && this.waiting.has(message.id)) {
        const { resolve, reject } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
    socket.on("close", () => {
      for (const { reject } of this.waiting.values()) reject(new Error("Chromium went away"));
      this.waiting.clear();
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.socket.send(JSON.stringify(message));
    });
  }
}

class Page {
  constructor(connection, sessionId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.errors = [];
    this.loaded = null;
    connection.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      const params = message.params;
      if (message.method === "Runtime.consoleAPICalled" && params.type === "error") {
        this.errors.push(params.args.map((arg) => arg.value ?? arg.description).join(" "));
      } else if (message.method === "Runtime.exceptionThrown") {
        const details = params.exceptionDetails;
        const thrown = details.exception || {};
        this.errors.push(`${details.text} ${thrown.description ?? JSON.stringify(thrown.value)}`);
      } else if (message.method === "Log.entryAdded" && params.entry.level === "error") {
        this.errors.push(`${params.entry.text} (${params.entry.url || params.entry.source})`);
      } else if (message.method === "Page.loadEventFired" && this.loaded) {
        this.loaded();
        this.loaded = null;
      }
    });
  }

  send(method, params) {
    return this.connection.send(method, params, this.sessionId);
  }

  async open(url) {
    const loaded = new Promise((resolve) => (this.loaded = resolve));
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (result.exceptionDetails) {
      const details = result.exceptionDetails;
      throw new Error(details.exception ? details.exception.description : details.text);
    }
    return result.result.value;
  }

  waitFor(expression, ms) {
    return this.evaluate(`new Promise((resolve, reject) => {
      const until = performance.now() + ${ms};
      const look = () => {
        const value = (${expression});
        if (value) resolve(value);
        else if (performance.now() > until) reject(new Error("waited in vain for " +
          ${JSON.stringify(expression)}));
        else requestAnimationFrame(look);
      };
      look();
    })`);
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return PNG.sync.read(Buffer.from(data, "base64"));
  }

  async key(name) {
    const keys = {
      Space: { key: " ", code: "Space", keyCode: 32 },
      ArrowRight: { key: "ArrowRight", code: "ArrowRight", keyCode: 39 },
      ArrowLeft: { key: "ArrowLeft", code: "ArrowLeft", keyCode: 37 },
      Escape: { key: "Escape", code: "Escape", keyCode: 27 },
    };
    const key = keys[name];
    const event = {
      key: key.key,
      code: key.code,
      windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode,
    };
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", ...event,
      text: key.key.length === 1 ? key.key : undefined });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...event });
  }

  async click(selector) {
    const where = await this.evaluate(`(() => {
      const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    })()`);
    for (const type of ["mousePressed", "mouseReleased"]) {
      await this.send("Input.dispatchMouseEvent", { type, x: where.x, y: where.y,
        button: "left", clickCount: 1 });
    }
  }
}

// The flags: headless, WebGL through ANGLE on SwiftShader, and none of the browser's own
// traffic (updates, sync, QUIC, first-run pages). The sandbox needs a user other than root.
function chromiumFlags(profile, extraFlags) {
  const flags = [
    "--headless",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--mute-audio",
    `--user-data-dir=${profile}`,
    "--remote-debugging-port=0",
    ...extraFlags,
  ];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  flags.push("about:blank");
  return flags;
}

async function startChromium(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quartzmoth-chromium-"));
  const program = process.env.CHROMIUM || "/usr/bin/chromium";
  const chromium = childProcess.spawn(program, chromiumFlags(profile, options.extraFlags || []),
    { stdio: ["ignore", "ignore", "pipe"] });
  // Chromium outlives a driver that is killed: the driver ends it, and its profile goes.
  const endChromium = () => {
    chromium.kill("SIGKILL");
    fs.rmSync(profile, { recursive: true, force: true });
  };
  process.once("exit", endChromium);
  const endpoint = await new Promise((resolve, reject) => {
    let said = "";
    const listen = (chunk) => {
      said += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (found) {
        chromium.stderr.off("data", listen);
        chromium.stderr.resume();  // drained from now on, never read
        resolve(found[1]);
      }
    };
    chromium.stderr.on("data", listen);
    chromium.once("exit", (code) => reject(new Error(`Chromium exited (${code}): ${said}`)));
    chromium.once("error", reject);
  });
  const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 1 << 30 });
  await new Promise((resolve, reject) => {
    socket.once("open", resolve);
    socket.once("error", reject);
  });
  const connection = new Connection(socket);
  const exited = new Promise((resolve) => chromium.once("exit", resolve));
  return {
    async newPage(width, height, scale = 1) {
      const { targetId } = await connection.send("Target.createTarget", { url: "about:blank" });
      const { sessionId } = await connection.send("Target.attachToTarget",
        { targetId, flatten: true });
      const page = new Page(connection, sessionId);
      await page.send("Page.enable");
      await page.send("Runtime.enable");
      await page.send("Log.enable");
      await page.send("Emulation.setDeviceMetricsOverride",
        { width, height, deviceScaleFactor: scale, mobile: false });
      return page;
    },
    async close() {
      await connection.send("Browser.close").catch(() => {});
      socket.close();
      const killer = setTimeout(() => chromium.kill("SIGKILL"), 10000);
      await exited;
      clearTimeout(killer);
      process.off("exit", endChromium);
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A driver stopped by a signal exits through its exit handlers, which end its browsers.
for (const [signal, code] of [["SIGINT", 130], ["SIGTERM", 143], ["SIGHUP", 129]])
  process.once(signal, () => process.exit(code));

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`pictures of ${a.width} x ${a.height} and ${b.width} x ${b.height}`);
  let sum = 0;
  let far = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels * 4; i += 4) {
    let farHere = false;
    for (let c = 0; c < 3; c++) {
      const difference = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += difference;
      if (difference > 16) farHere = true;
    }
    if (farHere) far++;
  }
  return { mean: sum / (pixels * 3), farShare: far / pixels };
}

module.exports = { serveFolder, startChromium, readPng, comparePictures };
