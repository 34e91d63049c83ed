// The browser build in headless Chromium, one browser for the whole table,
// a context for each desktop or phone: clicks as the runner's, the page's
// turns, a name with accented letters, touch, the close button and the
// stored file, a replay, a level kept across visits; the phone view (cell
// sizes through veska.toPage, taps, drags, pinches), typing through the
// editable element, blocked and full storage, two pages sharing records,
// leaving during a dialog, pages that cannot start, the requests of a
// normal load, the keys left to the browser. What a player does in every
// engine is in engines_test.mjs. The waits are for the program's state
// (veska.query), not fixed times.
//
// node web_test.mjs SITE_DIR VESKA2_HEADLESS
// Chromium: VESKA_CHROMIUM, or chromium on PATH.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { phoneTests } from "./phone_test.mjs";
import { serve } from "./serve.mjs";

const [site, headless] = process.argv.slice(2);
const browserPath = process.env.VESKA_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();

const server = await serve(site);
const base = server.base;

// The headless runner's answers for a script, in a fresh folder.
function runner(script, time = "12:00:00") {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "veska-web-"));
  const out = execFileSync(headless, ["--time", time, "--dir", dir], {input: script}).toString();
  const file = path.join(dir, "VESKA.CFG");
  const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
  fs.rmSync(dir, {recursive: true});
  return {out, bytes};
}

const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--autoplay-policy=no-user-gesture-required"],
});

