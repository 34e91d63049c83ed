// The browser's local storage for the program's file, never in its way:
// when the storage is blocked (site data refused, private modes) or a write
// is refused (quota), the program goes on with what it has and the page
// says so once, in its notice line.
"use strict";

window.VeskaStorage = {
  // tell(text): shows a line to the player.
  create(tell) {
    let store = null;
    try {
      store = window.localStorage || null;
      if (store) store.getItem("veska:probe");
    } catch (error) {
      store = null;
    }
    const told = new Set();
    const once = (kind, text) => {
      if (told.has(kind)) return;
      told.add(kind);
      tell(text);
    };
    const blocked = () => once("blocked", "Este navegador não deixa a página guardar dados: os ajustes e os melhores " +
                                          "tempos não serão guardados.");
    if (!store) blocked();
    return {
      // The text stored under `key`, or null.
      read(key) {
        if (!store) return null;
        try {
          return store.getItem(key);
        } catch (error) {
          blocked();
          return null;
        }
      },
      // Whether the browser kept `value` under `key`.
      write(key, value) {
        if (!store) return false;
        try {
          store.setItem(key, value);
          return true;
        } catch (error) {
          once("write", "Não foi possível guardar os ajustes e os melhores tempos neste navegador (sem espaço?).");
          return false;
        }
      },
    };
  },
};
