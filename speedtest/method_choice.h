// Which speed-test methods can run on this computer, and which one
// "Fastest available" means, found by timing the candidates once.
#pragma once

#include "speedtest/speed_methods.h"

// 0-3 and 7 always; 4 with AVX2; 5 with AVX-512F (within the kernel
// features in use, speed_kernels.h); 6 only while a graphics card is
// prepared (card_timing.h).
bool method_available(int method);

// The method "Fastest available" stands for at the speed-test size 0..3:
// the graphics card when one is prepared and wins the size's range class,
// else the fastest 32-bit method for sizes 0 and 1 and the fastest 64-bit
// method for sizes 2 and 3, each timed on first use and kept for the process.
int fastest_method(int size);

// The timings behind it, run now: the fastest of the available methods
// 3, 4 and 5 (3 when the others are missing or never strictly faster).
int time_fastest_32bit();
int time_fastest_64bit();
// The rule they apply to the best seconds per method (0: not timed): the
// strictly smallest of 3, 4, 5 wins, a tie keeps the lower method, 3 when
// none was timed.
int fastest_of_timed(const double (&best_seconds)[SPEED_METHOD_COUNT]);

// The best seconds each candidate took in the last timing of each kind
// (0: not timed), kept for diagnostics.
struct MethodTimings {
    double seconds_32bit[SPEED_METHOD_COUNT] = {};
    double seconds_64bit[SPEED_METHOD_COUNT] = {};
};
MethodTimings method_timings();