// Every page's errors and failed requests, for the tests that say there
// are none.
const problems = [];
async function open(url, options = {}, context = null) {
  context = context || await browser.newContext({viewport: {width: 1280, height: 1024}, ...options});
  const page = await context.newPage();
  page.on("pageerror", e => {
    problems.push(`page error: ${e.message}`);
    console.log("page error:", e.message);
  });
  page.on("response", r => { if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`); });
  await page.goto(base + url);
  await started(page);
  return page;
}
const started = page => page.waitForFunction(() => window.veskaPresents > 0, null, {timeout: 15000});
const query = (page, text) => page.evaluate(t => window.veska.query(t), text);
const state = async (page, name) => {
  const line = await query(page, "state");
  return (line.match(new RegExp(`\\b${name}=(\\S+)`)) || [])[1];
};
const numbers = async page => Object.fromEntries((await query(page, "state")).trim().split(" ").map(p => p.split("="))
                                                    .map(([k, v]) => [k, isNaN(v) ? v : +v]));
// Waits until the state query's `name` is `value`.
const until = (page, name, value, timeout = 5000) => page.waitForFunction(([n, v]) => {
  const m = window.veska.query("state").match(new RegExp(`\\b${n}=(\\S+)`));
  return m && m[1] === String(v);
}, [name, value], {timeout, polling: 20});
// Waits until the program has taken every queued event and done what they
// ask: the state reads the same for longer than a dialog's tick.
async function settle(page) {
  await page.waitForFunction(() => {
    const now = Module.veskaEvents.length + window.veska.query("state") + window.veska.query("board");
    window.veskaSameStates = now === window.veskaLastState ? (window.veskaSameStates || 0) + 1 : 0;
    window.veskaLastState = now;
    return window.veskaSameStates >= 4;
  }, null, {polling: 25, timeout: 5000});
}
// Waits until the program has read every key typed (a text field takes
// them a tick at a time, which the state does not show).
const keysRead = page => page.waitForFunction(() => window.veska.query("keys") === "keysNotRead=0\n", null,
                                              {polling: 20, timeout: 5000});
// Page coordinates of the game's screen pixel (x, y), at its centre.
async function at(page, x, y) {
  const p = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [x, y]);
  return [p.x, p.y];
}
// A click, or a tap (below), then a wait for its effect: `done` (a
// function of the page) or else settle.
async function click(page, x, y, button = "left", done = null) {
  const [px, py] = await at(page, x, y);
  await page.mouse.click(px, py, {button});
  await (done ? done() : settle(page));
}
// Touches as a phone's screen sends them, through the browser's own touch
// input: fingers [id, x, y] (screen pixels) come down together, move in
// five steps to `moveTo` if given, rest `holdMs` and are lifted. A finger
// out of the view's sight is first brought in sight by panning.
async function touch(page, points, holdMs = 0, moveTo = null, done = null) {
  page.cdp = page.cdp || await page.context().newCDPSession(page);
  const where = list => Promise.all(list.map(async ([id, x, y]) => {
    const [px, py] = await at(page, x, y);
    return {id, x: px, y: py};
  }));
  const send = (type, touchPoints) => page.cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
  for (const [, x, y] of points) await panInSight(page, x, y, send);
  const down = await where(points);
  await send("touchStart", down);
  if (moveTo) {
    const up = await where(moveTo);
    for (let step = 1; step <= 5; ++step) {
      await send("touchMove", down.map((p, i) => ({id: p.id, x: p.x + (up[i].x - p.x) * step / 5,
                                                   y: p.y + (up[i].y - p.y) * step / 5})));
    }
  }
  if (holdMs) await page.waitForTimeout(holdMs);  // the gesture's own length
  await send("touchEnd", []);
  await (done ? done() : settle(page));
}
// One finger from the view's centre pans it until screen pixel (x, y) is
// in sight.
async function panInSight(page, x, y, send) {
  for (let guard = 0; guard < 8; ++guard) {
    const p = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [x, y]);
    if (p.visible) return;
    const clip = await page.locator("#clip").boundingBox();
    const [cx, cy] = [clip.x + clip.width / 2, clip.y + clip.height / 2];
    const step = (to, from, size) => Math.max(-size / 2.5, Math.min(size / 2.5, from - to));
    const [dx, dy] = [step(p.x, cx, clip.width), step(p.y, cy, clip.height)];
    await send("touchStart", [{id: 99, x: cx, y: cy}]);
    for (let i = 1; i <= 4; ++i) await send("touchMove", [{id: 99, x: cx + dx * i / 4, y: cy + dy * i / 4}]);
    await send("touchEnd", []);
  }
}
const tap = (page, x, y, holdMs = 0, done = null) => touch(page, [[7, x, y]], holdMs, null, done);
// press(page, x, y, done) for a click or a tap.
const byClick = (page, x, y, done) => click(page, x, y, "left", done);
const byTap = (page, x, y, done) => tap(page, x, y, 0, done);
const cell = (c, r) => [248 + 16 * c + 8, 204 + 16 * r + 8];
const rowsOf = text => text.trim().split("\n").map(l => l.split(" ").map(p => p[1]).join(""));

// Chooses a preset level in " Mudar " and closes the dialog, by clicks or
// taps at the places toPage gives.
async function chooseLevel(page, level, press) {
  const s = await numbers(page);
  await press(page, s.boardLeft + 60, s.boardTop - 58, () => until(page, "dialog", "settings"));
  await press(page, 270, 214 + 15 * level, () => until(page, "level", level));
  await press(page, 421, 189, () => until(page, "dialog", "none"));
}
// Wins the board: the first click, then every covered cell without a mine.
async function win(page, press) {
  const s = await numbers(page);
  const centre = (c, r) => [s.boardLeft + 16 * c + 8, s.boardTop + 16 * r + 8];
  const opened = (c, r) => () => page.waitForFunction(([c, r]) => window.veska.query("board").trim().split("\n")[r]
                                                         .split(" ")[c][1] === "o", [c, r], {polling: 10});
  await press(page, ...centre(0, 0), opened(0, 0));
  for (let guard = 0; guard < 500 && (await state(page, "gameState")) !== "3"; ++guard) {
    const rows = (await query(page, "board")).trim().split("\n").map(l => l.split(" "));
    const found = [];
    rows.forEach((row, r) => row.forEach((p, c) => { if (p[0] !== "*" && p[1] === ".") found.push([c, r]); }));
    if (!found.length) break;
    await press(page, ...centre(...found[0]), opened(...found[0]));
  }
  await until(page, "gameState", 3);
}
// A page whose first game is won, in the new record's dialog.
async function openWon(options = {}) {
  const page = await open("/?time=12:00:00", options);
  await win(page, byClick);
  await until(page, "dialog", "newrecord");
  return page;
}
const phonePortrait = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const phoneLandscape = {...phonePortrait, viewport: {width: 844, height: 390}};

const results = [];
async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push([name, null, Date.now() - start]);
  } catch (e) {
    results.push([name, e.message, Date.now() - start]);
  }
}
function expect(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want)) throw new Error(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}

await check("a click and a right click change the board as in the runner", async () => {
  const page = await open("/?time=12:00:00");
  await click(page, ...cell(4, 4));
  await click(page, ...cell(0, 8), "right");
  const board = await query(page, "board");
  // The mines are seeded from the time of day at the new game, a few clock
  // ticks after 12:00:00 in the page (its start-up takes real time): the
  // runner, started at each of those ticks and given the same clicks, gives
  // the page's board, values and states, at one of them.
  const clicks = `move ${cell(4, 4).join(" ")}\npress left\nrelease left\nwait 10\n` +
                 `move ${cell(0, 8).join(" ")}\npress right\nrelease right\nwait 10\nboard\n`;
  const tick = 65536 / 1193182;
  let seenAt = -1;
  for (let k = 0; k < 200 && seenAt < 0; ++k) {
    const seconds = (k * tick + 0.004).toFixed(3).padStart(6, "0");
    if (runner(clicks, `12:00:${seconds}`).out === board) seenAt = k;
  }
  console.log(`the page's board is the runner's started ${seenAt} ticks after 12:00:00`);
  expect(seenAt >= 0, true, "the page's board is the runner's at one of the first ticks");
  expect(board.trim().split("\n")[4].split(" ")[4][1], "o", "the clicked cell");
  await page.context().close();
});

// How many of its own 50 ms timers the page ran in a second: a program
// that waits, as it should, leaves the page its turns.
const turns = page => page.evaluate(() => new Promise(resolve => {
  let n = 0;
  const end = performance.now() + 1000;
  const next = () => (performance.now() >= end ? resolve(n) : (++n, setTimeout(next, 50)));
  next();
}));

await check("the page has its turns in the main loop and in each of the three dialogs", async () => {
  const page = await open("/?time=12:00:00");
  const expectTurns = async where => expect((await turns(page)) >= 10, true, `the page's turns ${where}`);
  await click(page, ...cell(8, 8));  // the clock runs
  await expectTurns("in the main loop");
  await click(page, 300, 145, "left", () => until(page, "dialog", "settings"));
  await expectTurns("in the settings");
  await page.keyboard.press("Escape");
  await until(page, "dialog", "none");
  await click(page, 350, 145, "left", () => until(page, "dialog", "besttimes"));
  await expectTurns("in the best times");
  await page.keyboard.press("Escape");
  await until(page, "dialog", "none");
  await page.context().close();
  const won = await openWon();
  expect((await turns(won)) >= 10, true, "the page's turns in the new record");
  await won.context().close();
});

await check("a record's name with accented letters, and the close button's file", async () => {
  const page = await open("/?time=12:00:00");
  await win(page, byClick);
  await until(page, "dialog", "newrecord");
  // Keys as a keyboard with those letters sends them, all at once: what
  // the keyboard buffer has no room for yet waits for it.
  await page.evaluate(() => {
    for (const key of "Joãé-Joãé-Joãé-Joãé") window.dispatchEvent(new KeyboardEvent("keydown", {key}));
  });
  await settle(page);
  await page.keyboard.press("Enter");
  await until(page, "dialog", "none");
  const records = (await query(page, "records")).split("\n");
  expect(records[0].split(" ")[1].slice(0, 38), Buffer.from("Joa\x82-Joa\x82-Joa\x82-Joa\x82", "latin1").toString("hex"),
         "the name, all 19 letters");
  // The close button ends the program; the page says so and the stored
  // bytes are those the runner writes for the same record.
  await click(page, 392, 130);
  await page.waitForFunction(() => window.veska.ended(), null, {timeout: 5000});
  const stored = await page.evaluate(() => localStorage.getItem("veska:VESKA.CFG"));
  expect(stored.length, 142, "71 bytes stored");
  const time = parseInt(records[0].split(" ")[0], 10);
  const mine = Buffer.from(stored, "hex");
  expect(mine.readInt16LE(8), time, "the record's time in the file");
  expect(mine.subarray(10, 14).toString("latin1"), "Joa\x82", "the record's name in the file");
  expect(await page.isVisible("#status"), true, "the page says the program ended");
  expect(await page.evaluate(() => document.activeElement.id), "restart", "the focus");
  // The best game's replay is kept beside it.
  const replay = await page.evaluate(() => localStorage.getItem("veska:VESKA-1.REP"));
  expect(Buffer.from(replay || "", "hex").toString("latin1").split("\n")[0], "# VESKA2 replay", "the kept replay");
  await page.context().close();
});

await check("?replay=1 plays the kept best game to its win, keeps nothing, and offers it for download", async () => {
  const rep = fs.readFileSync(new URL("../play/rawvf/easy-win.rep", import.meta.url)).toString("hex");
  const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
  await context.addInitScript(hex => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.clear();
      localStorage.setItem("veska:VESKA-1.REP", hex);
      sessionStorage.setItem("seeded", "1");
    }
  }, rep);
  const page = await open("/?replay=1", {}, context);
  expect(await page.getAttribute("#bar a[download]", "download"), "VESKA-1.REP", "the download link");
  expect((await turns(page)) >= 10, true, "the page's turns while it plays");
  // The player's clicks change nothing while it plays.
  await click(page, ...cell(8, 8));
  await page.waitForFunction(() => /gameState=3/.test(window.veska.query("state")), null, {timeout: 30000});
  expect(await state(page, "elapsedSeconds"), "13", "the game's time");
  await page.waitForFunction(() => window.veska.ended(), null, {timeout: 10000});
  expect(await page.evaluate(() => localStorage.getItem("veska:VESKA.CFG")), null, "nothing kept");
  expect(await page.evaluate(() => localStorage.getItem("veska:VESKA-1.REP")), rep, "the replay kept as it was");
  await context.close();
});

