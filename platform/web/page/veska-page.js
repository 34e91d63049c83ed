// The page around a program built for the browser: its canvas (placed by
// veska-view.js); pointer, touch and key events queued for the program;
// the speaker through WebAudio; the program's file kept in local storage
// (veska-storage.js) and taken in when another tab stores it; a text field
// for touch screens (veska-typing.js); what a screen reader is told of the
// game (veska-announce.js); what the page says while it loads,
// when it cannot start and when the program ends; and window.veska for
// tests and bug reports:
//   veska.query(text)  answers the headless runner's queries (state, board, records),
//                      and "keys": how many keys typed the program has not read yet
//   veska.toPage(x, y) the page (CSS) coordinates {x, y, visible} of the centre of
//                      screen pixel (x, y) as shown now: where to tap or click it
//   veska.ended()      whether the program has ended
"use strict";

// What the page queues for the program, by type; the machine reads them
// under the same numbers (PageEvent in web_machine.cpp).
window.VeskaEvents = Object.freeze({
  move: 1,         // a: x, b: y (screen pixels)
  press: 2,        // a: button (0 left, 1 right, 2 middle), b, c: x, y
  release: 3,      // the same
  key: 4,          // a: Shift held, b: Ctrl held, text: the key's name (KeyboardEvent.key)
  text: 5,         // text: the characters typed
  quit: 6,         // the program is asked to end
  fieldEdited: 7,  // text: the editable element's whole text (veska-typing.js)
  cancelPress: 8,  // the left button is let go where that does nothing
  pointerShown: 9,  // a: 1 when the program's pointer is drawn (a mouse, a pen), 0 when not (a finger)
});

// The page's own settings (not the program's file), in local storage.
const kHoldKey = "veska-page:hold-ms", kFlagModeKey = "veska-page:flag-mode";
const kHoldChoices = [200, 250, 300, 350, 400, 500, 600, 700, 800], kHoldDefault = 350;
// The preset levels' names, as the settings dialog has them.
const kLevelNames = ["Fácil", "Médio", "Difícil"];

// One run of the page: its elements, what it says, and the program's
// Module.
class VeskaPageRun {
  constructor(options) {
    const $ = id => document.getElementById(id);
    this.options = options;
    this.$ = $;
    this.canvas = $("screen");
    this.wrapper = $("wrapper");
    this.status = $("status");
    this.message = $("message");
    this.restart = $("restart");
    this.notice = $("notice");
    // A low-latency canvas: what is put on it is shown without waiting for
    // the page's next frame to be committed, which costs the page a commit
    // (a copy of the whole canvas) at each picture (the clock's second).
    this.context = this.canvas.getContext("2d", {desynchronized: true});
    this.events = [];
    this.shownBorder = -1;
    this.audio = null;
    this.nextTone = 0;
    this.ended = false;
    this.focusKey = "";
    this.laidOutRatio = 0;
    this.view = null;
    this.typing = null;
    this.grab = null;  // where a press drags the program's window, [l, t, r, b]
    this.followPointer = false;  // the view keeps the pointer the keys move in sight
    this.board = null;  // the board's cells while no dialog is open, [l, t, r, b]
    // Once a replay has played, starting again opens the game.
    this.restart.addEventListener("click", () => {
      const url = new URL(location.href);
      if (!url.searchParams.has("replay")) {
        location.reload();
        return;
      }
      url.searchParams.delete("replay");
      location.assign(url.href);
    });
  }

  show(text, button) {
    this.message.textContent = text;
    this.status.hidden = false;
    this.restart.hidden = !button;
    if (button) {
      this.restart.textContent = button;
      this.restart.focus();
    }
  }

  // The program cannot start or go on: the page says why, in place of a
  // black page.
  fail(text) {
    this.ended = true;
    this.show(text, "Tentar de novo");
  }

  tell(text) {
    this.notice.textContent = text;
    this.notice.hidden = false;
    this.layout();  // the line takes room from the picture
  }

  layout() {
    if (!this.view) return;
    this.laidOutRatio = window.devicePixelRatio || 1;
    this.view.layout();
    this.typing.place();
  }

  push(event) {
    if (this.ended) return;
    this.events.push(event);
    if (Module.veskaWake) Module.veskaWake();
  }

