#pragma once
// The dialogs' texts, in code page 437.
#include <array>

#include "game/display/colours.h"

namespace veska {

struct LevelLabel {
  const char* name;
  int colour;
};

// "Fácil", "Médio", "Difícil", "Usuário" with their colours.
inline constexpr std::array<LevelLabel, 4> kLevelLabels = {{
    {"F\xA0" "cil", kDesktop},
    {"M\x82" "dio", kBrown},
    {"Dif\xA1" "cil", kDarkRed},
    {"Usu\xA0" "rio", kDarkBlue},
}};

inline constexpr const char* kSettingsTitle = "Configura\x87\x94" "es";
inline constexpr const char* kLevelWord = "N\xA1" "vel";
inline constexpr const char* kCongratulations = "Parab\x82" "ns,novo RECORDE";

}  // namespace veska