await check("touch: a tap opens a cell and a long press flags one", async () => {
  const page = await open("/?time=12:00:00", phonePortrait);
  await tap(page, ...cell(4, 4));
  await tap(page, ...cell(0, 8), 700);
  const rows = rowsOf(await query(page, "board"));
  expect(rows[4][4], "o", "the tapped cell");
  expect(rows[8][0] === "F" || rows[8][0] === "o", true, "the long-pressed cell");
  await page.context().close();
});

await check("leaving the page and coming back keeps a changed level", async () => {
  const page = await open("/?time=12:00:00");
  await chooseLevel(page, 1, byClick);
  await page.reload();
  await started(page);
  expect(await state(page, "level"), "1", "after coming back");
  await page.context().close();
});

// The width of a board cell on the page, through toPage.
async function cellWidth(page) {
  const s = await numbers(page);
  const a = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [s.boardLeft, s.boardTop]);
  const b = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [s.boardLeft + 16, s.boardTop]);
  return b.x - a.x;
}
// Whether the board's first cell is in sight.
async function boardInSight(page) {
  const s = await numbers(page);
  const corners = [[s.boardLeft + 8, s.boardTop + 8]];
  const shown = await Promise.all(corners.map(p => page.evaluate(([x, y]) => window.veska.toPage(x, y), p)));
  return shown.every(p => p.visible);
}

