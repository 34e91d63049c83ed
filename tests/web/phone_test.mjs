// The page played on a phone (Chromium's phone contexts): a finger that
// moves opens nothing and pans the view, a long press that drifts a little
// still flags and vibrates, the flag mode and its keeping, the first
// view's cell sizes, no pointer drawn under a finger, TIRMOL on the whole
// width, a record's replay link, a replay labelled and left, and the
// layout shift while the pages load.
//
// phoneTests(t): run from web_test.mjs, with its browser and helpers in t.

export async function phoneTests(t) {
  const {browser, base, check, expect, open, query, state, until, settle, numbers, at, touch, tap, chooseLevel,
         byTap, win, cellWidth, rowsOf} = t;
  const portrait = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const landscape = {...portrait, viewport: {width: 844, height: 390}};
  const board = async page => rowsOf(await query(page, "board"));
  const centreOf = (s, c, r) => [s.boardLeft + 16 * c + 8, s.boardTop + 16 * r + 8];
  // The covered cells, each [column, row, whether it has a mine].
  const covered = async page => (await query(page, "board")).trim().split("\n").flatMap((line, r) =>
    line.split(" ").map((p, c) => [c, r, p[0] === "*", p[1]]).filter(x => x[3] === ".").map(x => x.slice(0, 3)));
  // A page whose navigator.vibrate counts its calls.
  const vibrating = async options => {
    const context = await browser.newContext(options);
    await context.addInitScript(() => {
      window.veskaVibrations = 0;
      navigator.vibrate = () => { ++window.veskaVibrations; return true; };
    });
    return open("/?time=12:00:00", {}, context);
  };
  // The first tap of a game: the mines are placed.
  const firstTap = async page => {
    const s = await numbers(page);
    await tap(page, ...centreOf(s, 4, 4), 0, () => until(page, "timerRunning", 1));
    return s;
  };

  await check("phone: a finger that moves opens nothing; one that drifts a little flags and vibrates", async () => {
    const page = await vibrating(portrait);
    const s = await firstTap(page);
    const cells = await covered(page);
    const mine = cells.find(m => m[2]);
    const from = cells.find(c => !c[2] && Math.max(Math.abs(c[0] - mine[0]), Math.abs(c[1] - mine[1])) >= 3);
    const before = await board(page);
    // Down on a covered cell, lifted on a mine three or more cells away.
    await touch(page, [[1, ...centreOf(s, from[0], from[1])]], 0, [[1, ...centreOf(s, mine[0], mine[1])]]);
    expect(await board(page), before, "the board after a finger moved from a cell to a mine");
    expect(await state(page, "gameState"), "0", "the game after the moved finger");
    expect(await page.evaluate(() => window.veskaVibrations), 0, "vibrations before any long press");
    // A long press whose finger drifts 3 screen pixels (6 CSS pixels here).
    const [x, y] = centreOf(s, from[0], from[1]);
    await touch(page, [[2, x, y]], 600, [[2, x + 3, y]]);
    expect((await board(page))[from[1]][from[0]], "F", "the cell long-pressed with a drift");
    expect(await page.evaluate(() => window.veskaVibrations), 1, "vibrations after the flag");
    await page.context().close();
  });

  await check("phone: the flag mode swaps tap and long press on the board, and is kept", async () => {
    const page = await vibrating(portrait);
    expect(await page.getAttribute("#flagmode", "aria-label"), "Bandeira", "the toggle's name");
    expect(await page.locator("#holdms").inputValue(), "350", "the hold time");
    const s = await firstTap(page);
    await page.tap("#flagmode");
    expect(await page.getAttribute("#flagmode", "aria-pressed"), "true", "the toggle after a tap");
    // The keys are the game's again: Space clicks at the pointer, and
    // leaves the toggle as it is.
    await page.keyboard.press(" ");
    await settle(page);
    expect(await page.getAttribute("#flagmode", "aria-pressed"), "true", "the toggle after Space");
    const [a, b] = (await covered(page)).filter(c => !c[2]);
    await tap(page, ...centreOf(s, a[0], a[1]));
    await tap(page, ...centreOf(s, b[0], b[1]), 600);
    const rows = await board(page);
    expect([rows[a[1]][a[0]], rows[b[1]][b[0]]], ["F", "o"], "the tapped and the long-pressed cell in flag mode");
    await page.selectOption("#holdms", "600");
    await page.reload();
    await t.started(page);
    expect(await page.getAttribute("#flagmode", "aria-pressed"), "true", "the toggle after a reload");
    expect(await page.locator("#holdms").inputValue(), "600", "the hold time after a reload");
    const s2 = await numbers(page);
    await tap(page, ...centreOf(s2, 4, 4));
    expect((await board(page))[4][4], "F", "a tap after the reload");
    // The page keeps them itself; the program's file is its 71 bytes.
    const kept = await page.evaluate(() => [localStorage.getItem("veska-page:flag-mode"),
                                            (localStorage.getItem("veska:VESKA.CFG") || "").length]);
    expect(kept[0] === "1" && [0, 142].includes(kept[1]), true, `the stored flag mode and file length ${kept}`);
    // Off the board a tap is still a click: the menu, a dialog's level
    // and close button, the face.
    await chooseLevel(page, 1, byTap);
    const s3 = await numbers(page);
    await tap(page, ...centreOf(s3, 0, 0), 0, () => until(page, "minesLeft", 39));
    await tap(page, s3.faceX + 10, s3.faceY + 10, 0, () => until(page, "minesLeft", 40));
    await page.context().close();
  });

  await check("phone: each level's first view has cells of a finger's size; one finger pans it", async () => {
    const sizes = {};
    for (const [name, options] of [["portrait", portrait], ["landscape", landscape]]) {
      const page = await open("/?time=12:00:00", options);
      sizes[name] = [];
      for (const level of [0, 1, 2]) {
        if (level > 0) await chooseLevel(page, level, byTap);
        const width = await cellWidth(page);
        sizes[name].push(+width.toFixed(1));
        expect(width >= 28, true, `${name} level ${level}: a cell is ${width.toFixed(1)} px`);
        // The board's first cell is in sight, and the face a pan away.
        const s = await numbers(page);
        const first = await page.evaluate(([x, y]) => window.veska.toPage(x, y), centreOf(s, 0, 0));
        expect(first.visible, true, `${name} level ${level}: the board's first cell in sight`);
      }
      // Difícil: one finger moved 120 CSS pixels pans the view and opens nothing.
      const s = await numbers(page);
      const cell = centreOf(s, 3, 3);
      const before = await page.evaluate(([x, y]) => window.veska.toPage(x, y), cell);
      const [px, py] = await at(page, ...cell);
      const cdp = await page.context().newCDPSession(page);
      const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
      await send("touchStart", [{id: 1, x: px, y: py}]);
      for (let step = 1; step <= 6; ++step) await send("touchMove", [{id: 1, x: px - 20 * step, y: py - 20 * step}]);
      await send("touchEnd", []);
      await settle(page);
      const after = await page.evaluate(([x, y]) => window.veska.toPage(x, y), cell);
      const moved = Math.hypot(after.x - before.x, after.y - before.y);
      expect(moved > 60, true, `${name}: the view moved ${moved.toFixed(0)} px with the finger`);
      expect(/[oF]/.test(await query(page, "board")), false, `${name}: no cell opened or flagged`);
      expect(await state(page, "gameState"), "0", `${name}: the game after the pan`);
      // The face, the counters and the close button a pan away: swipes to
      // the left and down bring the window's top right corner in sight.
      const clip = await page.locator("#clip").boundingBox();
      const swipe = async (x0, y0, x1, y1) => {
        await send("touchStart", [{id: 2, x: x0, y: y0}]);
        for (let step = 1; step <= 8; ++step) {
          await send("touchMove", [{id: 2, x: x0 + (x1 - x0) * step / 8, y: y0 + (y1 - y0) * step / 8}]);
        }
        await send("touchEnd", []);
      };
      for (let i = 0; i < 3; ++i) {
        await swipe(clip.x + clip.width - 10, clip.y + clip.height * 0.6, clip.x + 10, clip.y + clip.height * 0.6);
      }
      for (let i = 0; i < 2; ++i) {
        await swipe(clip.x + clip.width / 2, clip.y + clip.height * 0.3, clip.x + clip.width / 2, clip.y + clip.height - 5);
      }
      expect(/[oF]/.test(await query(page, "board")), false, `${name}: no cell opened or flagged by the swipes`);
      const corner = await page.evaluate(([x, y]) => window.veska.toPage(x, y), [s.windowRight - 4, s.windowTop + 4]);
      expect(corner.visible, true, `${name}: the window's top right corner after a pan`);
      // The phone turned: the cells stay a finger's size.
      const turned = name === "portrait" ? landscape.viewport : portrait.viewport;
      await page.setViewportSize(turned);
      await page.waitForFunction(w => document.getElementById("wrapper").clientWidth <= w, turned.width);
      const width = await cellWidth(page);
      expect(width >= 28, true, `${name} turned: a cell is ${width.toFixed(1)} px`);
      await page.context().close();
    }
    console.log(`first view's cell widths, CSS px, levels 0-2: portrait ${sizes.portrait}, landscape ${sizes.landscape}`);
  });

  await check("phone: no pointer drawn where a finger tapped; a mouse or an arrow key brings it back", async () => {
    const page = await open("/?time=12:00:00", portrait);
    const s = await firstTap(page);
    const [x, y] = centreOf(s, 4, 4);
    // The canvas's pixels where the pointer is drawn from (x, y).
    const area = (x, y) => page.evaluate(([x, y]) => Array.from(document.getElementById("screen").getContext("2d")
                                                                   .getImageData(x, y, 16, 24).data).join(), [x, y]);
    const tapped = await area(x, y);
    expect(await state(page, "pointer"), "0", "the game's pointer state after a tap");
    // A mouse elsewhere: the pointer is drawn there, and the tapped place
    // is as it was.
    const [ox, oy] = [s.windowLeft + 20, s.windowBottom - 30];
    const wasThere = await area(ox, oy);
    const [mx, my] = await at(page, ox, oy);
    await page.mouse.move(mx, my);
    await page.waitForFunction(([x, y, was]) => Array.from(document.getElementById("screen").getContext("2d")
                                                             .getImageData(x, y, 16, 24).data).join() !== was,
                               [ox, oy, wasThere], {timeout: 3000});
    expect(await area(x, y), tapped, "the tapped place, with and without the pointer elsewhere");
    // After another tap, an arrow key moves the pointer and draws it.
    await tap(page, x, y);
    const [nx, ny] = [x + 16, y];
    const next = await area(nx, ny);
    await page.keyboard.press("ArrowRight");
    await until(page, "pointerX", nx);
    await page.waitForFunction(([x, y, was]) => Array.from(document.getElementById("screen").getContext("2d")
                                                             .getImageData(x, y, 16, 24).data).join() !== was,
                               [nx, ny, next], {timeout: 3000});
    await page.context().close();
  });

  await check("phone: the view keeps the pointer the arrow keys move in sight", async () => {
    const page = await open("/?time=12:00:00", portrait);
    await chooseLevel(page, 2, byTap);
    const s = await firstTap(page);
    // From cell 4,4 to the right edge's side, down, and back to the left
    // edge: the cell under the pointer in sight after each run of keys.
    let [c, r] = [4, 4];
    for (const [key, n, dc, dr] of [["ArrowRight", 20, 1, 0], ["ArrowDown", 11, 0, 1], ["ArrowLeft", 24, -1, 0]]) {
      for (let i = 0; i < n; ++i) await page.keyboard.press(key);
      [c, r] = [c + dc * n, r + dr * n];
      const [x, y] = centreOf(s, c, r);
      await until(page, "pointerX", x);
      await until(page, "pointerY", y);
      await page.waitForFunction(([x, y]) => window.veska.toPage(x - 7, y - 7).visible &&
                                             window.veska.toPage(x + 7, y + 7).visible, [x, y], {timeout: 3000});
    }
    await page.context().close();
  });

  await check("phone: TIRMOL fills the width in portrait, and a tap ends it", async () => {
    const page = await open("/tirmol.html", portrait);
    const box = await page.locator("#screen").boundingBox();
    expect(box.width >= 0.9 * 390, true, `TIRMOL's width ${box.width.toFixed(1)} px of 390`);
    expect(Math.abs(box.width / box.height - 4 / 3) < 0.01, true, `its shape ${box.width} x ${box.height}`);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction(() => window.veska.ended(), null, {timeout: 5000});
    await page.context().close();
  });

  await check("phone: a record's replay link at once; the replay labelled; starting again opens the game", async () => {
    const context = await browser.newContext(portrait);
    const page = await open("/?time=12:00:00", {}, context);
    await win(page, byTap);
    await until(page, "dialog", "newrecord");
    const seconds = await state(page, "elapsedSeconds");
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === "typing");
    await page.keyboard.insertText("Ana");
    await settle(page);
    await page.keyboard.press("Enter");
    await until(page, "dialog", "none");
    await page.waitForSelector('#bar a[download="VESKA-1.REP"]', {timeout: 1000});
    await page.goto(base + "/?replay=1");
    await t.started(page);
    const label = await page.textContent("#replaying");
    expect(label, `Reprodução: Fácil, ${seconds} s`, "the label");
    await page.waitForFunction(() => window.veska.ended(), null, {timeout: 30000});
    await page.click("#restart");
    await page.waitForURL(url => !url.search.includes("replay"), {timeout: 5000});
    await t.started(page);
    expect(await page.isVisible("#replaying"), false, "the label after starting again");
    await context.close();
  });

  await check("both pages load without layout shift, at 390x844 and at 412x823", async () => {
    const sizes = [[390, 844, 3], [412, 823, 1.75]];
    for (const [width, height, ratio] of sizes) {
      for (const url of ["/", "/tirmol.html"]) {
        const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: ratio, isMobile: true,
                                                  hasTouch: true});
        // Every shift counts: a driven browser takes the first ones for
        // shifts after input.
        await context.addInitScript(() => {
          window.veskaShift = 0;
          new PerformanceObserver(list => {
            for (const e of list.getEntries()) window.veskaShift += e.value;
          }).observe({type: "layout-shift", buffered: true});
        });
        const page = await open(url, {}, context);
        await page.waitForTimeout(500);
        const shift = await page.evaluate(() => window.veskaShift);
        expect(shift <= 0.1, true, `${url} at ${width}x${height}: layout shift ${shift.toFixed(3)}`);
        await context.close();
      }
    }
  });
}
