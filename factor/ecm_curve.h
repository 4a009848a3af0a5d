// One curve of the elliptic-curve method (stage 1 to B1, stage 2 to 100 B1).
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"
#include "factor/ecm_schedule.h"

// 1 and a proper factor of the odd n in out, or 0 (no factor on this curve,
// stopped, or no memory for the prime table or the stage-2 buffer).
// b1 at most ECM_B1_MAX (its second bound must stay inside the prime table);
// cancel may be null.
int ecm_curve(const BigNum& n, u32 b1, u64 sigma, const CancelFlag* cancel, BigNum& out);

// The calling thread's stage-2 buffer is kept between curves; a thread
// that ran curves releases it with this before it ends.
void ecm_release_thread_buffer();
// Stage-2 buffers currently allocated, over all threads.
int ecm_stage2_buffers_live();