const measured = {};
await check("phone: the window fills the screen, and a tap at toPage of a cell opens it", async () => {
  // The least width of a cell, CSS pixels, that each level must reach on
  // its own; 0 where only a pinch can make it playable.
  const targets = {portrait: [28, 28, 28], landscape: [28, 28, 28]};
  for (const [name, options] of [["portrait", phonePortrait], ["landscape", phoneLandscape]]) {
    const page = await open("/?time=12:00:00", options);
    measured[name] = [];
    // A finger drags the window by its title bar: the window's corner goes where the
    // finger is let go, and the view follows it.
    const s = await numbers(page);
    await touch(page, [[8, s.windowLeft + 40, s.windowTop + 8]], 150, [[8, s.windowLeft - 60, s.windowTop + 48]],
                () => page.waitForFunction(left => !/dragging=1/.test(window.veska.query("state")) &&
                                                   !window.veska.query("state").includes(`windowLeft=${left} `),
                                           s.windowLeft));
    const t = await numbers(page);
    expect([t.windowLeft, t.windowTop], [s.windowLeft - 60, s.windowTop + 48], `${name}: the window dragged`);
    expect(await boardInSight(page), true, `${name}: the board in sight after the drag`);
    for (const level of [0, 1, 2]) {
      if (level > 0) await chooseLevel(page, level, byTap);
      const width = await cellWidth(page);
      measured[name].push(+width.toFixed(1));
      expect(width >= targets[name][level], true, `${name} level ${level}: a cell is ${width.toFixed(1)} px`);
      expect(await boardInSight(page), true, `${name} level ${level}: the board in sight`);
      const s = await numbers(page);
      const c = [s.boardLeft + 16 * 3 + 8, s.boardTop + 16 * 2 + 8];
      await tap(page, ...c);
      expect(rowsOf(await query(page, "board"))[2][3], "o", `${name} level ${level}: the tapped cell`);
    }
    await page.context().close();
  }
  console.log(`cell widths, CSS px, levels 0-2: portrait ${measured.portrait}, landscape ${measured.landscape}`);
});

await check("phone: a pinch or two fingers never act on the game; the pinch zooms the view", async () => {
  const page = await open("/?time=12:00:00", phoneLandscape);
  await chooseLevel(page, 2, byTap);
  problems.length = 0;
  const before = await cellWidth(page);
  const s = await numbers(page);
  const mid = [s.boardLeft + 240, s.boardTop + 128];
  // Two fingers down on the board, spread apart, lifted; then two held still.
  await touch(page, [[1, mid[0] - 20, mid[1]], [2, mid[0] + 20, mid[1] + 8]], 0,
              [[1, mid[0] - 60, mid[1] - 20], [2, mid[0] + 60, mid[1] + 28]]);
  const after = await cellWidth(page);
  await touch(page, [[3, mid[0] - 40, mid[1]], [4, mid[0] + 40, mid[1]]], 700);
  // One finger that has moved over the board, then a second one.
  const send = (type, touchPoints) => page.cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
  const [fx, fy] = await at(page, mid[0] + 16, mid[1] + 16);
  await send("touchStart", [{id: 5, x: fx, y: fy}]);
  await send("touchMove", [{id: 5, x: fx + 30, y: fy}]);
  await send("touchStart", [{id: 5, x: fx + 30, y: fy}, {id: 6, x: fx + 120, y: fy}]);
  await send("touchEnd", []);
  await settle(page);
  const t = await numbers(page);
  expect([t.gameState, t.minesPlaced, t.timerRunning, t.minesLeft, t.dialog], [0, 0, 0, 99, "none"], "the game");
  expect(/[oF]/.test(await query(page, "board")), false, "no cell opened or flagged");
  expect(after >= 26 && after > before * 1.5, true, `the cell zoomed from ${before.toFixed(1)} to ${after.toFixed(1)}`);
  console.log(`cell width, CSS px, 30x16 in landscape: ${before.toFixed(1)}, pinched ${after.toFixed(1)}`);
  // Zoomed, a tap at toPage of a cell still opens that cell.
  const spot = await page.evaluate(([x, y]) => window.veska.toPage(x, y), mid);
  expect(spot.visible, true, "the pinch's middle stays in sight");
  await tap(page, ...mid);
  expect(rowsOf(await query(page, "board"))[8][15], "o", "the tapped cell, zoomed");
  expect(problems, [], "page errors");
  await page.context().close();
});

