// Operations on a scroll box that hosts server list frames.
#pragma once

class TScrollBox;
class TViewFrameServidores;

class TFrameServidores {
public:
  TFrameServidores() = delete;

  // The scroll box becomes the frame's parent and the frame fills it.
  static void AddFrame(TScrollBox &Scroll, TViewFrameServidores *AFrame);
  // Focuses the list of the first server list frame in the scroll box.
  static void FocusServidorControl(TScrollBox &Scroll);
  // Removes and frees every control of the scroll box, last first.
  static void RemoveAllControls(TScrollBox &Scroll);
};
