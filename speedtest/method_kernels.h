// Each speed-test method's test of a block's survivor list, before the
// pseudoprime tables: the 32-bit kernel below 2^31 and the 64-bit kernel
// from 2^31 up. flags[i] becomes 1 when n[i] passes.
#pragma once
#include <cstdint>

#include "core/u128.h"
#include "speedtest/speed_kernels.h"

// Methods 1 to 5 on odd n, 3 <= n < 2^31 (method 1 also takes n below 64).
void kernel32(int method, const u32* n, int count, std::uint8_t* flags, const SpeedKernels& kernels);

// Methods 1 to 5 on odd n >= 2^31. With exact (method 1, or a range that
// ends above 2^38) every number gets the exact 64-bit test and the flags
// are final; otherwise the base-2 round, and every n must be below 2^38.
void kernel64(int method, const u64* n, int count, std::uint8_t* flags, bool exact,
              const SpeedKernels& kernels);
