// Where the picture is shown. On a large screen: the whole screen, by a
// whole number of device pixels per screen pixel (360x480 shown at 4:3), or
// the whole width of a narrower room. On a small or touch screen: as large
// as the room allows at 4:3 until the program says where its window is;
// then only the window and its open dialog, following the window when it
// moves: first with its cells at a finger's size (the board in sight, the
// rest of the window a pan away), an open dialog whole; one finger pans and
// two fingers zoom and pan that view (the page's own, never the program's),
// out to the whole window.
"use strict";

// The least width of a board cell (16 screen pixels) on a phone, CSS pixels.
const kFingerCell = 28;

class VeskaPictureView {
  // canvas: the picture; clip: the box that shows a part of it; room: the
  // box the clip is centred in.
  constructor(canvas, clip, room) {
    this.canvas = canvas;
    this.clip = clip;
    this.room = room;
    this.coarse = window.matchMedia ? window.matchMedia("(pointer: coarse)") : {matches: false};
    // {window, dialog, board: [l, t, r, b] or null}, screen pixels, corners included
    this.focus = null;
    this.zoom = null;  // the scale over the whole window's fit, or null for the first view's
    this.beforeDialog = null;  // {zoom, centre} while a dialog is open
    this.roomSeen = "";  // the room's size the zoom was chosen for
    this.centre = null;  // the screen point at the clip's centre, or null for the view's centre
    this.phone = false;
    this.fit = 1;  // CSS pixels per screen pixel at zoom 1
    this.pinch = null;
  }

  static place(element, left, top, width, height) {
    Object.assign(element.style, {left: left + "px", top: top + "px", width: width + "px", height: height + "px"});
  }

  viewRect() {
    const [l, t, r, b] = this.focus.window;
    if (!this.focus.dialog) return [l, t, r, b];
    const [dl, dt, dr, db] = this.focus.dialog;
    return [Math.min(l, dl), Math.min(t, dt), Math.max(r, dr), Math.max(b, db)];
  }

  // fill: as large as the room allows (a phone), else by whole device
  // pixels per screen pixel where they fit.
  wholeScreen(fill) {
    const ratio = window.devicePixelRatio || 1;
    const w = this.canvas.width, h = this.canvas.height;
    const shownW = w === 360 ? 640 : w;
    const roomW = this.room.clientWidth || window.innerWidth, roomH = this.room.clientHeight || window.innerHeight;
    const k = Math.floor(Math.min(roomW * ratio / shownW, roomH * ratio / h));
    let cssW, cssH;
    if (fill) {
      cssW = Math.floor(Math.min(roomW, roomH * shownW / h) * ratio) / ratio;
      cssH = Math.floor(cssW * h / shownW * ratio) / ratio;
    } else if (k >= 1) {
      cssW = shownW * k / ratio;
      cssH = h * k / ratio;
    } else {
      cssW = Math.min(roomW, roomH * shownW / h);
      cssH = cssW * h / shownW;
    }
    // Centred, its corner on a whole device pixel of the page, at any
    // ratio (1.5, 1.75): else every screen pixel straddles device pixels
    // and one run of them is drawn a device pixel wider.
    const room = this.room.getBoundingClientRect();
    const centred = (start, free) => Math.round((start + free / 2) * ratio) / ratio - start;
    VeskaPictureView.place(this.clip, centred(room.left, roomW - cssW), centred(room.top, roomH - cssH), cssW, cssH);
    VeskaPictureView.place(this.canvas, 0, 0, cssW, cssH);
  }

