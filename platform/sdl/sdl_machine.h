#pragma once
// The real machine: one SDL2 window, the mouse, the keyboard, the wall
// clock and the speaker through SDL audio.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/replay_script.h"

union SDL_Event;
struct SDL_Keysym;
struct SDL_WindowEvent;

namespace platform {

// How the window shows the program, chosen on the command line.
struct WindowOptions {
  // The picture scaled by whole numbers only, with borders around it,
  // instead of filling the window (Ctrl+Alt+P switches at any time).
  bool wholePixels = false;
  // Started from the desktop menu, where nobody reads standard error: the
  // messages for the user are also shown in a message box.
  bool messageBoxes = false;
};

class SdlMachine : public Machine {
 public:
  // Opens the window titled `title` for the program `name` (its messages
  // start with it). Returns nothing and sets `error` (one line for the
  // user) when no display can be opened.
  static std::unique_ptr<SdlMachine> Create(const std::string& name, const std::string& title,
                                            const WindowOptions& options, std::string& error);
  ~SdlMachine() override;

  void SetIcon(int width, int height, const std::vector<uint32_t>& argb) override;
  void Report(const std::string& line) override;
  void ReportToPlayer(const std::string& line, const std::string& shown) override;
  std::string FilePath(const std::string& name) const override;

  // The recording's side: every input event as it comes.
  using Machine::ObserveInput;
  // Plays `replay` as the input from now on, at its own speed: the clock
  // starts at the replay's time of day when the program first reads it,
  // the user's input is ignored but for closing the window and Escape,
  // which end the program as closing does, and so does the replay's end
  // (two seconds after its last line). The program's files are in
  // `folder`.
  void PlayReplay(const Replay& replay, const std::string& folder);

 protected:
  void Pump() override;
  void PlayTone(int frequencyHz, double ticks) override;
  void ModeChanged() override;
  void KeyPolled() override;
  void PointerMovedByProgram() override;
  void IdleWait(bool inputWaiting) override;

 private:
  // Shows `text` in a message box over the window until the player answers
  // it or the program is asked to end.
  void ShowMessageBox(const std::string& text);
  // While a box waits: a signal that ends the program came, or the window
  // was closed.
  bool EndAskedDuringBox();
  struct Impl;
  struct ExitGuard;
  explicit SdlMachine(int64_t startMicros);
  static void AtProcessExit(int status, void* guard);
  bool Replaying() const;
  void PlacePicture();
  void PollEvents();
  void MouseEvent(const SDL_Event& event);
  void KeyEvent(const SDL_Event& event);
  // A point of the window given to the mouse driver as the screen's point.
  void PointTo(int windowX, int windowY);
  void PointerFromSystem();
  bool WindowKey(const SDL_Keysym& key);
  void WindowEvent(const SDL_WindowEvent& event);
  void ToggleFullScreen();
  void PresentIfDue(std::chrono::steady_clock::time_point at, bool atOnce);
  void EndOfStartUp();
  void AfterFirstPicture();
  void PresentWithRenderer(bool wide, uint32_t border);
  struct SurfacePresent;
  struct Presenter;
  void PresentToSurface(const SurfacePresent& present);
  bool PresenterBusy();
  void WaitForPresenter();
  void HandOver(const SurfacePresent& job);
  void PresenterLoop();
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