await check("phone: the name is typed through the editable element, folded", async () => {
  const page = await open("/?time=12:00:00", phonePortrait);
  await win(page, byTap);
  await until(page, "dialog", "newrecord");
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "typing");
  await page.keyboard.insertText("João");
  await settle(page);
  // An input method that replaces the last letter, as a keyboard's
  // correction does.
  await page.evaluate(() => {
    const input = document.getElementById("typing");
    input.value = "Joãx";
    input.dispatchEvent(new InputEvent("input", {inputType: "insertReplacementText", bubbles: true}));
  });
  await settle(page);
  // An input method composes a word, then commits it.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.imeSetComposition", {text: "Lu", selectionStart: 2, selectionEnd: 2});
  await settle(page);
  await cdp.send("Input.insertText", {text: "Luís"});
  await settle(page);
  await page.keyboard.press("Enter");
  await until(page, "dialog", "none");
  const name = (await query(page, "records")).split("\n")[0].split(" ")[1];
  expect(Buffer.from(name, "hex").toString("latin1").trimEnd(), "JoaxLu\xa1s", "the stored name");
  expect(await page.evaluate(() => document.getElementById("typing").hidden), true, "the element after the dialog");
  // A board size: a tap on the rows field, its 9 replaced by 20.
  const s = await numbers(page);
  await tap(page, s.boardLeft + 60, s.boardTop - 58, 0, () => until(page, "dialog", "settings"));
  await tap(page, 280, 300, 0, () => page.waitForFunction(() => document.activeElement.id === "typing"));
  expect(await page.evaluate(() => [document.activeElement.value, document.activeElement.inputMode]), ["9", "numeric"],
         "the field's element");
  await page.fill("#typing", "20");
  await settle(page);
  await page.keyboard.press("Enter");
  await until(page, "dialog", "none");
  expect([await state(page, "level"), await state(page, "rows")], ["3", "20"], "the custom board");
  await page.context().close();
});

await check("storage blocked or full: the game starts and the page says so once", async () => {
  const cases = [
    {what: "blocked", script: () => Object.defineProperty(window, "localStorage", {get() {
      throw new DOMException("refused", "SecurityError");
    }}), notice: /não serão guardados/},
    {what: "full", script: () => { Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); }; },
     notice: /Não foi possível guardar/},
  ];
  for (const c of cases) {
    const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
    await context.addInitScript(c.script);
    const page = await open("/?time=12:00:00", {}, context);
    expect(await state(page, "level"), "0", `${c.what}: the defaults`);
    await chooseLevel(page, 1, byClick);
    await chooseLevel(page, 2, byClick);
    await page.waitForFunction(() => !document.getElementById("notice").hidden, null, {timeout: 3000});
    const text = await page.textContent("#notice");
    expect(c.notice.test(text), true, `${c.what}: the notice says "${text}"`);
    expect(await page.evaluate(() => document.getElementById("clip").contains(document.getElementById("notice"))),
           false, `${c.what}: the notice is outside the picture`);
    await context.close();
  }
});

await check("a stored file is read as the file is: longer ones kept whole, unreadable ones not used", async () => {
  // Level 1 (16x16, 40 mines), three records of 999 seconds.
  const level1 = "0100" + "1000" + "1000" + "2800" + ["41", "42", "43"].map(n => "e703" + n.repeat(19)).join("");
  const cases = [
    {what: "71 bytes and more", stored: level1 + "ab".repeat(200), level: "1", kept: level1 + "ab".repeat(200)},
    {what: "not hexadecimal", stored: "VESKA", level: "0", kept: null},
  ];
  for (const c of cases) {
    const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
    await context.addInitScript(text => localStorage.setItem("veska:VESKA.CFG", text), c.stored);
    const page = await open("/?time=12:00:00", {}, context);
    expect(await state(page, "level"), c.level, `${c.what}: the level`);
    await chooseLevel(page, 2, byClick);
    const stored = await page.evaluate(() => localStorage.getItem("veska:VESKA.CFG"));
    expect(stored.slice(0, 4), "0200", `${c.what}: the new level stored`);
    if (c.kept) expect(stored.slice(16), c.kept.slice(16), `${c.what}: the records and what follows them`);
    else expect(stored.length, 142, `${c.what}: a whole new file`);
    await context.close();
  }
});

