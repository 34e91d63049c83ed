// The three browser engines behind one small interface, for the tests that
// run in each: Chromium (playwright-core), Firefox ESR (puppeteer-core over
// WebDriver BiDi) and WebKit (WebKitWebDriver and its MiniBrowser, under an
// Xvfb of the test's own, spoken to in plain WebDriver).
//
//   const engine = await launch("firefox");
//   const page = await engine.open(url);   // a fresh profile or context each time
//   await page.evaluate(fn, arg); await page.waitFor(fn, arg, ms);
//   await page.click(x, y, "right"); await page.press("Escape"); await page.type("Zé");
//   await page.reload(); await page.goto(url); await page.close(); await engine.close();
//
// Coordinates are the page's (CSS pixels). Which engines there are on this
// machine: available().
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";

const which = names => {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
};
const miniBrowser = () => ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib", "/usr/libexec"]
    .flatMap(dir => ["webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"].map(v => path.join(dir, v, "MiniBrowser")))
    .find(p => fs.existsSync(p)) || null;

export const browsers = {
  chromium: () => process.env.VESKA_CHROMIUM || which(["chromium", "chromium-browser"]),
  firefox: () => process.env.VESKA_FIREFOX || which(["firefox-esr", "firefox"]),
  webkit: () => (which(["WebKitWebDriver"]) && which(["Xvfb"]) && which(["xdotool"]) ? miniBrowser() : null),
};

