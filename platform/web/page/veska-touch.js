// How the pointer and the fingers become the program's mouse. A mouse or a
// pen goes through as it is. Touch, one finger: a tap is a left click; a
// long press (the page's hold setting) a right click, felt as a ring that
// fills at the finger and a short vibration; in flag mode the two swap. A
// finger that moves beyond a few pixels is no click: it pans the view
// where the view can move, else it does nothing; only a finger that came
// down on the window's title bar presses there and drags as the mouse
// does. Nothing reaches the program until one of those is known. A second
// finger makes it a gesture of the page's (zoom and pan in the phone view)
// until every finger is lifted: a drag that had begun is cancelled
// (VeskaEvents.cancelPress), and the machine lets it go where it does
// nothing. While the last input was a finger the program's pointer is not
// drawn (VeskaEvents.pointerShown); an arrow key draws it again.
"use strict";

// How far (CSS pixels) a finger may drift and still tap or long-press.
const kFingerSlop = 10;

// The ring drawn at a held finger, filling over the hold time.
class VeskaHoldRing {
  constructor() {
    const ns = "http://www.w3.org/2000/svg";
    this.element = document.createElementNS(ns, "svg");
    this.element.setAttribute("viewBox", "0 0 72 72");
    this.element.setAttribute("aria-hidden", "true");
    this.element.id = "hold";
    this.arc = document.createElementNS(ns, "circle");
    for (const [k, v] of Object.entries({cx: 36, cy: 36, r: 30, pathLength: 100})) this.arc.setAttribute(k, v);
    this.element.appendChild(this.arc);
    this.element.style.display = "none";
    document.body.appendChild(this.element);
    this.animation = null;
  }

  show(clientX, clientY, ms) {
    Object.assign(this.element.style, {display: "block", left: clientX + "px", top: clientY + "px"});
    if (this.animation) this.animation.cancel();
    this.animation = this.arc.animate ?
      this.arc.animate([{strokeDashoffset: 100}, {strokeDashoffset: 0}], {duration: ms, fill: "forwards"}) : null;
  }

  hide() {
    this.element.style.display = "none";
    if (this.animation) this.animation.cancel();
    this.animation = null;
  }
}

class VeskaFingers {
  // mouse: move(x, y), press(button, x, y), letGo(button, x, y), cancel();
  // view: the picture's place (pinches and pans); page: moved() after the
  // view moved, holdMs() (the setting), flagMode(x, y): whether a finger at
  // screen point (x, y) flags with a tap, onGrab(x, y): whether it drags the
  // window.
  constructor(mouse, view, page) {
    this.mouse = mouse;
    this.view = view;
    this.page = page;
    this.ring = new VeskaHoldRing();
    this.touches = new Map();
    // The one finger: {id, x, y, client, state: "waiting", "dragging",
    // "panning" or "moved", timer, grab: whether it came down on the title bar}
    this.gesture = null;
    this.pinching = false;
  }

  twoFingers() { return [...this.touches.values()].slice(0, 2); }

  click(button, x, y) {
    this.mouse.move(x, y);
    this.mouse.press(button, x, y);
    this.mouse.letGo(button, x, y);
  }

  dropGesture() {
    if (!this.gesture) return;
    clearTimeout(this.gesture.timer);
    this.ring.hide();
    if (this.gesture.state === "dragging") this.mouse.cancel();
    this.gesture = null;
  }

  down(e, x, y) {
    this.touches.set(e.pointerId, [e.clientX, e.clientY]);
    if (this.touches.size >= 2 || this.pinching) {
      this.dropGesture();
      if (!this.pinching && this.touches.size >= 2) this.view.pinchStart(...this.twoFingers());
      this.pinching = true;
      return;
    }
    const g = {id: e.pointerId, x, y, client: [e.clientX, e.clientY], state: "waiting", timer: 0,
               grab: this.page.onGrab(x, y)};
    const hold = this.page.holdMs();
    g.timer = setTimeout(() => {
      if (this.gesture !== g || g.state !== "waiting") return;
      this.ring.hide();
      this.gesture = null;
      const flags = !this.page.flagMode(g.x, g.y);
      this.click(flags ? 1 : 0, g.x, g.y);
      if (flags && navigator.vibrate) navigator.vibrate(30);
    }, hold);
    this.ring.show(e.clientX, e.clientY, hold);
    this.gesture = g;
  }

