#pragma once
// What a message box tells the player when the settings file or a best
// game's replay fails, in
// the game's language (UTF-8, for the desktop's box; standard error has
// the line with the system's reason).
#include <string>

namespace veska {

inline std::string CannotReadSettingsText(const std::string& path) {
  return "O VESKA2 n\u00e3o p\u00f4de abrir o arquivo das configura\u00e7\u00f5es e dos recordes, " + path +
         ": o jogo come\u00e7a com as configura\u00e7\u00f5es iniciais.";
}

inline std::string CannotSaveSettingsText(const std::string& path) {
  return "O VESKA2 n\u00e3o p\u00f4de gravar o arquivo das configura\u00e7\u00f5es e dos recordes, " + path +
         ": as configura\u00e7\u00f5es e os recordes n\u00e3o foram guardados.";
}

inline std::string ReplayTooLongText(const std::string& path) {
  return "O VESKA2 n\u00e3o guardou a reprodu\u00e7\u00e3o desta partida em " + path + ": a partida foi longa demais.";
}

inline std::string ReplayBeatenText(int seconds) {
  return "O recorde de " + std::to_string(seconds) +
         " s foi batido enquanto isso por outra c\u00f3pia do jogo: a reprodu\u00e7\u00e3o desta partida "
         "n\u00e3o foi guardada.";
}

inline std::string CannotSaveReplayText(const std::string& path) {
  return "O VESKA2 n\u00e3o p\u00f4de gravar a reprodu\u00e7\u00e3o do recorde, " + path +
         ": a reprodu\u00e7\u00e3o anterior ficou como estava.";
}

}  // namespace veska