await check("two pages of one browser keep both records; the other page shows them", async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
  const a = await open("/?time=12:00:00", {}, context);
  const b = await open("/?time=12:00:00", {}, context);
  await win(a, byClick);
  await until(a, "dialog", "newrecord");
  await a.keyboard.insertText("Ana");
  await a.keyboard.press("Enter");
  await until(a, "dialog", "none");
  // b, open all along, saves its own change of level.
  await chooseLevel(b, 1, byClick);
  const stored = Buffer.from(await b.evaluate(() => localStorage.getItem("veska:VESKA.CFG")), "hex");
  expect(stored.readInt16LE(0), 1, "the level b chose");
  expect(stored.subarray(10, 13).toString("latin1"), "Ana", "a's record");
  expect((await query(b, "records")).split("\n")[0].split(" ")[1].slice(0, 6), "416e61", "a's record in b");
  await context.close();
});

await check("leaving the page during a dialog keeps what ending the program keeps", async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
  const page = await open("/?time=12:00:00", {}, context);
  // A level chosen, the dialog still open, the page left.
  await click(page, 300, 145, "left", () => until(page, "dialog", "settings"));
  await click(page, 270, 229, "left", () => until(page, "level", 1));
  expect(await state(page, "dialog"), "settings", "the dialog is open");
  await page.goto("about:blank");
  await page.goto(base + "/?time=12:00:00");
  await started(page);
  expect(await state(page, "level"), "1", "the level chosen");
  // A name half typed for a new record, the page left.
  await chooseLevel(page, 0, byClick);
  await win(page, byClick);
  await until(page, "dialog", "newrecord");
  await page.keyboard.insertText("Zé");
  await keysRead(page);
  await settle(page);
  await page.goto("about:blank");
  await page.goto(base + "/?time=12:00:00");
  await started(page);
  const name = (await query(page, "records")).split("\n")[0].split(" ")[1];
  expect(Buffer.from(name, "hex").toString("latin1").trimEnd(), "Z\x82", "the name typed so far");
  await context.close();
  // The page hidden during the name entry and shown again: the name typed
  // on is the one kept, not the half kept while hidden.
  const again = await open("/?time=12:00:00");
  await win(again, byClick);
  await until(again, "dialog", "newrecord");
  await again.keyboard.insertText("Jo");
  await keysRead(again);
  await settle(again);
  await again.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
  const half = Buffer.from(await again.evaluate(() => localStorage.getItem("veska:VESKA.CFG")), "hex");
  expect(half.subarray(10, 13).toString("latin1"), "Jo ", "kept while hidden");
  await again.keyboard.insertText("ão");
  await settle(again);
  await again.keyboard.press("Enter");
  await until(again, "dialog", "none");
  const whole = Buffer.from(await again.evaluate(() => localStorage.getItem("veska:VESKA.CFG")), "hex");
  expect(whole.subarray(10, 15).toString("latin1"), "Joao ", "kept at the dialog's end");
  await again.context().close();
});

await check("a page that cannot start says why", async () => {
  const cases = [
    {what: "a missing .wasm", url: base + "/", route: "**/veska2.wasm", message: /carregar o jogo \(veska2\.wasm\)/},
    {what: "a missing .js", url: base + "/tirmol.html", route: "**/tirmol.js", message: /carregar o jogo \(tirmol\.js\)/},
    {what: "file://", url: "file://" + path.resolve(site, "index.html"), message: /servidor web/},
    {what: "no WebAssembly", url: base + "/", init: () => { delete window.WebAssembly; },
     message: /não executa WebAssembly/},
  ];
  for (const c of cases) {
    const context = await browser.newContext();
    if (c.route) await context.route(c.route, r => r.fulfill({status: 404, body: ""}));
    if (c.init) await context.addInitScript(c.init);
    const page = await context.newPage();
    await page.goto(c.url);
    await page.waitForFunction(() => !document.getElementById("status").hidden &&
                                     !/Carregando/.test(document.getElementById("message").textContent));
    const text = await page.textContent("#message");
    expect(c.message.test(text), true, `${c.what}: "${text}"`);
    await context.close();
  }
});

await check("a loading line until the first picture; a new device-pixel ratio fits the picture again", async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
  let release;
  const held = new Promise(resolve => { release = resolve; });
  await context.route("**/veska2.wasm", async r => { await held; await r.continue(); });
  const page = await context.newPage();
  await page.goto(base + "/?time=12:00:00");
  await page.waitForFunction(() => !document.getElementById("status").hidden);
  expect(await page.textContent("#message"), "Carregando…", "while the program loads");
  release();
  await started(page);
  expect(await page.isVisible("#status"), false, "after the first picture");
  const devicePixels = () => page.evaluate(() => document.getElementById("screen").getBoundingClientRect().width *
                                                 window.devicePixelRatio);
  expect(await devicePixels(), 1280, "two device pixels per screen pixel at ratio 1");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setDeviceMetricsOverride", {width: 1280, height: 1024, deviceScaleFactor: 1.25, mobile: false});
  await page.waitForFunction(() => window.devicePixelRatio === 1.25);
  await page.mouse.move(300, 300);
  await page.waitForFunction(() => Math.abs(document.getElementById("screen").getBoundingClientRect().width *
                                            window.devicePixelRatio / 640 % 1) < 1e-6, null, {timeout: 3000});
  await context.close();
});

