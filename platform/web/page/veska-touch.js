// How the pointer and the fingers become the program's mouse. A mouse or a
// pen goes through as it is. Touch, one finger: a tap is a left click; a
// long press (400 ms) a right click; a finger that moves first presses
// where it came down and drags as the mouse does. Nothing reaches the
// program until one of those is known. A second finger makes it a gesture
// of the page's (zoom and pan in the phone view) until every finger is
// lifted: a drag that had begun is cancelled (VeskaEvents.cancelPress), and
// the machine lets it go where it does nothing.
"use strict";

class VeskaFingers {
  // mouse: move(x, y), press(button, x, y), letGo(button, x, y), cancel();
  // view: the picture's place (pinches); pinched(): after a pinch moved it.
  constructor(mouse, view, pinched) {
    this.mouse = mouse;
    this.view = view;
    this.pinched = pinched;
    this.touches = new Map();
    this.gesture = null;  // the one finger: {id, x, y, client, state: "waiting" or "dragging", timer}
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
    const g = {id: e.pointerId, x, y, client: [e.clientX, e.clientY], state: "waiting", timer: 0};
    g.timer = setTimeout(() => {
      if (this.gesture !== g || g.state !== "waiting") return;
      this.click(1, g.x, g.y);
      this.gesture = null;
    }, 400);
    this.gesture = g;
  }

  moved(e, x, y) {
    if (!this.touches.has(e.pointerId)) return;
    this.touches.set(e.pointerId, [e.clientX, e.clientY]);
    if (this.pinching) {
      if (this.touches.size >= 2) this.view.pinchMove(...this.twoFingers());
      this.pinched();
      return;
    }
    const g = this.gesture;
    if (!g || g.id !== e.pointerId) return;
    if (g.state === "waiting" && Math.hypot(e.clientX - g.client[0], e.clientY - g.client[1]) > 8) {
      clearTimeout(g.timer);
      g.state = "dragging";
      this.mouse.move(g.x, g.y);
      this.mouse.press(0, g.x, g.y);
    }
    if (g.state === "dragging") this.mouse.move(x, y);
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
    this.gesture = null;
    if (g.state === "waiting") this.click(0, g.x, g.y);
    else this.mouse.letGo(0, x, y);
  }
}

window.VeskaPointer = {
  // push(event): to the program; view: the picture's place; page.down(e):
  // what every press does first; page.pinched(): after a pinch moved the view.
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
    const fingers = new VeskaFingers(mouse, view, page.pinched);
    const touch = e => e.pointerType === "touch";
    canvas.addEventListener("pointerdown", e => {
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