// The engines whose browser is installed, of those named (all by default).
export function available(names = Object.keys(browsers)) {
  return names.filter(name => browsers[name]());
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const viewport = {width: 1280, height: 1024};

// Polls `fn(arg)` in the page until it is true (not falsy).
async function poll(evaluate, fn, arg, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${what || fn.toString().slice(0, 80)}`);
    await sleep(20);
  }
}

async function chromium() {
  const { chromium } = await import("playwright-core");
  const browser = await chromium.launch({
    executablePath: browsers.chromium(),
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--autoplay-policy=no-user-gesture-required"],
  });
  return {
    async open(url) {
      const context = await browser.newContext({viewport});
      const page = await context.newPage();
      await page.goto(url);
      return wrapPuppetLike(page, () => context.close(),
                            (f, a, t) => page.waitForFunction(f, a, {timeout: t, polling: 20}));
    },
    close: () => browser.close(),
  };
}

async function firefox() {
  const puppeteer = (await import("puppeteer-core")).default;
  const browser = await puppeteer.launch({
    browser: "firefox", protocol: "webDriverBiDi", executablePath: browsers.firefox(), headless: true,
    extraPrefsFirefox: {"media.autoplay.default": 0, "dom.serviceWorkers.testing.enabled": true},
  });
  return {
    async open(url) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      await page.goto(url);
      return wrapPuppetLike(page, () => context.close(),
                            (f, a, t) => page.waitForFunction(f, {timeout: t, polling: 20}, a));
    },
    close: () => browser.close(),
  };
}

// playwright's and puppeteer's pages have the same mouse and keyboard.
function wrapPuppetLike(page, close, waitForFunction) {
  return {
    raw: page,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg = null, timeout = 5000) => waitForFunction(fn, arg, timeout),
    click: (x, y, button = "left") => page.mouse.click(x, y, {button}),
    press: key => page.keyboard.press(key),
    type: text => page.keyboard.type(text),
    reload: () => page.reload(),
    goto: url => page.goto(url),
    close,
  };
}

// A virtual X server on a display of our own: a random number, another if
// that one is taken.
async function startXvfb() {
  for (let attempt = 0; attempt < 10; ++attempt) {
    const number = 100 + Math.floor(Math.random() * 800);
    if (fs.existsSync(`/tmp/.X${number}-lock`)) continue;
    const xvfb = spawn("Xvfb", [`:${number}`, "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-displayfd", "3"],
                       {stdio: ["ignore", "ignore", "ignore", "pipe"]});
    const ready = await new Promise(resolve => {
      xvfb.stdio[3].once("data", () => resolve(true));
      xvfb.once("exit", () => resolve(false));
    });
    if (ready) return {display: `:${number}`, stop: () => xvfb.kill()};
  }
  throw new Error("no X server could be started");
}

const kWebDriverKeys = {Escape: "\uE00C", Enter: "\uE007", Backspace: "\uE003", Tab: "\uE004"};

async function webkit() {
  const x = await startXvfb();
  const env = {...process.env, DISPLAY: x.display};
  // A port free now, for the driver to listen on.
  const port = await new Promise(resolve => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
  // The driver and the browsers it starts in a process group of their own,
  // ended together even when the test stops half way.
  const driver = spawn(which(["WebKitWebDriver"]), [`--port=${port}`], {env, stdio: "ignore", detached: true});
  const stop = () => {
    try {
      process.kill(-driver.pid, "SIGTERM");
    } catch {}
    x.stop();
  };
  process.on("exit", stop);
  const base = `http://127.0.0.1:${port}`;
  async function call(method, where, body) {
    const response = await fetch(base + where, {method, headers: {"Content-Type": "application/json"},
                                                body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${where}: ${answer.value.message}`);
    return answer.value;
  }
  for (let i = 0; ; ++i) {
    try {
      await call("GET", "/status");
      break;
    } catch (e) {
      if (i > 100) throw e;
      await sleep(50);
    }
  }
  const sessions = new Set();
  return {
    async open(url) {
      const {sessionId} = await call("POST", "/session", {capabilities: {alwaysMatch: {
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": {binary: browsers.webkit(), args: ["--automation"]},
      }}});
      sessions.add(sessionId);
      const at = where => `/session/${sessionId}${where}`;
      // The window's outer size, for a page of the same size as the others.
      await call("POST", at("/window/rect"), {x: 0, y: 0, width: viewport.width, height: viewport.height + 40});
      await call("POST", at("/url"), {url});
      const evaluate = (fn, arg = null) => call("POST", at("/execute/sync"),
                                                {script: `return (${fn}).apply(null, arguments)`, args: [arg]});
      const actions = list => call("POST", at("/actions"), {actions: list});
      const keys = values => actions([{type: "key", id: "keyboard", actions: values.flatMap(
          v => [{type: "keyDown", value: v}, {type: "keyUp", value: v}])}]);
      // Where the page's (0, 0) is on the X screen, from where a pointer
      // the X server moved is seen in the page.
      let offset = null;
      const screenOffset = async () => {
        if (offset) return offset;
        await evaluate(() => {
          window.addEventListener("mousemove", e => { window.veskaSeenPointer = [e.clientX, e.clientY]; });
        });
        const [sx, sy] = [400, 300];
        execFileSync("xdotool", ["mousemove", String(sx), String(sy + 1), "mousemove", String(sx), String(sy)], {env});
        const seen = await poll(evaluate, () => window.veskaSeenPointer, null, 3000, "the pointer in the page");
        offset = [sx - seen[0], sy - seen[1]];
        return offset;
      };
      return {
        raw: null,
        evaluate,
        waitFor: (fn, arg = null, timeout = 5000) => poll(evaluate, fn, arg, timeout),
        async click(px, py, button = "left") {
          if (button === "right") {
            // WebKitWebDriver's right button is pressed but never let go in
            // the page: the right click is real X input.
            const [ox, oy] = await screenOffset();
            execFileSync("xdotool", ["mousemove", String(Math.round(px + ox)), String(Math.round(py + oy)), "click", "3"],
                         {env});
            return;
          }
          const b = {left: 0, middle: 1}[button];
          await actions([{type: "pointer", id: "mouse", parameters: {pointerType: "mouse"}, actions: [
            {type: "pointerMove", x: Math.round(px), y: Math.round(py), origin: "viewport"},
            {type: "pointerDown", button: b}, {type: "pointerUp", button: b}]}]);
        },
        press: key => keys([kWebDriverKeys[key] || key]),
        type: text => keys([...text]),
        reload: () => call("POST", at("/refresh"), {}),
        goto: url => call("POST", at("/url"), {url}),
        async close() {
          sessions.delete(sessionId);
          await call("DELETE", at(""));
        },
      };
    },
    async close() {
      for (const id of sessions) await call("DELETE", `/session/${id}`).catch(() => {});
      stop();
    },
  };
}

export async function launch(name) {
  const engine = await {chromium, firefox, webkit}[name]();
  // Every page opened, so that a check that failed half way leaves none
  // behind (WebKitWebDriver takes one session at a time).
  const open = new Set();
  return {
    name,
    async open(url) {
      const page = await engine.open(url);
      const close = page.close;
      page.close = async () => {
        if (open.delete(page)) await close();
      };
      open.add(page);
      return page;
    },
    async closePages() {
      for (const page of [...open]) await page.close().catch(() => {});
    },
    close: () => engine.close(),
  };
}
