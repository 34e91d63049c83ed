// The page as a player uses it, in each browser engine installed:
// Chromium, Firefox, WebKit (engines.mjs). In each: the first picture is
// the runner's, a game won with the mouse and a name with an accented
// letter kept after a reload (a letter past its end sounds the refusal),
// a right click flags, a settings field typed
// by keys and the dialog closed by Enter and Escape, the offline reload
// right after the first picture, TIRMOL runs (its frame rate is printed)
// and a key ends it. The waits are for the program's state, not fixed
// times, but for TIRMOL's seconds of frames.
//
// node engines_test.mjs SITE_DIR VESKA2_HEADLESS [ENGINE...]
// With none named, those installed run and those missing are named (in
// CI, where every one must run, as a failure).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { available, browsers, launch } from "./engines.mjs";
import { serve } from "./serve.mjs";

const [site, headless, ...named] = process.argv.slice(2);
const engines = named.length ? named : available();
// In CI every engine runs: one not installed fails the test.
const missing = Object.keys(browsers).filter(name => !engines.includes(name));
if (missing.length && !named.length) {
  console.log(`not installed, not tested: ${missing.join(", ")}`);
  if (process.env.CI === "true") process.exit(1);
}

const server = await serve(site);
const base = server.base;

const started = page => page.waitFor(() => window.veskaPresents > 0, null, 15000);
const query = (page, text) => page.evaluate(t => window.veska.query(t), text);
const numbers = async page => Object.fromEntries((await query(page, "state")).trim().split(" ").map(p => p.split("="))
                                                    .map(([k, v]) => [k, isNaN(v) ? v : +v]));
const until = (page, name, value, timeout = 5000) => page.waitFor(([n, v]) => {
  const m = window.veska.query("state").match(new RegExp(`\\b${n}=(\\S+)`));
  return m && m[1] === String(v);
}, [name, value], timeout);
// The program has taken every queued event and key: the state reads the
// same for longer than a dialog's tick.
const settle = page => page.waitFor(() => {
  const now = Module.veskaEvents.length + window.veska.query("state") + window.veska.query("board") +
              window.veska.query("keys");
  window.veskaSameStates = now === window.veskaLastState ? (window.veskaSameStates || 0) + 1 : 0;
  window.veskaLastState = now;
  return window.veskaSameStates >= 6 && window.veska.query("keys") === "keysNotRead=0\n";
});
const rows = async page => (await query(page, "board")).trim().split("\n").map(l => l.split(" ").map(p => p[1]));
// A click at the game's screen pixel (x, y), then a wait for `done`, or
// for the program to settle.
async function click(page, x, y, button = "left", done = null) {
  const p = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [x, y]);
  await page.click(p.x, p.y, button);
  await (done ? done() : settle(page));
}
async function open(engine, url) {
  const page = await engine.open(base + url);
  await started(page);
  return page;
}

// The headless runner's answers for a script.
function runner(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "veska-web-"));
  try {
    return execFileSync(headless, ["--time", "12:00:00", "--dir", dir], {input: script}).toString();
  } finally {
    fs.rmSync(dir, {recursive: true});
  }
}

// Wins the board by clicks: the first one, then every covered cell
// without a mine.
async function win(page) {
  const s = await numbers(page);
  const centre = (c, r) => [s.boardLeft + 16 * c + 8, s.boardTop + 16 * r + 8];
  const opened = (c, r) => () => page.waitFor(([c, r]) => window.veska.query("board").trim().split("\n")[r]
                                                  .split(" ")[c][1] === "o", [c, r]);
  await click(page, ...centre(0, 0), "left", opened(0, 0));
  for (let guard = 0; guard < 100 && (await numbers(page)).gameState !== 3; ++guard) {
    const cells = (await query(page, "board")).trim().split("\n").map(l => l.split(" "));
    const found = [];
    cells.forEach((row, r) => row.forEach((p, c) => { if (p[0] !== "*" && p[1] === ".") found.push([c, r]); }));
    if (!found.length) break;
    await click(page, ...centre(...found[0]), "left", opened(...found[0]));
  }
  await until(page, "gameState", 3);
}

function expect(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want)) throw new Error(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}

