// The browser build's figures, printed as JSON for bench/run.py.
//
// node bench/web_bench.mjs SITE_DIR tirmol SECONDS
//   TIRMOL's frames per second in the page over SECONDS
// node bench/web_bench.mjs SITE_DIR kernel SECONDS
//   the limit kernel's, compiled to WebAssembly, in a page (build-web/bench)
// node bench/web_bench.mjs SITE_DIR all RUNS SECONDS
//   the first complete picture after navigation with a cold cache (RUNS
//   times), VESKA2's download size, and RUNS samples of SECONDS each of the
//   CPU of VESKA2's page with the clock running and with a dialog open,
//   each taken at the same time as that of an about:blank page beside it:
//   the page's main-thread task time and its renderer process's CPU time.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { serve } from "../tests/web/serve.mjs";

// playwright-core as the browser tests have it (tests/web, pinned).
const { chromium } = createRequire(new URL("../tests/web/package.json", import.meta.url))("playwright-core");

const [siteArg, what, ...numbers] = process.argv.slice(2);
const site = path.resolve(siteArg);
const server = await serve(site);
const base = server.base;
const browserPath = process.env.VESKA_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const browser = await chromium.launch({executablePath: browserPath,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run",
         // No spare renderer waiting: each new page starts its own, which tells which one is whose.
         "--disable-features=SpareRendererForSitePerProcess"]});
const browserCdp = await browser.newBrowserCDPSession();
const figures = {};

// The renderer processes now, by process id: their CPU seconds so far.
async function renderers() {
  const {processInfo} = await browserCdp.send("SystemInfo.getProcessInfo");
  return new Map(processInfo.filter(p => p.type === "renderer").map(p => [p.id, p.cpuTime]));
}

// A page in a fresh context (a cold cache), with the renderer process that
// came with it.
async function open(url) {
  const before = await renderers();
  const page = await (await browser.newContext({viewport: {width: 1280, height: 1024}})).newPage();
  const own = url.startsWith("/");
  await page.goto(own ? base + url : url);
  if (own) {
    await page.waitForFunction(() => window.veskaPresents > 0, null, {timeout: 15000});
  }
  const after = await renderers();
  page.rendererPid = [...after.keys()].find(id => !before.has(id));
  page.cdp = await page.context().newCDPSession(page);
  await page.cdp.send("Performance.enable");
  return page;
}

// The CPU of each page over the same `seconds`, as a share of a core: the
// main thread's task time and the renderer process's CPU time.
async function cpu(pages, seconds) {
  const task = async p => (await p.cdp.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
  const t0 = await Promise.all(pages.map(task)), r0 = await renderers(), w0 = Date.now();
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const t1 = await Promise.all(pages.map(task)), r1 = await renderers(), wall = (Date.now() - w0) / 1000;
  return pages.map((p, i) => ({
    task: 100 * (t1[i] - t0[i]) / wall,
    renderer: 100 * ((r1.get(p.rendererPid) ?? NaN) - (r0.get(p.rendererPid) ?? NaN)) / wall,
  }));
}

if (what === "kernel") {
  // The limit kernel compiled to WebAssembly, in a page: it runs for
  // SECONDS at once and then tells its rate.
  const seconds = Number(numbers[0] || 5);
  const bench = await serve(path.join(site, "..", "bench"));
  const page = await (await browser.newContext()).newPage();
  await page.goto(`${bench.base}/kernel.html?seconds=${seconds}`);
  await page.waitForFunction(() => window.kernelFps > 0, null, {timeout: (seconds + 20) * 1000, polling: 200});
  figures.kernelFps = await page.evaluate(() => window.kernelFps);
  bench.close();
} else if (what === "tirmol") {
  const seconds = Number(numbers[0] || 5);
  const demo = await open("/tirmol.html");
  await demo.waitForTimeout(500);
  const p0 = await demo.evaluate(() => [Module.veskaKeyPolls, performance.now()]);
  await demo.waitForTimeout(seconds * 1000);
  const p1 = await demo.evaluate(() => [Module.veskaKeyPolls, performance.now()]);
  figures.tirmolFps = (p1[0] - p0[0]) / ((p1[1] - p0[1]) / 1000);
} else {
  const runs = Number(numbers[0] || 11), seconds = Number(numbers[1] || 4);
  const size = (f, pack) => pack(fs.readFileSync(path.join(site, f))).length / 1024;
  const gzip = b => zlib.gzipSync(b, {level: 9});
  const brotli = b => zlib.brotliCompressSync(b, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}});
  figures.veska2GzipKB = size("veska2.wasm", gzip) + size("veska2.js", gzip);
  figures.veska2BrotliKB = size("veska2.wasm", brotli) + size("veska2.js", brotli);

  figures.firstPictureMs = [];
  for (let i = 0; i < runs; ++i) {
    const page = await open("/?time=12:00:00");
    figures.firstPictureMs.push(await page.evaluate(() => window.veskaFirstPresentMs));
    await page.context().close();
  }

  const at = async (page, x, y) => {
    const box = await page.locator("#screen").boundingBox();
    return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  };
  // A blank page (about:blank itself starts no renderer of its own).
  const blank = await open("data:text/html,");
  const game = await open("/?time=12:00:00");
  const sample = async key => {
    for (const k of ["Task", "Renderer", "BlankTask", "BlankRenderer"]) figures[key + k] = [];
    for (let i = 0; i < runs; ++i) {
      const [g, b] = await cpu([game, blank], seconds);
      figures[key + "Task"].push(g.task);
      figures[key + "Renderer"].push(g.renderer);
      figures[key + "BlankTask"].push(b.task);
      figures[key + "BlankRenderer"].push(b.renderer);
    }
  };
  await game.mouse.click(...await at(game, 320, 276));  // a cell: the clock runs
  await game.waitForTimeout(1500);
  const elapsed = async () => parseInt((await game.evaluate(() => window.veska.query("state"))).match(/elapsedSeconds=(\d+)/)[1]);
  const clockBefore = await elapsed();
  await sample("clock");
  figures.clockSeconds = (await elapsed()) - clockBefore;
  await game.mouse.click(...await at(game, 350, 145));  // " Record ": a dialog
  await game.waitForTimeout(500);
  await sample("dialog");
  figures.dialogOpen = /dialog=besttimes/.test(await game.evaluate(() => window.veska.query("state")));
}

await browser.close();
server.close();
console.log(JSON.stringify(figures));
