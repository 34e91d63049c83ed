// What a screen reader is told of VESKA2's game, in Portuguese, through a
// visually hidden live region (polite): after each key that plays (an
// arrow, Space, Enter, F, F2) the cell under the pointer ("linha 3,
// coluna 5: coberta"), after a win or a loss the result and the time, and
// when a dialog opens its title and what its keys do. The canvas gets a
// role and a label that say how to play by keyboard. Everything comes from
// the game's own queries (state, board), never from the picture; it is
// read once the program has taken the keys and the picture it drew is
// shown, so a click is told with its release done.
"use strict";

window.VeskaAnnounce = {
  // canvas: the game's; query(text): the game's queries (window.veska.query).
  // Returns what the page calls at each picture shown; nothing for another
  // program.
  create(canvas, program, query) {
    if (program !== "veska2") return null;
    canvas.setAttribute("role", "application");
    canvas.setAttribute("tabindex", "0");
    canvas.setAttribute("aria-label", VeskaAnnounce.label);
    const region = document.createElement("div");
    region.id = "announce";
    region.setAttribute("aria-live", "polite");
    region.setAttribute("aria-atomic", "true");
    Object.assign(region.style, {position: "absolute", width: "1px", height: "1px", margin: "-1px", padding: "0",
                                 overflow: "hidden", clipPath: "inset(50%)", whiteSpace: "nowrap", border: "0"});
    document.body.appendChild(region);

    let keyed = "";  // the key that played and is not told yet
    let last = null;  // the state last read
    let check = 0;
    const say = text => {
      // The same words again are still news: a blank at the end changes
      // the region's text, so it is read out again.
      region.textContent = text === region.textContent.trimEnd() ? text + "\u00a0" : text;
    };
    const look = () => {
      check = 0;
      // Not yet: keys still on their way to the program, or not read.
      const keys = query("keys");
      if (!keys) return;
      if (!/keysNotRead=0\b/.test(keys) || (window.Module && Module.veskaEvents && Module.veskaEvents.length)) {
        check = setTimeout(look, 50);
        return;
      }
      const now = VeskaAnnounce.parse(query("state"));
      if (now.gameState === undefined) return;
      const told = [];
      const opened = now.dialog !== (last ? last.dialog : "none") && now.dialog !== "none";
      if (opened) told.push(VeskaAnnounce.dialogs[now.dialog]);
      if (last && now.gameState !== last.gameState && (now.gameState === "2" || now.gameState === "3")) {
        told.unshift(VeskaAnnounce.result(now));
      } else if (keyed && now.dialog === "none") {
        told.unshift((keyed === "F2" ? "Jogo novo. " : "") + VeskaAnnounce.cell(now, query("board")));
      }
      keyed = "";
      last = now;
      if (told.length) say(told.join(" "));
    };
    const soon = () => {
      clearTimeout(check);
      check = setTimeout(look, 30);
    };
    window.addEventListener("keydown", e => {
      if (e.ctrlKey || e.altKey || e.metaKey || !VeskaAnnounce.playKeys.includes(e.key)) return;
      // A key for an open dialog is the dialog's (the state now, not the
      // last told: a dialog may have closed since).
      if (VeskaAnnounce.parse(query("state")).dialog !== "none") return;
      keyed = e.key;
      soon();
    });
    return {presented: soon};
  },

  label: "VESKA2. Jogue com o mouse ou com o teclado: as setas levam o ponteiro de uma casa para a vizinha, " +
         "Espaço ou Enter abre a casa sob o ponteiro, F põe ou tira uma bandeira, F2 começa um jogo novo.",
  playKeys: ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", " ", "Enter", "f", "F", "F2"],
  dialogs: {
    settings: "Configurações. Tab e Shift+Tab passam de um campo a outro, os algarismos escrevem no campo, " +
              "Backspace apaga, Enter confirma e Esc cancela.",
    besttimes: "Recordes. Enter ou Esc fecha.",
    newrecord: "Recorde Estabelecido. Digite seu nome; Backspace apaga e Enter confirma.",
  },

  // name=value pairs of a state answer.
  parse(line) {
    return Object.fromEntries(line.trim().split(" ").map(p => p.split("=")));
  },

  seconds(n) { return n === "1" ? "1 segundo" : `${n} segundos`; },

  result(s) {
    const time = VeskaAnnounce.seconds(s.elapsedSeconds);
    return s.gameState === "3" ? `Você ganhou! Tempo: ${time}.` : `Você perdeu: abriu uma mina. Tempo: ${time}.`;
  },

  // The cell under the pointer, from the state and the board answers.
  cell(s, board) {
    const x = +s.pointerX, y = +s.pointerY, left = +s.boardLeft, top = +s.boardTop;
    if (x < left || y < top || x > +s.boardRight || y > +s.boardBottom) return "Fora do tabuleiro.";
    // The board's right and bottom edge lines belong to the last column
    // and row, as in the game.
    const c = Math.min(Math.floor((x - left) / 16), +s.columns - 1);
    const r = Math.min(Math.floor((y - top) / 16), +s.rows - 1);
    const cell = ((board.trim().split("\n")[r] || "").split(" ")[c]) || "";
    const [value, state] = cell;
    const open = {"0": "vazia", "*": "mina", "X": "mina explodida"};
    const what = state === "F" ? "bandeira" : state === "o" ? open[value] || value : "coberta";
    return `linha ${r + 1}, coluna ${c + 1}: ${what}`;
  },
};