const checks = [
  ["the first picture is the runner's but for the pointer", async engine => {
    const page = await open(engine, "/?time=12:00:00");
    const shown = Buffer.from(await page.evaluate(() => {
      const c = document.getElementById("screen");
      const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
      return btoa(text);
    }), "base64");
    const png = path.join(os.tmpdir(), `veska-engines-${process.pid}.png`);
    runner(`wait 10\nshot ${png}\n`);
    const want = execFileSync("convert", [png, "-depth", "8", "rgb:-"]);
    fs.rmSync(png);
    let differing = 0;
    for (let i = 0; i < 640 * 480; ++i) {
      const x = i % 640, y = Math.floor(i / 640);
      if (x >= 318 && x <= 333 && y >= 238 && y <= 260) continue;  // the pointer
      for (let k = 0; k < 3; ++k) if (shown[4 * i + k] !== want[3 * i + k]) { ++differing; break; }
    }
    expect(differing, 0, "pixels that differ");
    await page.close();
  }],

  ["a click opens, a right click flags", async engine => {
    const page = await open(engine, "/?time=12:00:00");
    const s = await numbers(page);
    const centre = (c, r) => [s.boardLeft + 16 * c + 8, s.boardTop + 16 * r + 8];
    await click(page, ...centre(4, 4));
    const before = await rows(page);
    expect(before[4][4], "o", "the clicked cell");
    const r = before.findIndex(row => row.includes("."));
    const c = before[r].indexOf(".");
    await click(page, ...centre(c, r), "right", () => until(page, "minesLeft", s.minesLeft - 1));
    expect((await rows(page))[r][c], "F", `the right-clicked cell (${c}, ${r})`);
    await page.close();
  }],

  ["a game won with the mouse, a name with an accented letter kept after a reload, the 20th letter refused",
   async engine => {
    const page = await open(engine, "/?time=12:00:00");
    await win(page);
    await until(page, "dialog", "newrecord");
    // Each tone the program asks the page for.
    await page.evaluate(() => {
      const tone = Module.veskaTone;
      window.veskaTones = 0;
      Module.veskaTone = (hz, seconds) => {
        ++window.veskaTones;
        tone(hz, seconds);
      };
    });
    const tones = () => page.evaluate(() => window.veskaTones);
    await page.type("Zéabcdefghijklmnopq");
    await settle(page);
    expect(await tones(), 0, "tones for nineteen letters");
    await page.type("r");
    await settle(page);
    expect(await tones(), 1, "tones for the twentieth");
    await page.press("Enter");
    await until(page, "dialog", "none");
    await page.reload();
    await started(page);
    const name = (await query(page, "records")).split("\n")[0].split(" ")[1];
    expect(Buffer.from(name, "hex").toString("latin1").trimEnd(), "Z\x82abcdefghijklmnopq", "the name kept");
    await page.close();
  }],

  ["a settings field typed by keys, the dialog closed by Enter, another by Escape", async engine => {
    const page = await open(engine, "/?time=12:00:00");
    await click(page, 300, 145, "left", () => until(page, "dialog", "settings"));
    await click(page, 280, 300);  // the rows field, the custom level
    await page.press("Backspace");
    await page.type("20");
    await settle(page);
    await page.press("Enter");
    await until(page, "dialog", "none");
    expect((await numbers(page)).rows, 20, "the rows typed");
    // The board is taller: the menu has moved.
    const s = await numbers(page);
    await click(page, s.boardLeft + 60, s.boardTop - 58, "left", () => until(page, "dialog", "settings"));
    await page.press("Escape");
    await until(page, "dialog", "none");
    await page.close();
  }],

  ["offline right after the first picture, both pages start again", async engine => {
    const page = await open(engine, "/?time=12:00:00");
    server.offline(true);
    try {
      await page.reload();
      await started(page);
      await page.goto(base + "/tirmol.html");
      await started(page);
    } finally {
      server.offline(false);
    }
    await page.close();
  }],

  ["TIRMOL runs and a key ends it", async engine => {
    const page = await open(engine, "/tirmol.html");
    const counts = () => page.evaluate(() => [window.veskaPresents, performance.now()]);
    // A second to settle, then two measured; the rate TIRMOL shows is
    // the frames of its last second.
    await new Promise(resolve => setTimeout(resolve, 1000));
    const first = await counts();
    await new Promise(resolve => setTimeout(resolve, 2000));
    const last = await counts();
    const pictures = (last[0] - first[0]) * 1000 / (last[1] - first[1]);
    const shown = await page.evaluate(() => Module._tirmol_shown_rate());
    console.log(`${engine.name}: TIRMOL shows ${shown} frames a second, the page ${pictures.toFixed(0)} pictures a second`);
    expect(pictures > 20, true, `pictures a second (${pictures.toFixed(0)})`);
    expect(shown > 0, true, "the frame rate shown");
    await page.press("a");
    await page.waitFor(() => window.veska.ended());
    await page.close();
  }],
];

const results = [];
for (const name of engines) {
  const start = Date.now();
  let engine;
  try {
    engine = await launch(name);
  } catch (e) {
    results.push([name, "starts", e.message, 0]);
    continue;
  }
  for (const [what, body] of checks) {
    const begin = Date.now();
    try {
      await body(engine);
      results.push([name, what, null, Date.now() - begin]);
    } catch (e) {
      results.push([name, what, e.message, Date.now() - begin]);
    }
    await engine.closePages();
  }
  await engine.close();
  console.log(`${name}: ${((Date.now() - start) / 1000).toFixed(1)} s in all`);
}
server.close();
let failed = 0;
for (const [engine, name, error, ms] of results) {
  console.log(`${error ? "FAIL" : "ok  "} ${engine}: ${name}${error ? ": " + error : ""} (${(ms / 1000).toFixed(1)} s)`);
  if (error) ++failed;
}
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