await check("a normal load, at the root or under a path, asks for nothing that is missing", async () => {
  problems.length = 0;
  const page = await open("/?time=12:00:00");
  await page.goto(base + "/tirmol.html");
  await started(page);
  // The same site published under a path of a server.
  const nested = await serve(site, "/jogos/veska/");
  await page.goto(nested.base + "/");
  await started(page);
  await page.goto(nested.base + "/tirmol.html");
  await started(page);
  const icons = await page.evaluate(async () => Promise.all(
      [...document.querySelectorAll("link[rel=icon], link[rel=manifest]")].map(async l => (await fetch(l.href)).status)));
  expect(problems, [], "failed requests and page errors");
  expect(icons, [200, 200, 200], "the icons and the manifest");
  await page.context().close();
  nested.close();
});

// Counts the tones the program asks the page for.
const countTones = page => page.evaluate(() => {
  const tone = Module.veskaTone;
  window.veskaTones = 0;
  Module.veskaTone = (hz, seconds) => {
    ++window.veskaTones;
    tone(hz, seconds);
  };
});
const tones = page => page.evaluate(() => window.veskaTones);

await check("every key the game refuses sounds, a letter past a field's end too", async () => {
  const page = await open("/?time=12:00:00");
  await countTones(page);
  // The mines field, three digits long, reached by Tab.
  await click(page, 300, 145, "left", () => until(page, "dialog", "settings"));
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Tab");
  await page.waitForFunction(() => document.activeElement.id === "typing" && document.activeElement.value === "10");
  const cases = [["5", 0, "a third digit"], ["7", 1, "a fourth digit"], ["Backspace", 1, "a deletion"]];
  for (const [key, want, what] of cases) {
    await page.keyboard.press(key);
    await keysRead(page);
    await settle(page);
    expect(await tones(page), want, `tones after ${what}`);
  }
  await page.keyboard.press("Escape");
  await until(page, "dialog", "none");
  await page.context().close();
  // A name holds nineteen letters: the twentieth is refused, as natively.
  const won = await openWon();
  await countTones(won);
  await won.keyboard.type("abcdefghijklmnopqrs");
  await keysRead(won);
  await settle(won);
  expect(await tones(won), 0, "tones for nineteen letters");
  await won.keyboard.type("t");
  await keysRead(won);
  await settle(won);
  expect(await tones(won), 1, "tones for the twentieth");
  expect(await won.evaluate(() => document.getElementById("typing").value), "abcdefghijklmnopqrs",
         "the field's element after the refusal");
  await won.context().close();
});

await check("AltGr letters (Ctrl and Alt held) are typed, in the field and around it", async () => {
  const page = await openWon();
  const altGr = (target, key) => page.evaluate(([target, key]) => {
    const where = target === "field" ? document.getElementById("typing") : window;
    where.dispatchEvent(new KeyboardEvent("keydown", {key, ctrlKey: true, altKey: true, bubbles: true}));
  }, [target, key]);
  await page.keyboard.type("A");
  await altGr("field", "@");
  await keysRead(page);
  await page.keyboard.type("B");
  await altGr("window", "#");
  await keysRead(page);
  await settle(page);
  await page.keyboard.press("Enter");
  await until(page, "dialog", "none");
  const name = (await query(page, "records")).split("\n")[0].split(" ")[1];
  expect(Buffer.from(name, "hex").toString("latin1").trimEnd(), "A@B#", "the stored name");
  await page.context().close();
});

await check("the full-screen button gives the keys back to the game", async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
  await context.addInitScript(() => {
    window.veskaFullScreens = 0;
    Element.prototype.requestFullscreen = () => {
      ++window.veskaFullScreens;
      return Promise.resolve();
    };
  });
  const page = await open("/?time=12:00:00", {}, context);
  await page.click("#fullscreen");
  expect(await page.evaluate(() => document.activeElement.id), "", "the focus after the button");
  await click(page, 300, 145, "left", () => until(page, "dialog", "settings"));
  await page.keyboard.press("Enter");
  await until(page, "dialog", "none");
  expect(await page.evaluate(() => window.veskaFullScreens), 1, "full screens asked for");
  await context.close();
});