  // The speaker's audio is made in the player's gesture, as browsers
  // want, and runs only while a tone sounds: a running context costs the
  // page CPU even when silent.
  wakeAudio() {
    if (this.audio || !window.AudioContext) return;
    this.audio = new AudioContext();
    this.audioQuiet = null;
    this.quietAudio();
  }

  // Suspends the audio once the last tone has ended.
  quietAudio() {
    const audio = this.audio;
    clearTimeout(this.audioQuiet);
    const left = Math.max(0, this.nextTone - audio.currentTime);
    this.audioQuiet = setTimeout(() => {
      if (audio.currentTime >= this.nextTone) audio.suspend();
      else this.quietAudio();
    }, left * 1000 + 200);
  }

  // A page this browser cannot run says so, and nothing is loaded.
  cannotStart() {
    let why = null;
    if (location.protocol === "file:") {
      why = "Esta página precisa ser aberta por um servidor web: aberta como arquivo (file://), o navegador não " +
            "carrega o jogo. Na pasta da página, rode por exemplo \"python3 -m http.server\" e abra " +
            "http://localhost:8000/ no navegador.";
    } else if (window.origin === "null") {
      // A frame sandboxed without allow-same-origin: no storage, and the
      // program's files are refused to the page as another site's.
      why = "Esta página foi aberta num quadro isolado (um iframe com \"sandbox\") que lhe recusa o armazenamento " +
            "e os arquivos do jogo. Abra a página diretamente, ou permita no quadro \"allow-scripts " +
            "allow-same-origin\".";
    } else if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      why = "Este navegador não executa WebAssembly, de que o jogo precisa. Abra a página num navegador atual " +
            "(ou ative o WebAssembly nas configurações).";
    }
    if (!why) return false;
    this.fail(why);
    this.restart.hidden = true;
    return true;
  }

  // Offline from the first visit on, and installable: the service worker
  // keeps the site's files as they arrive (sw.js). On a first visit the
  // program starts once it has them (a few milliseconds after its own
  // files came, at most two seconds), so that the page works offline from
  // its first picture on; resolves then.
  keepOffline() {
    let worker = null;
    try {
      worker = navigator.serviceWorker;
    } catch {}  // refused to a page without an origin of its own
    if (!worker) return Promise.resolve();
    const registered = worker.register("sw.js").catch(() => {});
    if (worker.controller) return Promise.resolve();
    const limit = new Promise(resolve => setTimeout(resolve, 2000));
    return Promise.race([registered.then(r => (r ? worker.ready : null)), limit]).catch(() => {});
  }

  run() {
    if (this.cannotStart()) return;
    // The program's files are asked for first; the page is set up while
    // they come (the script runs only after this returns, when Module is
    // ready).
    const instantiateWasm = VeskaPage.compileWhileLoading(this.options.program + ".wasm", this.keepOffline());
    const script = document.createElement("script");
    script.src = this.options.program + ".js";
    script.onerror = () => this.fail(`Não foi possível carregar o jogo (${script.src.split("/").pop()}). ` +
                                     "Verifique a conexão e recarregue a página.");
    document.body.appendChild(script);
    this.storage = VeskaStorage.create(text => this.tell(text));
    this.touchSettings();
    this.view = VeskaView.create(this.canvas, this.$("clip"), this.wrapper);
    this.typingElement = this.$("typing");
    this.typing = VeskaTyping.create(this.typingElement, e => this.push(e), (x, y) => this.view.toPage(x, y));
    this.listenForLayout();
    VeskaPointer.attach(this.canvas, e => this.push(e), this.view, {
      down: e => {
        this.followPointer = false;
        this.wakeAudio();
        e.preventDefault();
        this.typing.focus();  // in the tap itself, so that the on-screen keyboard may come up
      },
      moved: () => this.typing.place(),
      holdMs: () => this.holdMs,
      // The flag mode is for the board's cells: the menu, the face, the
      // close button and a dialog's controls still take a tap as a click.
      flagMode: (x, y) => this.flagMode && VeskaPage.inside(this.board, x, y),
      onGrab: (x, y) => VeskaPage.inside(this.grab, x, y),
    });
    // A tap ends TIRMOL as a key does.
    if (this.options.program === "tirmol") {
      this.canvas.addEventListener("pointerup", e => {
        if (e.pointerType === "touch") this.push({type: VeskaEvents.text, text: " "});
      });
    }
    document.addEventListener("contextmenu", e => e.preventDefault());
    this.listenForKeys();
    this.listenForLeaving();
    this.exposeForTests();
    this.announce = window.VeskaAnnounce && VeskaAnnounce.create(this.canvas, this.options.program, window.veska.query);
    window.Module = this.module();
    this.layout();
    Module.instantiateWasm = instantiateWasm;
  }

  // VESKA2's touch settings in the bar: the flag mode (a tap flags, a long
  // press opens) and how long a long press is; both kept by the page.
  touchSettings() {
    this.flagMode = this.storage.read(kFlagModeKey) === "1";
    const held = parseInt(this.storage.read(kHoldKey), 10);
    this.holdMs = kHoldChoices.includes(held) ? held : kHoldDefault;
    if (this.options.program !== "veska2") return;
    const toggle = this.$("flagmode"), select = this.$("holdms");
    toggle.hidden = false;
    this.$("holdsetting").hidden = false;
    toggle.setAttribute("aria-pressed", String(this.flagMode));
    toggle.addEventListener("click", () => {
      this.flagMode = !this.flagMode;
      toggle.setAttribute("aria-pressed", String(this.flagMode));
      this.storage.write(kFlagModeKey, this.flagMode ? "1" : "0");
      this.keysToGame(toggle);
    });
    for (const ms of kHoldChoices) select.add(new Option(ms + " ms", String(ms), false, ms === this.holdMs));
    select.addEventListener("change", () => {
      this.holdMs = +select.value;
      this.storage.write(kHoldKey, select.value);
      this.keysToGame(select);
    });
  }

  listenForLayout() {
    window.addEventListener("resize", () => this.layout());
    document.addEventListener("fullscreenchange", () => this.layout());
    // A device-pixel ratio that changes (the window moved to another
    // monitor, the page zoomed) fits the picture again: when the browser
    // says so, and else at the next picture.
    const watchRatio = () => {
      if (!window.matchMedia) return;
      window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
        this.layout();
        watchRatio();
      }, {once: true});
    };
    watchRatio();
  }

  // A control of the bar that was used gives the keys back to the game.
  keysToGame(control) {
    control.blur();
    this.typing.focus();
  }

  fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  }

  listenForKeys() {
    // The button gives the keys back to the game at once, so that Enter
    // in a dialog does not press it again.
    const button = this.$("fullscreen");
    button.addEventListener("click", () => {
      this.fullScreen();
      this.keysToGame(button);
    });
    window.addEventListener("keydown", e => this.key(e));
  }

  // Every key goes to the program; only those it uses (text, Enter,
  // Backspace, Escape, Tab, none with Ctrl, Alt or Meta) lose their
  // browser meaning, so that F5, Ctrl+R, Ctrl+plus, Alt+Left work.
  key(e) {
    this.wakeAudio();
    if (e.key.startsWith("Arrow")) this.followPointer = true;
    if (e.key === "Enter" && e.altKey) {
      this.fullScreen();
      e.preventDefault();
      return;
    }
    const inField = e.target === this.typingElement;
    // What the text field takes (text, a deletion, an input method's
    // keys) comes through its own events.
    if (inField && (e.keyCode === 229 || (e.isComposing && e.key !== "Enter"))) return;
    const modified = e.ctrlKey || e.altKey || e.metaKey;
    // AltGr comes as Ctrl and Alt held on some systems: its letter is typed
    // as the letter, here also in the text field, where not every browser
    // puts it.
    const altGr = e.ctrlKey && e.altKey && !e.metaKey && e.key.length === 1;
    const printable = e.key.length === 1 && (!modified || altGr);
    if (inField && ((printable && !altGr) || (e.key === "Backspace" && !this.typing.isEmpty()))) return;
    if (printable) this.push({type: VeskaEvents.text, text: e.key});
    else if (!["Shift", "Control", "Alt", "Meta", "CapsLock"].includes(e.key)) {
      this.push({type: VeskaEvents.key, a: e.shiftKey ? 1 : 0, b: e.ctrlKey ? 1 : 0, text: e.key});
    }
    const ours = printable || (!modified && ["Enter", "Backspace", "Escape", "Tab"].includes(e.key));
    const canvas = this.canvas;
    const onPage = e.target === document.body || e.target === canvas || e.target === document.documentElement;
    if (ours && (onPage || inField)) e.preventDefault();
  }

  // Leaving the page or hiding it keeps what ending the program keeps; a
  // file another tab stored is taken in.
  listenForLeaving() {
    const persist = () => {
      if (Module._veska_persist && !this.ended) Module._veska_persist();
    };
    window.addEventListener("pagehide", persist);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") persist();
    });
    const persistName = this.options.persist;
    window.addEventListener("storage", e => {
      if (persistName && e.key === "veska:" + persistName && Module._veska_stored_changed && !this.ended) {
        Module._veska_stored_changed();
      }
    });
  }

  exposeForTests() {
    window.veska = {
      query(text) {
        if (!Module._veska_query) return "";
        const size = lengthBytesUTF8(text) + 1;
        const at = Module._malloc(size);
        stringToUTF8(text, at, size);
        const answer = UTF8ToString(Module._veska_query(at));
        Module._free(at);
        return answer;
      },
      toPage: (x, y) => this.view.toPage(x, y),
      ended: () => this.ended,
    };
  }

  // The best games' replays the storage keeps (VESKA2's page): each offered
  // for download with a link to watch it, from the moment the game stores
  // it. The arguments that watch the one ?replay=N names (level N's), if it
  // is kept, and the bar says that a replay plays.
  offerReplays() {
    const kept = this.options.program === "veska2" ? ["VESKA-1.REP", "VESKA-2.REP", "VESKA-3.REP"] : [];
    this.showReplayLinks(kept);
    const write = this.storage.write;
    this.storage.write = (key, value) => {
      const written = write(key, value);
      if (kept.includes(key.replace(/^veska:/, ""))) this.showReplayLinks(kept);
      return written;
    };
    const level = new URLSearchParams(location.search).get("replay");
    const replayName = /^[123]$/.test(level || "") ? "VESKA-" + level + ".REP" : null;
    if (!replayName || !kept.includes(replayName) || !this.storage.read("veska:" + replayName)) return [];
    this.labelReplay(+level - 1);
    return ["--replay", replayName];
  }

  // "Reprodução", the level and the best time of that level the stored
  // file holds (the replay's game), in the bar.
  labelReplay(level) {
    const label = this.$("replaying");
    const file = this.storage.read("veska:VESKA.CFG") || "";
    const at = 2 * (8 + 21 * level);
    const seconds = /^[0-9a-f]+$/i.test(file) && file.length >= 142 ?
      parseInt(file.substr(at + 2, 2) + file.substr(at, 2), 16) : NaN;
    label.textContent = `Reprodução: ${kLevelNames[level]}` + (seconds >= 0 && seconds < 999 ? `, ${seconds} s` : "");
    label.hidden = false;
    document.title = "Reprodução — " + document.title;
  }

  showReplayLinks(kept) {
    const links = this.$("replays");
    for (const a of links.querySelectorAll("a[download]")) URL.revokeObjectURL(a.href);
    links.replaceChildren();
    for (const name of kept) {
      const hex = this.storage.read("veska:" + name);
      if (!hex) continue;
      const bytes = new Uint8Array(hex.length / 2);
      for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
      link.download = name;
      link.textContent = name;
      const watch = document.createElement("a");
      watch.href = "?replay=" + name.charAt(6);
      watch.textContent = "ver";
      links.append(link, " ", watch, " ");
    }
  }

  // What the program's runtime calls (web_machine.cpp).
  module() {
    // ?time=HH:MM:SS starts the clock at that time of day, so that a test
    // can replay a board.
    const time = /^(\d\d):(\d\d):(\d\d)$/.exec(new URLSearchParams(location.search).get("time") || "");
    return {
      arguments: this.offerReplays(),
      canvas: this.canvas,
      veskaStartMicros: time ? ((+time[1] * 60 + +time[2]) * 60 + +time[3]) * 1e6 : undefined,
      veskaEvents: this.events,
      veskaWake: null,
      veskaStorage: this.storage,
      veskaMode: (w, h) => this.mode(w, h),
      veskaPresent: (rows, w, h, top, bottom, border) => this.present(rows, w, h, top, bottom, border),
      veskaFocus: (numbers, text) => this.focus(numbers, text),
      veskaTone: (hz, seconds) => this.tone(hz, seconds),
      veskaEnded: code => {
        this.ended = true;
        this.typing.update(0);
        this.show(`O programa terminou (estado ${code}).`, "Começar de novo");
      },
      onAbort: what => this.abort(what),
      print: text => console.log(text),
      printErr: text => console.error(text),
    };
  }

  mode(w, h) {
    this.canvas.width = w;
    this.canvas.height = h;
    this.layout();
  }

  // Rows top to bottom of the picture changed (none when top > bottom):
  // only they are repainted, straight from the program's memory.
  present(rows, w, h, top, bottom, border) {
    if (top <= bottom) {
      const image = new ImageData(new Uint8ClampedArray(rows.buffer, rows.byteOffset, rows.length), w, bottom - top + 1);
      this.context.putImageData(image, 0, top);
    }
    if ((window.devicePixelRatio || 1) !== this.laidOutRatio) this.layout();
    // The border colour only when it changed: a new style repaints the page.
    if (border !== this.shownBorder) {
      this.shownBorder = border;
      this.wrapper.style.background = "#" + ((border & 0xFF) << 16 | (border & 0xFF00) | (border >> 16 & 0xFF))
          .toString(16).padStart(6, "0");
    }
    // On a phone's part of the window, the pointer an arrow key moved stays
    // in sight, until a finger comes down.
    if (this.followPointer && this.view.phone) {
      queueMicrotask(() => {
        const at = /pointerX=(\d+) pointerY=(\d+)/.exec(window.veska.query("state"));
        if (at) this.view.showCell(+at[1], +at[2]);
      });
    }
    if (this.announce) this.announce.presented();
    window.veskaPresents = (window.veskaPresents || 0) + 1;
    if (window.veskaFirstPresentMs === undefined) {
      window.veskaFirstPresentMs = performance.now();
      // The picture appears where it stays: on a phone the view's place
      // comes with the program's window, in the same turn.
      document.body.classList.add("shown");
      if (!this.ended) this.status.hidden = true;
    }
  }

  // numbers: the window, the dialog, the text field's rectangle (left,
  // top, right, bottom each), the field's kind, its longest text and the
  // number of its last setting, the window's grab area and the board's
  // rectangle; text: what the field holds.
  focus(numbers, text) {
    const rect = (n, at) => (n[at + 2] >= n[at] ? n.slice(at, at + 4) : null);
    const next = rect(numbers, 0) ? {window: rect(numbers, 0), dialog: rect(numbers, 4), board: rect(numbers, 19)} :
                                    null;
    this.grab = rect(numbers, 15);
    this.board = next && !next.dialog ? next.board : null;  // where the flag mode plays
    const key = JSON.stringify(next);
    if (next && key !== this.focusKey) {
      this.focusKey = key;
      this.view.setFocus(next);
    }
    this.typing.update(numbers[12], rect(numbers, 8), text, numbers[14]);
  }

  tone(hz, seconds) {
    const audio = this.audio;
    if (!audio) return;
    const start = Math.max(audio.currentTime, this.nextTone);
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hz;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    this.nextTone = start + seconds;
    if (audio.state === "suspended") audio.resume();
    this.quietAudio();
  }

  // A file that does not arrive, or a program that stops on an error.
  abort(what) {
    if (this.ended) return;
    const file = (/[\w.-]+\.wasm/.exec(String(what)) || [])[0];
    if (window.veskaPresents === undefined) {
      this.fail(`Não foi possível carregar o jogo (${file || this.options.program + ".wasm"}). Verifique a ` +
                "conexão e recarregue a página.");
    } else {
      this.fail("O programa parou por um erro. Recarregue a página para começar de novo.");
    }
  }
}

window.VeskaPage = {
  // Whether screen point (x, y) is in rectangle r ([l, t, r, b], or null).
  inside(r, x, y) { return !!r && r[0] <= x && x <= r[2] && r[1] <= y && y <= r[3]; },

  // The program's .wasm, fetched and compiled as it streams in, while its
  // script loads; returns the runtime's hook that instantiates it once
  // `before` (a promise) has resolved too. A server
  // that does not call it application/wasm gets it compiled from its bytes.
  compileWhileLoading(url, before) {
    const bytes = () => fetch(url).then(r => r.arrayBuffer()).then(b => WebAssembly.compile(b));
    const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(url)).catch(bytes) : bytes();
    return (imports, receive) => {
      Promise.all([compiled, before])
          .then(([module]) => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
          .catch(e => Module.onAbort && Module.onAbort(`cannot start ${url}: ${e}`));
      return {};
    };
  },

  start(options) { new VeskaPageRun(options).run(); },
};
