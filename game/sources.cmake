# The game's sources, for the native and the browser builds.
set(VESKA_GAME_SOURCES
  game/display/data_list.cpp
  game/display/font.cpp
  game/display/icon.cpp
  game/display/pictures.cpp
  game/display/screen.cpp
  game/input/input.cpp
  game/play/cell_actions.cpp
  game/play/main_loop.cpp
  game/play/new_game.cpp
  game/play/startup.cpp
  game/play/timer.cpp
  game/dialogs/best_times_dialog.cpp
  game/dialogs/dialog_frame.cpp
  game/dialogs/new_record_dialog.cpp
  game/dialogs/settings_dialog.cpp
  game/storage/settings.cpp)