  windowOnly() {
    const ratio = window.devicePixelRatio || 1;
    const [l, t, r, b] = this.viewRect();
    const vw = r - l + 1, vh = b - t + 1;
    const roomW = this.room.clientWidth, roomH = this.room.clientHeight;
    this.fit = Math.min(roomW / vw, roomH / vh);
    // Whole device pixels when that is as large but for a hair; else
    // each screen pixel takes the nearest device pixels.
    const k = this.fit * ratio;
    if (k >= 1 && (k - Math.floor(k)) / k < 0.02) this.fit = Math.floor(k) / ratio;
    // A new room (the phone turned, the on-screen keyboard) starts from the
    // first view's zoom, so that the cells stay a finger's size.
    if (this.zoom === null || this.roomSeen !== roomW + "x" + roomH) this.zoom = this.firstZoom();
    this.roomSeen = roomW + "x" + roomH;
    this.zoom = Math.min(Math.max(this.zoom, 1), this.maxZoom());
    const s = this.fit * this.zoom;
    const clipW = Math.min(roomW, vw * s), clipH = Math.min(roomH, vh * s);
    const halfW = clipW / (2 * s), halfH = clipH / (2 * s);
    const clamp = (v, lo, hi) => (lo > hi ? (lo + hi) / 2 : Math.min(Math.max(v, lo), hi));
    const c = this.centre || this.firstCentre(halfW, halfH);
    this.centre = [clamp(c[0], l + halfW, r + 1 - halfW), clamp(c[1], t + halfH, b + 1 - halfH)];
    const snap = v => Math.round(v * ratio) / ratio;
    VeskaPictureView.place(this.clip, snap((roomW - clipW) / 2), snap((roomH - clipH) / 2), clipW, clipH);
    VeskaPictureView.place(this.canvas, snap(clipW / 2 - this.centre[0] * s), snap(clipH / 2 - this.centre[1] * s),
                           this.canvas.width * s, this.canvas.height * s);
  }

  // Up to 64 CSS pixels for a 16-pixel cell.
  maxZoom() { return Math.max(1, 4 / this.fit, this.firstZoom()); }

  // The zoom of the first view: a cell at least kFingerCell CSS pixels, on
  // whole device pixels; an open dialog whole.
  firstZoom() {
    const ratio = window.devicePixelRatio || 1;
    const finger = Math.ceil(kFingerCell / 16 * ratio - 1e-9) / ratio;
    return Math.max(1, Math.min(finger, this.dialogFit()) / this.fit);
  }

  // The scale at which the open dialog fills the room (Infinity: none open).
  dialogFit() {
    if (!this.focus.dialog) return Infinity;
    const [dl, dt, dr, db] = this.focus.dialog;
    return Math.min(this.room.clientWidth / (dr - dl + 1), this.room.clientHeight / (db - dt + 1));
  }

  // The centre of the first view, halfW by halfH screen pixels each way:
  // the open dialog's; else the board's where it fits, and its top left
  // corner (and half a cell beside it) in sight where it does not.
  firstCentre(halfW, halfH) {
    const [l, t, r, b] = this.focus.dialog || this.focus.board || this.focus.window;
    const first = (lo, hi, half) => (hi + 1 - lo <= 2 * half || this.focus.dialog ? (lo + hi + 1) / 2 : lo - 8 + half);
    return [first(l, r, halfW), first(t, b, halfH)];
  }

  layout() {
    this.phone = this.coarse.matches || window.innerWidth < 660 || window.innerHeight < 540;
    document.body.classList.toggle("phone", this.phone);
    document.body.classList.toggle("landscape", this.phone && window.innerWidth > window.innerHeight);
    if (this.phone && this.focus) this.windowOnly();
    else this.wholeScreen(this.phone);
  }

  // Whether the view shows only a part of the window and its dialog: one
  // finger can move it.
  canPan() {
    if (!this.phone || !this.focus) return false;
    const [l, t, r, b] = this.viewRect();
    const s = this.fit * this.zoom;
    return (r - l + 1) * s > this.room.clientWidth + 0.5 || (b - t + 1) * s > this.room.clientHeight + 0.5;
  }

  // The view follows a finger that moved (dx, dy) CSS pixels.
  panBy(dx, dy) {
    if (!this.canPan()) return;
    const s = this.fit * this.zoom;
    this.centre = [this.centre[0] - dx / s, this.centre[1] - dy / s];
    this.windowOnly();
  }

