// Where the picture is shown. On a large screen: the whole screen, by a
// whole number of device pixels per screen pixel (360x480 shown at 4:3), or
// the whole width of a narrower room. On a small or touch screen, once the
// program says where its window is: only the window and its open dialog,
// as large as the room allows, following the window when it moves; two
// fingers zoom and pan that view (the page's own, never the program's).
"use strict";

window.VeskaView = {
  // canvas: the picture; clip: the box that shows a part of it; room: the
  // box the clip is centred in.
  create(canvas, clip, room) {
    const coarse = window.matchMedia ? window.matchMedia("(pointer: coarse)") : {matches: false};
    let focus = null;  // {window: [l, t, r, b], dialog: [l, t, r, b] or null}, screen pixels, corners included
    let zoom = 1;
    let centre = null;  // the screen point at the clip's centre, or null for the view's centre
    let phone = false;
    let fit = 1;  // CSS pixels per screen pixel at zoom 1

    const viewRect = () => {
      const [l, t, r, b] = focus.window;
      if (!focus.dialog) return [l, t, r, b];
      const [dl, dt, dr, db] = focus.dialog;
      return [Math.min(l, dl), Math.min(t, dt), Math.max(r, dr), Math.max(b, db)];
    };
    const place = (element, left, top, width, height) => {
      Object.assign(element.style, {left: left + "px", top: top + "px", width: width + "px", height: height + "px"});
    };

    const wholeScreen = () => {
      const ratio = window.devicePixelRatio || 1;
      const w = canvas.width, h = canvas.height;
      const shownW = w === 360 ? 640 : w;
      const roomW = room.clientWidth || window.innerWidth, roomH = room.clientHeight || window.innerHeight;
      const k = Math.floor(Math.min(roomW * ratio / shownW, roomH * ratio / h));
      let cssW, cssH;
      if (k >= 1) {
        cssW = shownW * k / ratio;
        cssH = h * k / ratio;
      } else {
        cssW = Math.min(roomW, roomH * shownW / h);
        cssH = cssW * h / shownW;
      }
      place(clip, (roomW - cssW) / 2, (roomH - cssH) / 2, cssW, cssH);
      place(canvas, 0, 0, cssW, cssH);
    };

    const windowOnly = () => {
      const ratio = window.devicePixelRatio || 1;
      const [l, t, r, b] = viewRect();
      const vw = r - l + 1, vh = b - t + 1;
      const roomW = room.clientWidth, roomH = room.clientHeight;
      fit = Math.min(roomW / vw, roomH / vh);
      // Whole device pixels when that is as large but for a hair; else
      // each screen pixel takes the nearest device pixels.
      const k = fit * ratio;
      if (k >= 1 && (k - Math.floor(k)) / k < 0.02) fit = Math.floor(k) / ratio;
      zoom = Math.min(Math.max(zoom, 1), maxZoom());
      const s = fit * zoom;
      const clipW = Math.min(roomW, vw * s), clipH = Math.min(roomH, vh * s);
      const halfW = clipW / (2 * s), halfH = clipH / (2 * s);
      const clamp = (v, lo, hi) => (lo > hi ? (lo + hi) / 2 : Math.min(Math.max(v, lo), hi));
      const c = centre || [l + vw / 2, t + vh / 2];
      centre = [clamp(c[0], l + halfW, r + 1 - halfW), clamp(c[1], t + halfH, b + 1 - halfH)];
      const snap = v => Math.round(v * ratio) / ratio;
      place(clip, snap((roomW - clipW) / 2), snap((roomH - clipH) / 2), clipW, clipH);
      place(canvas, snap(clipW / 2 - centre[0] * s), snap(clipH / 2 - centre[1] * s), canvas.width * s,
            canvas.height * s);
    };
    // Up to 64 CSS pixels for a 16-pixel cell.
    const maxZoom = () => Math.max(1, 4 / fit);

    const layout = () => {
      phone = !!focus && (coarse.matches || window.innerWidth < 660 || window.innerHeight < 540);
      document.body.classList.toggle("phone", phone);
      document.body.classList.toggle("landscape", phone && window.innerWidth > window.innerHeight);
      if (phone) windowOnly();
      else wholeScreen();
    };

    // The screen point (x, y) under the client point (px, py).
    const screenAt = (px, py) => {
      const r = canvas.getBoundingClientRect();
      return [(px - r.left) * canvas.width / r.width, (py - r.top) * canvas.height / r.height];
    };

    let pinch = null;
    return {
      layout,
      // The program's window and dialog moved, changed or appeared.
      setFocus(next) {
        const before = focus && viewRect();
        const dialogBefore = focus && focus.dialog;
        focus = next;
        const after = viewRect();
        if (!before || before[2] - before[0] !== after[2] - after[0] || before[3] - before[1] !== after[3] - after[1]) {
          zoom = 1;
          centre = null;
        } else if (next.dialog && !dialogBefore) {
          const [dl, dt, dr, db] = next.dialog;
          centre = [(dl + dr + 1) / 2, (dt + db + 1) / 2];
        } else if (centre) {
          centre = [centre[0] + after[0] - before[0], centre[1] + after[1] - before[1]];
        }
        layout();
      },
      // Two fingers at client points a and b: the view zooms by how far
      // apart they are and keeps under their middle the screen point that
      // was there when they came down.
      pinchStart(a, b) {
        if (!phone) return;
        const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
        pinch = {distance: Math.hypot(a[0] - b[0], a[1] - b[1]) || 1, zoom, point: screenAt(...mid)};
      },
      pinchMove(a, b) {
        if (!phone || !pinch) return;
        const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
        zoom = Math.min(Math.max(pinch.zoom * Math.hypot(a[0] - b[0], a[1] - b[1]) / pinch.distance, 1), maxZoom());
        windowOnly();
        // Now move the view so that pinch.point is under the middle.
        const [x, y] = screenAt(...mid);
        centre = [centre[0] + pinch.point[0] - x, centre[1] + pinch.point[1] - y];
        windowOnly();
      },
      pinchEnd() {
        pinch = null;
      },
      // The page (CSS) coordinates of the centre of screen pixel (x, y) as
      // shown now, and whether it is in sight.
      toPage(x, y) {
        const r = canvas.getBoundingClientRect();
        const c = clip.getBoundingClientRect();
        const px = r.left + (x + 0.5) * r.width / canvas.width, py = r.top + (y + 0.5) * r.height / canvas.height;
        return {x: px, y: py, visible: px >= c.left && px < c.right && py >= c.top && py < c.bottom};
      },
    };
  },
};
