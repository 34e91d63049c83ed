// VESKA2's page played by keys alone, and what its live region tells a
// screen reader: the canvas's role and label; the cell under the pointer
// after arrows (a held one repeating), a flag put and taken away, Space; the win with its time
// and the new record's dialog; the name typed with an F and a blank; F2's
// new game and a loss. Called by web_test.mjs with its helpers; with
// VESKA_SHOW_TOLD set, prints every text the region held.
export default async function keyboardChecks({open, check, expect, query, numbers, until}) {
  // The region's text once it matches `pattern` (a blank added at the end
  // to tell the same words again is left out).
  const told = (page, pattern) => page.waitForFunction(p => {
    const region = document.getElementById("announce");
    const text = region ? region.textContent.trimEnd() : "";
    return new RegExp(p).test(text) && text;
  }, pattern.source, {polling: 20, timeout: 5000}).then(h => h.jsonValue());
  const escape = s => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const board = async page => (await query(page, "board")).trim().split("\n").map(l => l.split(" "));
  // The arrows from the pointer's cell (at a cell's centre) to cell (c, r),
  // then `last` if given; waits for what the region tells of the cell.
  async function keysTo(page, c, r, last, pattern = null) {
    const s = await numbers(page);
    let at = [Math.floor((s.pointerX - s.boardLeft) / 16), Math.floor((s.pointerY - s.boardTop) / 16)];
    const keys = [];
    for (; at[0] < c; ++at[0]) keys.push("ArrowRight");
    for (; at[0] > c; --at[0]) keys.push("ArrowLeft");
    for (; at[1] < r; ++at[1]) keys.push("ArrowDown");
    for (; at[1] > r; --at[1]) keys.push("ArrowUp");
    for (const key of last ? [...keys, last] : keys) await page.keyboard.press(key);
    return told(page, pattern || new RegExp(`^linha ${r + 1}, coluna ${c + 1}: `));
  }

  await check("keys that play, and the live region's words after moves, a flag, a win and a loss", async () => {
    const page = await open("/?time=12:00:00");
    const roles = await page.evaluate(() => {
      const canvas = document.getElementById("screen"), region = document.getElementById("announce");
      return [canvas.getAttribute("role"), /setas.*Espaço.*F2/.test(canvas.getAttribute("aria-label")),
              region && region.getAttribute("aria-live")];
    });
    expect(roles, ["application", true, "polite"], "the canvas's role and label, the region's politeness");
    await page.evaluate(() => {
      window.veskaTold = [];
      new MutationObserver(() => window.veskaTold.push(document.getElementById("announce").textContent.trimEnd()))
          .observe(document.getElementById("announce"), {childList: true, characterData: true, subtree: true});
    });
    // The pointer starts in the middle of the screen, over the board: the
    // first arrow puts it on the centre of the cell under it, the next ones
    // go from cell to cell.
    const s = await numbers(page);
    const c0 = Math.floor((s.pointerX - s.boardLeft) / 16), r0 = Math.floor((s.pointerY - s.boardTop) / 16);
    await page.keyboard.press("ArrowRight");
    expect(await told(page, /^linha /), `linha ${r0 + 1}, coluna ${c0 + 1}: coberta`, "after the first arrow");
    expect(await keysTo(page, 0, 1, null), "linha 2, coluna 1: coberta", "after the arrows to the left edge");
    for (const [key, want] of [["ArrowLeft", "linha 2, coluna 1: coberta"],
                               ["ArrowRight", "linha 2, coluna 2: coberta"], ["f", "linha 2, coluna 2: bandeira"],
                               ["F", "linha 2, coluna 2: coberta"]]) {
      await page.keyboard.press(key);
      expect(await told(page, new RegExp(`^${escape(want)}$`)), want, `after ${key}`);
    }
    expect((await numbers(page)).minesLeft, 10, "the mines counter after the flag and its removal");
    // A key held down: the browser's repeats (keydown with repeat set) move
    // the pointer on, one cell each.
    for (let i = 0; i < 3; ++i) await page.keyboard.down("ArrowRight");
    await page.keyboard.up("ArrowRight");
    expect(await told(page, /^linha 2, coluna 5: /), "linha 2, coluna 5: coberta", "after a held arrow");
    await keysTo(page, 1, 1, null);
    // Space opens the cell; the region says what it holds, as the board does.
    await page.keyboard.press(" ");
    const opened = await told(page, /^linha 2, coluna 2: (vazia|[1-8])$/);
    const value = (await board(page))[1][1][0];
    expect(opened, `linha 2, coluna 2: ${value === "0" ? "vazia" : value}`, "after Space");
    // Every covered cell without a mine, by arrows and Space (Enter for
    // every other), until the win.
    let enter = false;
    for (let guard = 0; guard < 100 && (await numbers(page)).gameState !== 3; ++guard) {
      const found = [];
      (await board(page)).forEach((row, r) => row.forEach((p, c) => {
        if (p[0] !== "*" && p[1] === ".") found.push([c, r]);
      }));
      if (!found.length) break;
      const [c, r] = found[0];
      enter = !enter;
      const words = await keysTo(page, c, r, enter ? "Enter" : " ",
                                 new RegExp(`^(linha ${r + 1}, coluna ${c + 1}: (vazia|[1-8])$|Você ganhou)`));
      const value = (await board(page))[r][c][0];
      const want = `linha ${r + 1}, coluna ${c + 1}: ${value === "0" ? "vazia" : value}`;
      if (!words.startsWith("Você")) expect(words, want, "after a click");
    }
    await until(page, "dialog", "newrecord");
    const seconds = (await numbers(page)).elapsedSeconds;
    const won = `Você ganhou! Tempo: ${seconds} ${seconds === 1 ? "segundo" : "segundos"}.`;
    expect(await told(page, /^Você ganhou/),
           `${won} Recorde Estabelecido. Digite seu nome; Backspace apaga e Enter confirma.`, "after the win");
    // The name with an F and a blank: the dialog's keys, not the game's.
    await page.keyboard.type("F f");
    await page.keyboard.press("Enter");
    await until(page, "dialog", "none");
    expect((await query(page, "records")).split("\n")[0].split(" ")[1].slice(0, 6), "462066", "the record's name");
    // F2: a new game, told with the cell; then a mine opened: the loss.
    await page.keyboard.press("F2");
    const fresh = await told(page, /^Jogo novo/);
    expect(/^Jogo novo\. linha \d+, coluna \d+: coberta$/.test(fresh), true, `after F2: ${fresh}`);
    expect((await numbers(page)).minesPlaced, 0, "F2's new game");
    await keysTo(page, 0, 0, " ");
    const rows = await board(page);
    const mine = rows.flatMap((row, r) => row.map((p, c) => [p, c, r])).find(([p]) => p[0] === "*");
    await keysTo(page, mine[1], mine[2], " ", /^Você perdeu/);
    const lost = await numbers(page);
    expect(lost.gameState, 2, "the game is lost");
    const time = `${lost.elapsedSeconds} ${lost.elapsedSeconds === 1 ? "segundo" : "segundos"}`;
    expect(await told(page, /^Você perdeu/), `Você perdeu: abriu uma mina. Tempo: ${time}.`, "after the loss");
    if (process.env.VESKA_SHOW_TOLD) console.log((await page.evaluate(() => window.veskaTold)).join("\n"));
    await page.context().close();
  });

  await check("the dialogs keep their keys, and the region tells a dialog's title and keys", async () => {
    const page = await open("/?time=12:00:00");
    const s = await numbers(page);
    const [x, y] = await page.evaluate(([x, y]) => {
      const p = window.veska.toPage(x, y);
      return [p.x, p.y];
    }, [s.boardLeft + 60, s.boardTop - 58]);
    await page.mouse.click(x, y);
    await until(page, "dialog", "settings");
    expect(await told(page, /^Configurações/), "Configurações. Tab e Shift+Tab passam de um campo a outro, os " +
           "algarismos escrevem no campo, Backspace apaga, Enter confirma e Esc cancela.", "the settings' words");
    const before = await numbers(page);
    for (const key of ["ArrowRight", " ", "f", "F2"]) await page.keyboard.press(key);
    await page.keyboard.press("Escape");
    await until(page, "dialog", "none");
    const after = await numbers(page);
    expect([after.minesPlaced, after.pointerX, after.pointerY], [0, before.pointerX, before.pointerY],
           "nothing clicked or moved by the keys in the dialog");
    await page.context().close();
  });
}