  // The view moves as little as it must to show the 16-pixel cell around
  // screen point (x, y), as the keys move the pointer.
  showCell(x, y) {
    if (!this.canPan()) return;
    const c = this.clip.getBoundingClientRect(), s = this.fit * this.zoom;
    const a = this.toPage(x - 8, y - 8), b = this.toPage(x + 8, y + 8);
    const by = (lo, hi, from, to) => (lo < from ? lo - from : hi > to ? Math.min(hi - to, lo - from) : 0);
    const dx = by(a.x, b.x, c.left, c.right), dy = by(a.y, b.y, c.top, c.bottom);
    if (!dx && !dy) return;
    this.centre = [this.centre[0] + dx / s, this.centre[1] + dy / s];
    this.windowOnly();
  }

  // The screen point (x, y) under the client point (px, py).
  screenAt(px, py) {
    const r = this.canvas.getBoundingClientRect();
    return [(px - r.left) * this.canvas.width / r.width, (py - r.top) * this.canvas.height / r.height];
  }

  // The program's window and dialog moved, changed or appeared.
  // A dialog that opens is shown whole, and the view comes back to where it
  // was when it closes.
  setFocus(next) {
    const before = this.focus && this.viewRect();
    const dialogBefore = this.focus && this.focus.dialog;
    this.focus = next;
    const after = this.viewRect();
    if (!before || before[2] - before[0] !== after[2] - after[0] || before[3] - before[1] !== after[3] - after[1]) {
      this.zoom = null;
      this.centre = null;
      this.beforeDialog = null;
    } else if (next.dialog && !dialogBefore) {
      this.beforeDialog = {zoom: this.zoom, centre: this.centre};
      const [dl, dt, dr, db] = next.dialog;
      this.centre = [(dl + dr + 1) / 2, (dt + db + 1) / 2];
      if (this.zoom !== null) this.zoom = Math.min(this.zoom, Math.max(1, this.dialogFit() / this.fit));
    } else if (!next.dialog && dialogBefore && this.beforeDialog) {
      ({zoom: this.zoom, centre: this.centre} = this.beforeDialog);
      this.beforeDialog = null;
    } else if (this.centre) {
      this.centre = [this.centre[0] + after[0] - before[0], this.centre[1] + after[1] - before[1]];
    }
    this.layout();
  }

  // Two fingers at client points a and b: the view zooms by how far apart
  // they are and keeps under their middle the screen point that was there
  // when they came down.
  pinchStart(a, b) {
    if (!this.phone || !this.focus) return;
    const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
    this.pinch = {distance: Math.hypot(a[0] - b[0], a[1] - b[1]) || 1, zoom: this.zoom, point: this.screenAt(...mid)};
  }

  pinchMove(a, b) {
    const pinch = this.pinch;
    if (!this.phone || !pinch) return;
    const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
    const spread = Math.hypot(a[0] - b[0], a[1] - b[1]) / pinch.distance;
    this.zoom = Math.min(Math.max(pinch.zoom * spread, 1), this.maxZoom());
    this.windowOnly();
    // Now move the view so that pinch.point is under the middle.
    const [x, y] = this.screenAt(...mid);
    this.centre = [this.centre[0] + pinch.point[0] - x, this.centre[1] + pinch.point[1] - y];
    this.windowOnly();
  }

  pinchEnd() { this.pinch = null; }

  // The page (CSS) coordinates of the centre of screen pixel (x, y) as
  // shown now, and whether it is in sight.
  toPage(x, y) {
    const r = this.canvas.getBoundingClientRect();
    const c = this.clip.getBoundingClientRect();
    const px = r.left + (x + 0.5) * r.width / this.canvas.width, py = r.top + (y + 0.5) * r.height / this.canvas.height;
    return {x: px, y: py, visible: px >= c.left && px < c.right && py >= c.top && py < c.bottom};
  }
}

window.VeskaView = {
  create(canvas, clip, room) { return new VeskaPictureView(canvas, clip, room); },
};
