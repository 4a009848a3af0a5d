// The speed test's rounds lane by lane: every kernel (the plain references
// and the AVX2, AVX-512 and FMA ones this processor can run) against the
// one-number round on hard values and random groups, and every method's
// path through survivor lists of every length from 1 to 130.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "core/splitmix64.h"
#include "core/spsp2_table.h"
#include "platform/cpu_features.h"
#include "speed_test_support.h"
#include "speedtest/basic_test.h"
#include "speedtest/method_kernels.h"
#include "speedtest/presieve.h"
#include "speedtest/round32.h"
#include "speedtest/round64.h"
#include "speedtest/small_prime_tables.h"
#include "speedtest/spsp2_table38.h"

namespace {

// Hard values: the smallest odd numbers, pseudoprimes that pass the round,
// numbers with long runs of 0 and 1 bits and large s, and the tops of the
// ranges.
std::vector<u32> hard_values32() {
    std::vector<u32> v = {
        3,          5,          7,          9,          15,         17,         2047,
        3277,       4033,       65537,      65535,      1194649,    12327121,   (1u << 30) + 1,
        1610612737, 2147483647, 2147483645, 2147483629, 2147450881, 1073741823, 1431655765};
    for (int i = 0; i < 40; ++i) v.push_back(SPSP2_TABLE[i * 57 % SPSP2_COUNT]);
    v.erase(std::remove_if(v.begin(), v.end(), [](u32 n) { return n >= ROUND32_LIMIT; }), v.end());
    return v;
}

std::vector<u64> hard_values64() {
    std::vector<u64> v = {3,
                          5,
                          2047,
                          4294901761ull,
                          4294967297ull,
                          4294967291ull,
                          274823192701ull,
                          (u64{1} << 37) + 1,
                          (u64{1} << 38) - 1,
                          (u64{1} << 38) - 5,
                          274877906899ull,
                          (u64{3} << 36) + 1,
                          0x2AAAAAAAAAull | 1,
                          (u64{1} << 31) + 11};
    for (int i = 0; i < 40; ++i) v.push_back(SPSP2_38_TABLE[i * 263 % SPSP2_38_COUNT]);
    return v;
}

// Random odd numbers of random bit lengths from 2 up to `bits`.
template <typename Value>
std::vector<Value> random_odd(u64& state, int count, int bits) {
    std::vector<Value> v;
    for (int i = 0; i < count; ++i) {
        const int length = 2 + static_cast<int>(splitmix64_next(state) % static_cast<u64>(bits - 1));
        const u64 mask = length >= 64 ? ~u64{0} : (u64{1} << length) - 1;
        Value n = static_cast<Value>(splitmix64_next(state) & mask) | 1;
        if (n < 3) n = 3;
        v.push_back(n);
    }
    return v;
}

template <typename Value, typename Kernel, typename One>
void expect_groups_agree(const std::vector<Value>& values, int width, Kernel kernel, One one,
                         const char* name) {
    std::vector<Value> group(static_cast<std::size_t>(width));
    for (std::size_t start = 0; start < values.size(); start += static_cast<std::size_t>(width) / 2) {
        for (int i = 0; i < width; ++i)
            group[static_cast<std::size_t>(i)] = values[(start + i) % values.size()];
        const u64 bits = kernel(group.data());
        for (int i = 0; i < width; ++i)
            ASSERT_EQ(((bits >> i) & 1) != 0, one(group[static_cast<std::size_t>(i)]))
                << name << " lane " << i << ", n = " << group[static_cast<std::size_t>(i)];
    }
}

std::vector<u32> survivor_list32(u64 lo) {
    std::vector<std::uint8_t> flags(BLOCK_FLAGS);
    std::vector<u32> list(BLOCK_FLAGS);
    presieve_block(flags.data(), lo);
    list.resize(static_cast<std::size_t>(survivors32(flags.data(), lo, list.data())));
    return list;
}

std::vector<u64> survivor_list64(u64 lo) {
    std::vector<std::uint8_t> flags(BLOCK_FLAGS);
    std::vector<u64> list(BLOCK_FLAGS);
    presieve_block(flags.data(), lo);
    list.resize(static_cast<std::size_t>(survivors64(flags.data(), lo, list.data())));
    return list;
}

}  // namespace

namespace {

// Hard values, random odd numbers and real survivors, for the lane kernels.
std::vector<u32> lane_values32() {
    u64 state = 0x1a2b3c;
    std::vector<u32> values = hard_values32();
    const std::vector<u32> random = random_odd<u32>(state, 3000, 31);
    values.insert(values.end(), random.begin(), random.end());
    const std::vector<u32> survivors = survivor_list32((u64{1} << 31) - 20 * 65536);
    values.insert(values.end(), survivors.begin(), survivors.begin() + 500);
    return values;
}

std::vector<u64> lane_values64() {
    u64 state = 0x4d5e6f;
    std::vector<u64> values = hard_values64();
    const std::vector<u64> random = random_odd<u64>(state, 3000, 38);
    values.insert(values.end(), random.begin(), random.end());
    const std::vector<u64> survivors = survivor_list64((u64{1} << 38) - 65536);
    values.insert(values.end(), survivors.begin(), survivors.begin() + 500);
    return values;
}

}  // namespace

