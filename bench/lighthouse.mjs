// Lighthouse's mobile scores of both pages of the browser build (its
// default run: a 412x823 phone at ratio 1.75, a slow network and a
// processor 4 times slower, simulated), printed as JSON for bench/run.py:
// for each page and each category, the scores of RUNS runs, and the
// metrics the performance score is made of.
//
// node bench/lighthouse.mjs SITE_DIR RUNS
// Lighthouse: bench/lighthouse (npm ci there; pinned). Chromium:
// VESKA_CHROMIUM, or chromium on PATH.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { serve } from "../tests/web/serve.mjs";

const require = createRequire(new URL("./lighthouse/package.json", import.meta.url));
const { default: lighthouse } = await import(pathToFileURL(require.resolve("lighthouse")));
const chromeLauncher = await import(pathToFileURL(require.resolve("chrome-launcher")));

const [siteArg, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const server = await serve(path.resolve(siteArg), "/", {compressed: true});
const chromePath = process.env.VESKA_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const categories = ["performance", "accessibility", "best-practices", "seo"];
const figures = {};
for (const [name, url] of [["veska2", "/"], ["tirmol", "/tirmol.html"]]) {
  const scores = figures[name] = {cls: [], fcpMs: [], lcpMs: [], tbtMs: [], speedIndexMs: []};
  for (const c of categories) scores[c] = [];
  for (let i = 0; i < runs; ++i) {
    // A fresh browser each run: a cold cache and no service worker.
    const chrome = await chromeLauncher.launch({chromePath,
      chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run"]});
    try {
      const result = await lighthouse(server.base + url, {port: chrome.port, output: "json", logLevel: "error",
                                                          onlyCategories: categories});
      const lhr = result.lhr;
      for (const c of categories) scores[c].push(lhr.categories[c].score);
      const audit = id => lhr.audits[id].numericValue;
      scores.cls.push(audit("cumulative-layout-shift"));
      scores.fcpMs.push(audit("first-contentful-paint"));
      scores.lcpMs.push(audit("largest-contentful-paint"));
      scores.tbtMs.push(audit("total-blocking-time"));
      scores.speedIndexMs.push(audit("speed-index"));
    } finally {
      await chrome.kill();
    }
  }
}
server.close();
console.log(JSON.stringify(figures));
