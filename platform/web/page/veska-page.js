// The page around a program built for the browser: its canvas, sized by
// whole device pixels; pointer, touch and key events queued for the
// program; the speaker through WebAudio; the program's file kept in local
// storage; and window.veska.query for tests and bug reports.
"use strict";

window.VeskaPage = {
  start(options) {
    const canvas = document.getElementById("screen");
    const wrapper = document.getElementById("wrapper");
    const status = document.getElementById("status");
    const context = canvas.getContext("2d");
    const events = [];
    let image = null;
    let audio = null;
    let nextTone = 0;
    let ended = false;

    const push = event => {
      if (ended) return;
      events.push(event);
      if (Module.veskaWake) Module.veskaWake();
    };
    const wakeAudio = () => {
      if (!audio && window.AudioContext) audio = new AudioContext();
      if (audio && audio.state === "suspended") audio.resume();
    };

    // The picture's place: a whole number of device pixels per screen pixel
    // (360x480 shown at 4:3), or the whole width of a narrower viewport.
    const resize = () => {
      const ratio = window.devicePixelRatio || 1;
      const w = canvas.width, h = canvas.height;
      const shownW = w === 360 ? 640 : w;
      const roomW = wrapper.clientWidth || window.innerWidth, roomH = wrapper.clientHeight || window.innerHeight;
      const k = Math.floor(Math.min(roomW * ratio / shownW, roomH * ratio / h));
      let cssW, cssH;
      if (k >= 1) {
        cssW = shownW * k / ratio;
        cssH = h * k / ratio;
      } else {
        cssW = Math.min(roomW, roomH * shownW / h);
        cssH = cssW * h / shownW;
      }
      canvas.style.width = cssW + "px";
      canvas.style.height = cssH + "px";
    };
    window.addEventListener("resize", resize);
    document.addEventListener("fullscreenchange", resize);

    const where = e => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
              Math.floor((e.clientY - r.top) * canvas.height / r.height)];
    };
    const buttonOf = e => (e.button === 2 ? 1 : e.button === 1 ? 2 : 0);

    // Touch: a tap is a left click; a long press (400 ms, the face shows it
    // as for a held button) is a right click; a drag drags as the mouse does.
    let longPress = null;
    canvas.addEventListener("pointerdown", e => {
      wakeAudio();
      try {
        canvas.setPointerCapture(e.pointerId);  // a drag let go outside the canvas still ends
      } catch (error) {
        // not a pointer the browser knows (a synthetic one): nothing to capture
      }
      const [x, y] = where(e);
      push({type: 1, a: x, b: y});
      push({type: 2, a: buttonOf(e), b: x, c: y});
      if (e.pointerType === "touch") {
        longPress = {x, y, timer: setTimeout(() => {
          longPress.fired = true;
          // The left press is let go off the board, then the right click.
          push({type: 1, a: 0, b: 0});
          push({type: 3, a: 0, b: 0, c: 0});
          push({type: 1, a: x, b: y});
          push({type: 2, a: 1, b: x, c: y});
          push({type: 3, a: 1, b: x, c: y});
        }, 400)};
      }
      e.preventDefault();
    });
    canvas.addEventListener("pointermove", e => {
      const [x, y] = where(e);
      if (longPress && !longPress.fired && Math.hypot(x - longPress.x, y - longPress.y) > 6) {
        clearTimeout(longPress.timer);
        longPress = null;
      }
      if (longPress && longPress.fired) return;
      push({type: 1, a: x, b: y});
    });
    const release = e => {
      const [x, y] = where(e);
      if (longPress) {
        clearTimeout(longPress.timer);
        const fired = longPress.fired;
        longPress = null;
        if (fired) return;
      }
      push({type: 3, a: buttonOf(e), b: x, c: y});
    };
    canvas.addEventListener("pointerup", release);
    canvas.addEventListener("pointercancel", release);
    canvas.addEventListener("contextmenu", e => e.preventDefault());

    const fullScreen = () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (wrapper.requestFullscreen) wrapper.requestFullscreen();
    };
    const button = document.getElementById("fullscreen");
    if (button) button.addEventListener("click", fullScreen);
    window.addEventListener("keydown", e => {
      wakeAudio();
      if (e.key === "Enter" && e.altKey) {
        fullScreen();
      } else if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
        push({type: 5, text: e.key});
      } else if (!["Shift", "Control", "Alt", "Meta", "CapsLock"].includes(e.key)) {
        push({type: 4, a: e.shiftKey ? 1 : 0, b: e.ctrlKey ? 1 : 0, text: e.key});
      }
      if (e.target === document.body || e.target === canvas) e.preventDefault();
    });

    const persist = () => {
      if (Module._veska_persist && !ended) Module._veska_persist();
    };
    window.addEventListener("pagehide", persist);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") persist();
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
      ended: () => ended,
    };

    // ?time=HH:MM:SS starts the clock at that time of day, so that a test
    // can replay a board.
    const time = /^(\d\d):(\d\d):(\d\d)$/.exec(new URLSearchParams(location.search).get("time") || "");

    window.Module = {
      canvas,
      veskaStartMicros: time ? ((+time[1] * 60 + +time[2]) * 60 + +time[3]) * 1e6 : undefined,
      veskaEvents: events,
      veskaWake: null,
      veskaMode(w, h) {
        canvas.width = w;
        canvas.height = h;
        image = context.createImageData(w, h);
        resize();
      },
      veskaPresent(bytes, w, h, border) {
        if (!image || image.width !== w || image.height !== h) image = context.createImageData(w, h);
        image.data.set(bytes);
        context.putImageData(image, 0, 0);
        wrapper.style.background = "#" + ((border & 0xFF) << 16 | (border & 0xFF00) | (border >> 16 & 0xFF))
            .toString(16).padStart(6, "0");
        window.veskaPresents = (window.veskaPresents || 0) + 1;
        if (window.veskaFirstPresentMs === undefined) window.veskaFirstPresentMs = performance.now();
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
      preRun: [() => {
        if (!options.persist) return;
        const hex = localStorage.getItem("veska:" + options.persist);
        if (!hex) return;
        const bytes = new Uint8Array(hex.length / 2);
        for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
        FS.writeFile(options.persist, bytes);
      }],
      veskaEnded(code) {
        ended = true;
        status.hidden = false;
        status.querySelector(".code").textContent = String(code);
      },
      print: text => console.log(text),
      printErr: text => console.error(text),
    };
    const restart = document.getElementById("restart");
    if (restart) restart.addEventListener("click", () => location.reload());
    const script = document.createElement("script");
    script.src = options.program + ".js";
    document.body.appendChild(script);
  },
};
