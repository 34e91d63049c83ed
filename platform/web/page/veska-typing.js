// Typing on a touch screen: while the program edits a text field (a name, a
// board size) an editable element, kept in step with the field and laid
// over it, has the focus, so that the on-screen keyboard comes up. What is
// typed into it, by keys, an input method, insertText or a keyboard that
// only says 229, reaches the program as the element's whole text (fieldEdited);
// the machine types the difference, folded to code page 437 as keys are.
// The element has no length limit of its own: the program decides, and
// sounds its refusal, for a letter too many as for any key it refuses.
// The program's text is put back into the element when they differ (a key
// refused), but never while a word is being composed.
"use strict";

window.VeskaTyping = {
  // input: the element; push(event): to the program; toPage(x, y): where a
  // screen pixel is on the page.
  create(input, push, toPage) {
    let field = 0, sync = -1, rect = null, composing = false;
    const send = () => push({type: VeskaEvents.fieldEdited, text: input.value});
    input.addEventListener("compositionstart", () => { composing = true; });
    input.addEventListener("compositionend", () => {
      composing = false;
      send();
    });
    // Letters being composed (a phone keyboard's word, an input method)
    // reach the program as they change, so the name grows as it is typed.
    input.addEventListener("input", send);
    const place = () => {
      if (!field) return;
      const a = toPage(rect[0], rect[1]), b = toPage(rect[2], rect[3]);
      Object.assign(input.style, {left: a.x + "px", top: a.y + "px", width: Math.max(1, b.x - a.x) + "px",
                                  height: Math.max(1, b.y - a.y) + "px"});
    };
    const focus = () => {
      if (field && document.activeElement !== input) input.focus({preventScroll: true});
    };
    return {
      place,
      focus,
      active: () => field !== 0,
      isEmpty: () => input.value === "",
      // The program's field now: kind 0 none, 1 any text, 2 digits; the text
      // the element should hold when `id` is new.
      update(kind, fieldRect, text, id) {
        if (kind === 0) {
          if (field) {
            field = 0;
            input.value = "";
            input.blur();
            input.hidden = true;
          }
          return;
        }
        field = kind;
        rect = fieldRect;
        input.hidden = false;
        input.inputMode = kind === 2 ? "numeric" : "text";
        if (id !== sync && !composing) {
          sync = id;
          input.value = text;
        }
        place();
        focus();
      },
    };
  },
};
