// Crossing out on the modulo-30 wheel.
//
// For p = 30a + r the multiples p*q with q prime to 30 fall, as q runs
// through one turn of the wheel (q = 30b + 1, 7, ..., 29), on bytes at fixed
// distances a*dW + c(r, step) with fixed bits m(r, step); one turn spans
// exactly p bytes. A prime with many multiples in the segment takes whole
// turns at once (eight independent stores per turn); the rest of the
// segment is walked step by step. This is the classic wheel sieve as
// described by Pritchard and used by primesieve (Kim Walisch).
#include "ranges/wheel_cross.h"

namespace {

constexpr int W[9] = {1, 7, 11, 13, 17, 19, 23, 29, 31};

struct StepTable {
    u32 add[8][8];   // byte distance beyond a * (W[j+1] - W[j]) from step j to j + 1
    u8 keep[8][8];   // mask that clears the multiple's bit at step j
    u32 turn[8][8];  // byte distance beyond a * (W[j] - 1) of step j from step 0
};

constexpr StepTable make_steps() {
    StepTable t{};
    for (int ri = 0; ri < 8; ++ri) {
        const int r = W[ri];
        for (int j = 0; j < 8; ++j) {
            t.add[ri][j] = static_cast<u32>(r * W[j + 1] / 30 - r * W[j] / 30);
            t.keep[ri][j] = static_cast<u8>(~(1u << wheel_bit(r * W[j] % 30)));
            t.turn[ri][j] = static_cast<u32>(r * W[j] / 30);
        }
    }
    return t;
}
constexpr StepTable STEPS = make_steps();

template <int RI>
WheelCursor cross(u8* s, std::size_t end, std::size_t a, WheelCursor cursor) {
    constexpr const u32* add = STEPS.add[RI];
    constexpr const u8* keep = STEPS.keep[RI];
    constexpr const u32* turn = STEPS.turn[RI];
    const std::size_t p = 30 * a + static_cast<std::size_t>(W[RI]);
    const std::size_t d0 = 6 * a + add[0], d1 = 4 * a + add[1], d2 = 2 * a + add[2], d3 = 4 * a + add[3],
                      d4 = 2 * a + add[4], d5 = 4 * a + add[5], d6 = 6 * a + add[6], d7 = 2 * a + add[7];
    const std::size_t o1 = 6 * a + turn[1], o2 = 10 * a + turn[2], o3 = 12 * a + turn[3],
                      o4 = 16 * a + turn[4], o5 = 18 * a + turn[5], o6 = 22 * a + turn[6],
                      o7 = 28 * a + turn[7];
    std::size_t i = cursor >> 3;
    switch (cursor & 7) {
        case 0:
            for (;;) {
                for (; i + o7 < end; i += p) {
                    s[i] &= keep[0];
                    s[i + o1] &= keep[1];
                    s[i + o2] &= keep[2];
                    s[i + o3] &= keep[3];
                    s[i + o4] &= keep[4];
                    s[i + o5] &= keep[5];
                    s[i + o6] &= keep[6];
                    s[i + o7] &= keep[7];
                }
                if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 0);
                s[i] &= keep[0];
                i += d0;
                [[fallthrough]];
                case 1:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 1);
                    s[i] &= keep[1];
                    i += d1;
                    [[fallthrough]];
                case 2:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 2);
                    s[i] &= keep[2];
                    i += d2;
                    [[fallthrough]];
                case 3:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 3);
                    s[i] &= keep[3];
                    i += d3;
                    [[fallthrough]];
                case 4:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 4);
                    s[i] &= keep[4];
                    i += d4;
                    [[fallthrough]];
                case 5:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 5);
                    s[i] &= keep[5];
                    i += d5;
                    [[fallthrough]];
                case 6:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 6);
                    s[i] &= keep[6];
                    i += d6;
                    [[fallthrough]];
                case 7:
                    if (i >= end) return static_cast<WheelCursor>((i - end) << 3 | 7);
                    s[i] &= keep[7];
                    i += d7;
            }
    }
    return cursor;  // not reached: the step is 0..7
}

}  // namespace

WheelCursor wheel_cursor_at(u32 packed_prime, u64 first_byte, u64 start) {
    const u64 a = packed_prime >> 3;
    const int r = W[packed_prime & 7];
    const u64 p = 30 * a + static_cast<u64>(r);
    const u64 from = start > p * p ? start : p * p;
    const u64 q = from / p + (from % p != 0 ? 1 : 0);
    u64 turn = q / 30;
    int step = first_bit_at_least(static_cast<int>(q % 30));
    if (step == 8) {
        ++turn;
        step = 0;
    }
    // The byte of p * (30 * turn + W[step]), without a 128-bit product.
    const u64 byte = p * turn + a * static_cast<u64>(W[step]) + static_cast<u64>(r * W[step] / 30);
    return static_cast<WheelCursor>((byte - first_byte) << 3) | static_cast<WheelCursor>(step);
}

WheelCursor wheel_cross(u8* seg, std::size_t bytes, u32 packed_prime, WheelCursor cursor) {
    const std::size_t a = packed_prime >> 3;
    switch (packed_prime & 7) {
        case 0:
            return cross<0>(seg, bytes, a, cursor);
        case 1:
            return cross<1>(seg, bytes, a, cursor);
        case 2:
            return cross<2>(seg, bytes, a, cursor);
        case 3:
            return cross<3>(seg, bytes, a, cursor);
        case 4:
            return cross<4>(seg, bytes, a, cursor);
        case 5:
            return cross<5>(seg, bytes, a, cursor);
        case 6:
            return cross<6>(seg, bytes, a, cursor);
        default:
            return cross<7>(seg, bytes, a, cursor);
    }
}

WheelCursor wheel_cross_sparse(u8* seg, std::size_t bytes, u32 packed_prime, WheelCursor cursor) {
    constexpr std::size_t DW[8] = {6, 4, 2, 4, 2, 4, 6, 2};  // W[j + 1] - W[j]
    const std::size_t a = packed_prime >> 3;
    const u32* add = STEPS.add[packed_prime & 7];
    const u8* keep = STEPS.keep[packed_prime & 7];
    std::size_t i = cursor >> 3;
    u32 j = cursor & 7;
    while (i < bytes) {
        seg[i] &= keep[j];
        i += DW[j] * a + add[j];
        j = (j + 1) & 7;
    }
    return static_cast<WheelCursor>((i - bytes) << 3 | j);
}