  moved(e, x, y) {
    if (!this.touches.has(e.pointerId)) return;
    const last = this.touches.get(e.pointerId);
    this.touches.set(e.pointerId, [e.clientX, e.clientY]);
    if (this.pinching) {
      if (this.touches.size >= 2) this.view.pinchMove(...this.twoFingers());
      this.page.moved();
      return;
    }
    const g = this.gesture;
    if (!g || g.id !== e.pointerId) return;
    if (g.state === "waiting" && Math.hypot(e.clientX - g.client[0], e.clientY - g.client[1]) > kFingerSlop) {
      clearTimeout(g.timer);
      this.ring.hide();
      if (g.grab) {
        g.state = "dragging";
        this.mouse.move(g.x, g.y);
        this.mouse.press(0, g.x, g.y);
      } else {
        g.state = this.view.canPan() ? "panning" : "moved";
        if (g.state === "panning") this.view.panBy(e.clientX - g.client[0], e.clientY - g.client[1]);
        this.page.moved();
        return;
      }
    }
    if (g.state === "dragging") this.mouse.move(x, y);
    if (g.state === "panning") {
      this.view.panBy(e.clientX - last[0], e.clientY - last[1]);
      this.page.moved();
    }
  }

  up(e, x, y) {
    if (!this.touches.delete(e.pointerId)) return;
    if (this.pinching) {
      if (this.touches.size === 0) {
        this.pinching = false;
        this.view.pinchEnd();
      } else if (this.touches.size >= 2) {
        this.view.pinchStart(...this.twoFingers());
      }
      return;
    }
    const g = this.gesture;
    if (!g || g.id !== e.pointerId) return;
    if (e.type === "pointercancel") {
      this.dropGesture();
      return;
    }
    clearTimeout(g.timer);
    this.ring.hide();
    this.gesture = null;
    if (g.state === "waiting") this.click(this.page.flagMode(g.x, g.y) ? 1 : 0, g.x, g.y);
    else if (g.state === "dragging") this.mouse.letGo(0, x, y);
  }
}

window.VeskaPointer = {
  // push(event): to the program; view: the picture's place; page.down(e):
  // what every press does first; page.moved(): after a pinch or a pan moved
  // the view; page.holdMs(), page.flagMode(x, y), page.onGrab(x, y): see
  // VeskaFingers.
  attach(canvas, push, view, page) {
    const where = e => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
              Math.floor((e.clientY - r.top) * canvas.height / r.height)];
    };
    const buttonOf = e => (e.button === 2 ? 1 : e.button === 1 ? 2 : 0);
    const mouse = {
      move: (x, y) => push({type: VeskaEvents.move, a: x, b: y}),
      press: (button, x, y) => push({type: VeskaEvents.press, a: button, b: x, c: y}),
      letGo: (button, x, y) => push({type: VeskaEvents.release, a: button, b: x, c: y}),
      cancel: () => push({type: VeskaEvents.cancelPress}),
    };
    const fingers = new VeskaFingers(mouse, view, page);
    const touch = e => e.pointerType === "touch";
    // The pointer is drawn after a mouse, a pen or an arrow key (which
    // moves it), not after a finger.
    let drawn = true;
    const showPointer = shown => {
      if (drawn === shown) return;
      drawn = shown;
      push({type: VeskaEvents.pointerShown, a: drawn ? 1 : 0});
    };
    const drawPointer = e => showPointer(!touch(e));
    window.addEventListener("keydown", e => {
      if (e.key.startsWith("Arrow")) showPointer(true);
    });
    canvas.addEventListener("pointerdown", e => {
      drawPointer(e);
      page.down(e);
      try {
        canvas.setPointerCapture(e.pointerId);  // a drag let go outside the canvas still ends
      } catch (error) {
        // not a pointer the browser knows (a synthetic one): nothing to capture
      }
      const [x, y] = where(e);
      if (touch(e)) {
        fingers.down(e, x, y);
      } else {
        mouse.move(x, y);
        mouse.press(buttonOf(e), x, y);
      }
    });
    canvas.addEventListener("pointermove", e => {
      drawPointer(e);
      const [x, y] = where(e);
      if (touch(e)) fingers.moved(e, x, y);
      else mouse.move(x, y);
    });
    const release = e => {
      const [x, y] = where(e);
      if (touch(e)) fingers.up(e, x, y);
      else mouse.letGo(buttonOf(e), x, y);
    };
    canvas.addEventListener("pointerup", release);
    canvas.addEventListener("pointercancel", release);
  },
};
