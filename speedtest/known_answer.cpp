// The rows were taken from independent prime tables and are checked against
// a sieve of our own (sizes 0 and 1) in the tests.
#include "speedtest/known_answer.h"

namespace {

constexpr KnownAnswer KNOWN_ANSWERS[SPEED_SIZE_COUNT] = {
    {10'000'000ull, 179'424'673ull, 870'530'414'842'019ull},
    {100'000'000ull, 2'038'074'743ull, 99'262'851'056'183'695ull},
    // 11,138,479,445,180,240,497 and 1,234,379,338,586,942,892,505 exceed 2^64.
    {1'000'000'000ull, 22'801'763'489ull,
     static_cast<u128>(11'138'479'445ull) * 1'000'000'000ull + 180'240'497ull},
    {10'000'000'000ull, 252'097'800'623ull,
     static_cast<u128>(1'234'379'338'586ull) * 1'000'000'000ull + 942'892'505ull},
};

}  // namespace

const KnownAnswer& known_answer(int size) {
    if (size < 0 || size >= SPEED_SIZE_COUNT) size = 1;
    return KNOWN_ANSWERS[size];
}
