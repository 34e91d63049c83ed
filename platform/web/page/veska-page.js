// The page around a program built for the browser: its canvas (placed by
// veska-view.js); pointer, touch and key events queued for the program;
// the speaker through WebAudio; the program's file kept in local storage
// (veska-storage.js) and taken in when another tab stores it; a text field
// for touch screens (veska-typing.js); what the page says while it loads,
// when it cannot start and when the program ends; and window.veska for
// tests and bug reports:
//   veska.query(text)  answers the headless runner's queries (state, board, records)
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
});

window.VeskaPage = {
  // The program's .wasm, fetched and compiled as it streams in, while its
  // script loads; returns the runtime's hook that instantiates it. A server
  // that does not call it application/wasm gets it compiled from its bytes.
  compileWhileLoading(url) {
    const bytes = () => fetch(url).then(r => r.arrayBuffer()).then(b => WebAssembly.compile(b));
    const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(url)).catch(bytes) : bytes();
    return (imports, receive) => {
      compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
          .catch(e => Module.onAbort && Module.onAbort(`cannot start ${url}: ${e}`));
      return {};
    };
  },

  start(options) {
    const $ = id => document.getElementById(id);
    const canvas = $("screen"), wrapper = $("wrapper"), clip = $("clip");
    const status = $("status"), message = $("message"), restart = $("restart"), notice = $("notice");
    const context = canvas.getContext("2d");
    const events = [];
    let image = null;
    let shownBorder = -1;
    let audio = null;
    let nextTone = 0;
    let ended = false;
    let focusKey = "";

    const show = (text, button) => {
      message.textContent = text;
      status.hidden = false;
      restart.hidden = !button;
      if (button) {
        restart.textContent = button;
        restart.focus();
      }
    };
    // The program cannot start or go on: the page says why, in place of a
    // black page.
    const fail = text => {
      ended = true;
      show(text, "Tentar de novo");
    };
    let layout = () => {};
    const tell = text => {
      notice.textContent = text;
      notice.hidden = false;
      layout();  // the line takes room from the picture
    };
    restart.addEventListener("click", () => location.reload());

    if (location.protocol === "file:") {
      fail("Esta página precisa ser aberta por um servidor web: aberta como arquivo (file://), o navegador não " +
           "carrega o jogo. Na pasta da página, rode por exemplo \"python3 -m http.server\" e abra " +
           "http://localhost:8000/ no navegador.");
      restart.hidden = true;
      return;
    }
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      fail("Este navegador não executa WebAssembly, de que o jogo precisa. Abra a página num navegador atual " +
           "(ou ative o WebAssembly nas configurações).");
      restart.hidden = true;
      return;
    }

    const storage = VeskaStorage.create(tell);
    const view = VeskaView.create(canvas, clip, wrapper);
    const push = event => {
      if (ended) return;
      events.push(event);
      if (Module.veskaWake) Module.veskaWake();
    };
    const typingElement = $("typing");
    const typing = VeskaTyping.create(typingElement, push, (x, y) => view.toPage(x, y));
    let laidOutRatio = 0;
    layout = () => {
      laidOutRatio = window.devicePixelRatio || 1;
      view.layout();
      typing.place();
    };
    const wakeAudio = () => {
      if (!audio && window.AudioContext) audio = new AudioContext();
      if (audio && audio.state === "suspended") audio.resume();
    };

    window.addEventListener("resize", layout);
    document.addEventListener("fullscreenchange", layout);
    // A device-pixel ratio that changes (the window moved to another
    // monitor, the page zoomed) fits the picture again: when the browser
    // says so, and else at the next picture.
    const watchRatio = () => {
      if (!window.matchMedia) return;
      window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
        layout();
        watchRatio();
      }, {once: true});
    };
    watchRatio();

    VeskaPointer.attach(canvas, push, view, {
      down: e => {
        wakeAudio();
        e.preventDefault();
        typing.focus();  // in the tap itself, so that the on-screen keyboard may come up
      },
      pinched: () => typing.place(),
    });
    document.addEventListener("contextmenu", e => e.preventDefault());

    const fullScreen = () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
    };
    $("fullscreen").addEventListener("click", fullScreen);
    // Every key goes to the program; only those it uses (text, Enter,
    // Backspace, Escape, Tab, none with Ctrl, Alt or Meta) lose their
    // browser meaning, so that F5, Ctrl+R, Ctrl+plus, Alt+Left work.
    const gameKeys = ["Enter", "Backspace", "Escape", "Tab"];
    window.addEventListener("keydown", e => {
      wakeAudio();
      if (e.key === "Enter" && e.altKey) {
        fullScreen();
        e.preventDefault();
        return;
      }
      const inField = e.target === typingElement;
      // What the text field takes (text, a deletion, an input method's
      // keys) comes through its own events.
      if (inField && (e.keyCode === 229 || (e.isComposing && e.key !== "Enter"))) return;
      const modified = e.ctrlKey || e.altKey || e.metaKey;
      const printable = e.key.length === 1 && !modified;
      if (!(inField && (printable || (e.key === "Backspace" && !typing.isEmpty())))) {
        if (printable) push({type: VeskaEvents.text, text: e.key});
        else if (!["Shift", "Control", "Alt", "Meta", "CapsLock"].includes(e.key)) {
          push({type: VeskaEvents.key, a: e.shiftKey ? 1 : 0, b: e.ctrlKey ? 1 : 0, text: e.key});
        }
        const ours = !modified && (printable || gameKeys.includes(e.key));
        const onPage = e.target === document.body || e.target === canvas || e.target === document.documentElement;
        if (ours && (onPage || inField)) e.preventDefault();
      }
    });

    // Leaving the page or hiding it keeps what ending the program keeps.
    const persist = () => {
      if (Module._veska_persist && !ended) Module._veska_persist();
    };
    window.addEventListener("pagehide", persist);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") persist();
    });
    window.addEventListener("storage", e => {
      if (options.persist && e.key === "veska:" + options.persist && Module._veska_stored_changed && !ended) {
        Module._veska_stored_changed();
      }
    });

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
      toPage: (x, y) => view.toPage(x, y),
      ended: () => ended,
    };

    // ?time=HH:MM:SS starts the clock at that time of day, so that a test
    // can replay a board.
    const time = /^(\d\d):(\d\d):(\d\d)$/.exec(new URLSearchParams(location.search).get("time") || "");
    const rect = (n, at) => (n[at + 2] >= n[at] ? n.slice(at, at + 4) : null);

    // The best games' replays the storage keeps (VESKA2's page): each offered
    // for download with a link to watch it; ?replay=N watches level N's.
    const kept = options.program === "veska2" ? ["VESKA-1.REP", "VESKA-2.REP", "VESKA-3.REP"] : [];
    const bar = document.getElementById("bar");
    for (const name of kept) {
      const hex = storage.read("veska:" + name);
      if (!hex || !bar) continue;
      const bytes = new Uint8Array(hex.length / 2);
      for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
      link.download = name;
      link.textContent = name;
      const watch = document.createElement("a");
      watch.href = "?replay=" + name.charAt(6);
      watch.textContent = "ver";
      bar.append(link, watch);
    }
    const level = new URLSearchParams(location.search).get("replay");
    const replayName = /^[123]$/.test(level || "") ? "VESKA-" + level + ".REP" : null;

    window.Module = {
      arguments: replayName && kept.includes(replayName) && storage.read("veska:" + replayName) ?
        ["--replay", replayName] : [],
      canvas,
      veskaStartMicros: time ? ((+time[1] * 60 + +time[2]) * 60 + +time[3]) * 1e6 : undefined,
      veskaEvents: events,
      veskaWake: null,
      veskaStorage: storage,
      veskaMode(w, h) {
        canvas.width = w;
        canvas.height = h;
        image = context.createImageData(w, h);
        layout();
      },
      veskaPresent(bytes, w, h, border) {
        if (!image || image.width !== w || image.height !== h) image = context.createImageData(w, h);
        image.data.set(bytes);
        context.putImageData(image, 0, 0);
        if ((window.devicePixelRatio || 1) !== laidOutRatio) layout();
        // The border colour only when it changed: a new style repaints the page.
        if (border !== shownBorder) {
          shownBorder = border;
          wrapper.style.background = "#" + ((border & 0xFF) << 16 | (border & 0xFF00) | (border >> 16 & 0xFF))
              .toString(16).padStart(6, "0");
        }
        window.veskaPresents = (window.veskaPresents || 0) + 1;
        if (window.veskaFirstPresentMs === undefined) {
          window.veskaFirstPresentMs = performance.now();
          if (!ended) status.hidden = true;
          // Offline after one visit, and installable; the service worker
          // fetches the site's files once the game runs, not competing with
          // them.
          if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
        }
      },
      // numbers: the window, the dialog, the text field's rectangle (left,
      // top, right, bottom each), the field's kind, its longest text and
      // the number of its last setting; text: what the field holds.
      veskaFocus(numbers, text) {
        const next = rect(numbers, 0) ? {window: rect(numbers, 0), dialog: rect(numbers, 4)} : null;
        const key = JSON.stringify(next);
        if (next && key !== focusKey) {
          focusKey = key;
          view.setFocus(next);
        }
        typing.update(numbers[12], numbers[13], rect(numbers, 8), text, numbers[14]);
      },
      veskaTone(hz, seconds) {
        if (!audio) return;
        const start = Math.max(audio.currentTime, nextTone);
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = "square";
        oscillator.frequency.value = hz;
        gain.gain.value = 0.1;
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start(start);
        oscillator.stop(start + seconds);
        nextTone = start + seconds;
      },
      veskaEnded(code) {
        ended = true;
        typing.update(0);
        show(`O programa terminou (estado ${code}).`, "Começar de novo");
      },
      // A file that does not arrive, or a program that stops on an error.
      onAbort(what) {
        if (ended) return;
        const file = (/[\w.-]+\.wasm/.exec(String(what)) || [])[0];
        if (window.veskaPresents === undefined) {
          fail(`Não foi possível carregar o jogo (${file || options.program + ".wasm"}). Verifique a conexão ` +
               "e recarregue a página.");
        } else {
          fail("O programa parou por um erro. Recarregue a página para começar de novo.");
        }
      },
      print: text => console.log(text),
      printErr: text => console.error(text),
    };
    layout();
    Module.instantiateWasm = VeskaPage.compileWhileLoading(options.program + ".wasm");
    const script = document.createElement("script");
    script.src = options.program + ".js";
    script.onerror = () => fail(`Não foi possível carregar o jogo (${script.src.split("/").pop()}). Verifique a ` +
                                "conexão e recarregue a página.");
    document.body.appendChild(script);

  },
};
