#pragma once
// The dialogs' texts, in code page 437.
#include <array>

namespace veska {

struct LevelLabel {
  const char* name;
  int colour;
};

// "Fácil", "Médio", "Difícil", "Usuário" with their colours.
inline constexpr std::array<LevelLabel, 4> kLevelLabels = {{
    {"F\xA0" "cil", 2},
    {"M\x82" "dio", 14},
    {"Dif\xA1" "cil", 5},
    {"Usu\xA0" "rio", 4},
}};

inline constexpr const char* kSettingsTitle = "Configura\x87\x94" "es";
inline constexpr const char* kLevelWord = "N\xA1" "vel";
inline constexpr const char* kCongratulations = "Parab\x82" "ns,novo RECORDE";

}  // namespace veska