TEST(SpeedKernels, PlainLaneKernelsAgreeWithTheOneNumberRound) {
    const std::vector<u32> v32 = lane_values32();
    const std::vector<u64> v64 = lane_values64();
    expect_groups_agree(v32, 32, round32_x32, round32_one, "round32_x32");
    expect_groups_agree(v32, 64, round32_x64, round32_one, "round32_x64");
    expect_groups_agree(v64, 16, round64_x16, round64_one, "round64_x16");
    expect_groups_agree(v64, 32, round64_x32, round64_one, "round64_x32");
}

TEST(SpeedKernels, Avx2LanesAgreeWithTheOneNumberRound) {
    if (!has_avx2()) GTEST_SKIP() << "no AVX2 on this processor: round32_x32_avx2 not run";
    expect_groups_agree(lane_values32(), 32, round32_x32_avx2, round32_one, "round32_x32_avx2");
}

TEST(SpeedKernels, FmaLanesAgreeWithTheOneNumberRound) {
    if (!has_fma()) GTEST_SKIP() << "no FMA on this processor: round64_x16_fma not run";
    expect_groups_agree(lane_values64(), 16, round64_x16_fma, round64_one, "round64_x16_fma");
}

TEST(SpeedKernels, Avx512LanesAgreeWithTheOneNumberRound) {
    if (!has_avx512f()) GTEST_SKIP() << "no AVX-512F on this processor: the AVX-512 kernels not run";
    expect_groups_agree(lane_values32(), 64, round32_x64_avx512, round32_one, "round32_x64_avx512");
    expect_groups_agree(lane_values64(), 32, round64_x32_avx512, round64_one, "round64_x32_avx512");
}

TEST(SpeedKernels, InterleavedFoursAgreeWithTheOneNumberRound) {
    u64 state = 0x777;
    std::vector<u32> v32 = hard_values32();
    const std::vector<u32> r32 = random_odd<u32>(state, 1000, 31);
    v32.insert(v32.end(), r32.begin(), r32.end());
    std::vector<u64> v64 = hard_values64();
    const std::vector<u64> r64 = random_odd<u64>(state, 1000, 64);
    v64.insert(v64.end(), r64.begin(), r64.end());
    v64.push_back(0xFFFFFFFFFFFFFFC5ull);  // 2^64 - 59, prime
    v64.push_back(0xFFFFFFFFFFFFFFFFull);
    std::uint8_t pass[4];
    for (std::size_t i = 0; i + 4 <= v32.size(); ++i) {
        round32_four(&v32[i], pass);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(pass[k] != 0, round32_one(v32[i + k])) << v32[i + k];
            ASSERT_EQ(pass[k] != 0, mr_base2_u32(v32[i + k])) << v32[i + k];
        }
    }
    for (std::size_t i = 0; i + 4 <= v64.size(); ++i) {
        round64_four(&v64[i], pass);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(pass[k] != 0, round64_one(v64[i + k])) << v64[i + k];
            ASSERT_EQ(pass[k] != 0, mr_base2_u64(v64[i + k])) << v64[i + k];
        }
    }
}

TEST(SpeedKernels, EveryPathFinishesListsOfEveryLength) {
    // Real survivors with pseudoprimes mixed in, so passes and failures
    // both occur in every group and every tail.
    std::vector<u32> list32 = survivor_list32(1000013824);
    for (int i = 0; i < 130; i += 9) list32[static_cast<std::size_t>(i)] = SPSP2_TABLE[100 + i];
    std::vector<u64> list64 = survivor_list64((u64{1} << 37) + 7 * 65536);
    for (int i = 0; i < 130; i += 7) list64[static_cast<std::size_t>(i)] = SPSP2_38_TABLE[5000 + i];
    std::vector<std::uint8_t> flags(200);
    for (const FeatureLimit& f : FEATURE_LIMITS) {
        ScopedFeatureLimit limit(f.limit);
        const SpeedKernels kernels = speed_kernels();
        for (int method = 2; method <= 5; ++method) {
            for (int length = 1; length <= 130; ++length) {
                kernel32(method, list32.data(), length, flags.data(), kernels);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(flags[i] != 0, round32_one(list32[i]))
                        << f.name << ", 32-bit method " << method << ", length " << length << ", at " << i;
                kernel64(method, list64.data(), length, flags.data(), false, kernels);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(flags[i] != 0, round64_one(list64[i]))
                        << f.name << ", 64-bit method " << method << ", length " << length << ", at " << i;
            }
        }
    }
}

TEST(SpeedKernels, ExactTestsAgreeWithTheCoreTest) {
    u64 state = 0xabcdef;
    std::vector<u64> values = {0,
                               1,
                               2,
                               4488,
                               4489,
                               4493,
                               4759123140,
                               4759123141,
                               4759123139,
                               1122004669632,
                               1122004669633,
                               25326001,
                               3215031751,
                               2152302898747ull,
                               3474749660383ull,
                               341550071728321ull};
    const std::vector<u64> random = random_odd<u64>(state, 20000, 64);
    values.insert(values.end(), random.begin(), random.end());
    for (u64 n : values) ASSERT_EQ(basic_is_prime(n), prime_test_u64(n)) << n;
    // Three bases 2, 7, 61 are exact below 4,759,123,141, so on every odd n below 2^31.
    for (u64 n : values)
        if (n < ROUND32_LIMIT) {
            ASSERT_EQ(three_bases32(static_cast<u32>(n)), prime_test_u64(n)) << n;
        }
    for (int i = 0; i < SPSP2_COUNT; ++i)
        if (SPSP2_TABLE[i] < ROUND32_LIMIT) {
            ASSERT_FALSE(three_bases32(SPSP2_TABLE[i])) << SPSP2_TABLE[i];
        }
}
