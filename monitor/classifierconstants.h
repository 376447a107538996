#pragma once

namespace zelto {

// The classifier's constants, named once; the simulator, the tests and the
// benchmarks use these.
// Readings per window: the window's mean is classified at its last reading.
inline constexpr int WindowReadings = 88;
// Standing windows in a row past which the participant is on a break: the
// 121st standing window in a row is labelled "break".
inline constexpr int StandingWindowsForBreak = 120;
// How far inside the extremes the standing and sitting bands begin; the
// extremes must lie more than twice this far apart before any window is
// labelled.
inline constexpr double BandMargin = 200000;
// The extremes before the first window-closing reading replaces them.
inline constexpr double FirstHighest = -200000;
inline constexpr double FirstLowest = 1000000;

} // namespace zelto
