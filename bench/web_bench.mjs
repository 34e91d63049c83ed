// The browser build's figures, printed as JSON for bench/run.py: the first
// picture after navigation starts, VESKA2's download size, the page's CPU
// with the clock running and with a dialog open (against about:blank), and
// TIRMOL's frames per second in the page.
//
// node bench/web_bench.mjs SITE_DIR
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { serve } from "../tests/web/serve.mjs";

// playwright-core as the browser tests have it (tests/web, pinned).
const { chromium } = createRequire(new URL("../tests/web/package.json", import.meta.url))("playwright-core");

const site = path.resolve(process.argv[2]);
const server = await serve(site);
const base = server.base;
const browserPath = process.env.VESKA_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const browser = await chromium.launch({executablePath: browserPath,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run"]});
const figures = {};

const gz = f => zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 9}).length;
figures.veska2GzipKB = (gz("veska2.wasm") + gz("veska2.js")) / 1024;

async function open(url) {
  const page = await (await browser.newContext({viewport: {width: 1280, height: 1024}})).newPage();
  await page.goto(base + url);
  if (url !== "about:blank") await page.waitForFunction(() => window.veskaPresents > 0, null, {timeout: 15000});
  return page;
}
// The main thread's busy time of a page over `seconds`, as a share of a core.
async function cpu(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
  const b0 = await busy(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return 100 * (await busy() - b0) / ((Date.now() - t0) / 1000);
}

figures.firstPictureMs = [];
for (let i = 0; i < 5; ++i) {
  const page = await open("/?time=12:00:00");
  figures.firstPictureMs.push(await page.evaluate(() => window.veskaFirstPresentMs));
  await page.context().close();
}

const blank = await browser.newPage();
await blank.goto("about:blank");
figures.blankCpu = await cpu(blank, 10);
await blank.context().close();

const at = async (page, x, y) => {
  const box = await page.locator("#screen").boundingBox();
  return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
};
const game = await open("/?time=12:00:00");
await game.mouse.click(...await at(game, 320, 276));  // a cell: the clock runs
await game.waitForTimeout(1500);
figures.clockSeconds = parseInt((await game.evaluate(() => window.veska.query("state"))).match(/elapsedSeconds=(\d+)/)[1]);
figures.clockCpu = await cpu(game, 10);
await game.mouse.click(...await at(game, 350, 145));  // " Record ": a dialog
await game.waitForTimeout(500);
figures.dialogOpen = /dialog=besttimes/.test(await game.evaluate(() => window.veska.query("state")));
figures.dialogCpu = await cpu(game, 10);
await game.context().close();

const demo = await open("/tirmol.html");
await demo.waitForTimeout(1000);
const p0 = await demo.evaluate(() => [Module.veskaKeyPolls, performance.now()]);
await demo.waitForTimeout(5000);
const p1 = await demo.evaluate(() => [Module.veskaKeyPolls, performance.now()]);
figures.tirmolFps = (p1[0] - p0[0]) / ((p1[1] - p0[1]) / 1000);
await demo.context().close();

await browser.close();
server.close();
console.log(JSON.stringify(figures));