await check("the picture starts on a whole device pixel at any ratio", async () => {
  const context = await browser.newContext({viewport: {width: 1366, height: 768}});
  const page = await open("/?time=12:00:00", {}, context);
  const cdp = await context.newCDPSession(page);
  const off = [];
  let moves = 0;
  for (const [width, height] of [[1366, 768], [1280, 1024], [1536, 864], [1000, 700]]) {
    for (const ratio of [1, 1.25, 1.5, 1.75, 2]) {
      await cdp.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: ratio, mobile: false});
      await page.waitForFunction(([w, r]) => window.devicePixelRatio === r && window.innerWidth === w, [width, ratio]);
      // The pointer moved: a picture, which lays the page out again at
      // the ratio it finds.
      const presents = await page.evaluate(() => window.veskaPresents);
      await page.mouse.move(...await at(page, 100 + 3 * ++moves, 300));
      await page.waitForFunction(n => window.veskaPresents > n, presents);
      const [left, top] = await page.evaluate(() => {
        const r = document.getElementById("screen").getBoundingClientRect();
        return [r.left * window.devicePixelRatio, r.top * window.devicePixelRatio];
      });
      const whole = v => Math.abs(v - Math.round(v)) < 0.05;
      if (!whole(left) || !whole(top)) off.push(`${width}x${height} at ${ratio}: (${left}, ${top})`);
    }
  }
  expect(off, [], "device pixels where the picture starts");
  await context.close();
});

await check("a sandboxed frame that refuses the page its storage or scripts says so", async () => {
  const cases = [
    {sandbox: "allow-scripts", starts: false},
    {sandbox: "", starts: false},
    {sandbox: "allow-scripts allow-same-origin", starts: true},
  ];
  for (const c of cases) {
    const context = await browser.newContext({viewport: {width: 1280, height: 1024}});
    await context.route("**/frame.html", r => r.fulfill({contentType: "text/html", body:
        `<iframe sandbox="${c.sandbox}" src="./?time=12:00:00" width="1000" height="800"></iframe>`}));
    const page = await context.newPage();
    await page.goto(base + "/frame.html");
    const frame = await (await page.waitForSelector("iframe")).contentFrame();
    if (c.starts) {
      await frame.waitForFunction(() => window.veskaPresents > 0, null, {timeout: 15000});
    } else {
      // What the frame shows: the page's message, or what it shows with no scripts.
      const shown = async () => (await frame.locator("#status:not([hidden]) #message, noscript p").allTextContents())
                                    .join(" ");
      let text = "";
      for (let i = 0; i < 150 && !/quadro isolado/.test(text); ++i) {
        text = await shown();
        await page.waitForTimeout(20);
      }
      expect(/quadro isolado.*allow-scripts allow-same-origin/s.test(text), true, `sandbox="${c.sandbox}": "${text}"`);
      expect(/conexão/.test(text), false, `sandbox="${c.sandbox}": the connection not blamed`);
    }
    await context.close();
  }
});

await check("both pages say what they are: a title, a description and a language", async () => {
  const page = await open("/?time=12:00:00");
  for (const url of ["/", "/tirmol.html"]) {
    await page.goto(base + url);
    const [title, description, lang] = await page.evaluate(() => [
      document.title, (document.querySelector("meta[name=description]") || {}).content, document.documentElement.lang]);
    expect([title.length > 0, (description || "").length >= 50, lang], [true, true, "pt"], `${url}: "${description}"`);
  }
  await page.context().close();
});

await check("only the keys the game uses lose their browser meaning", async () => {
  const page = await open("/?time=12:00:00");
  const cases = [
    ["F5", {}, false], ["r", {ctrlKey: true}, false], ["=", {ctrlKey: true}, false], ["-", {ctrlKey: true}, false],
    ["0", {ctrlKey: true}, false], ["l", {ctrlKey: true}, false], ["ArrowLeft", {altKey: true}, false],
    ["F12", {}, false], ["a", {}, true], [" ", {}, true], ["Enter", {}, true], ["Backspace", {}, true],
    ["Escape", {}, true], ["Tab", {}, true], ["Enter", {altKey: true}, true],
  ];
  const cancelled = await page.evaluate(cases => cases.map(([key, mods]) => {
    const e = new KeyboardEvent("keydown", {key, ...mods, bubbles: true, cancelable: true});
    document.body.dispatchEvent(e);
    return e.defaultPrevented;
  }), cases);
  expect(cancelled, cases.map(c => c[2]), "cancelled, in the order " + cases.map(c => c[0]).join(" "));
  await page.context().close();
});

await (await import("./keyboard_test.mjs")).default({open, check, expect, query, numbers, until});

await phoneTests({browser, base, check, expect, open, started, query, state, until, settle, numbers, at, touch, tap,
                  chooseLevel, byTap, win, cellWidth, rowsOf});

await browser.close();
server.close();
let failed = 0;
for (const [name, error, ms] of results) {
  console.log(`${error ? "FAIL" : "ok  "} ${name}${error ? ": " + error : ""} (${(ms / 1000).toFixed(1)} s)`);
  if (error) ++failed;
}
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
