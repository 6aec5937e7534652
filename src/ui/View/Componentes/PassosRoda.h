// Turns wheel movement into whole wheel steps (120 eighths of a degree each). A
// touchpad or a high-resolution wheel sends much smaller deltas: what is left over
// is kept for the next event, so that many small movements add up to steps.
#pragma once

class QWheelEvent;

class TPassosRoda {
public:
  // Whole steps of this event and the movement kept from earlier ones; positive
  // when the wheel turns away from the user (the content moves up).
  int Passos(const QWheelEvent &Event);
  int Passos(int AnguloY);

private:
  int FResto = 0;
};
