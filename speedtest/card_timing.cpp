// The graphics card against the processor, per range class.
//   The card: 64 blocks from block 15,259 (class 0, the 32-bit kernel) or
//     from block 524,288 = 2^35 / 65,536 (class 1, the 64-bit kernel), after
//     a warm-up run of the same blocks.
//   The processor: the class's fastest CPU method over six blocks from
//     1,000,013,824 or from 2^35, one block at a time, on one thread.
// The card wins when its time is below the CPU time scaled to 64 blocks and
// divided over min(active logical processors, 256) threads. A card that
// cannot be prepared loses. The answer is kept per card and class; choosing
// or switching off a card forgets both classes. Main thread only, apart from
// the run thread's reads of answers already kept (atomics).
#include "speedtest/card_timing.h"

#include <atomic>

#include "platform/platform.h"
#include "speedtest/core_table.h"
#include "speedtest/presieve.h"
#include "speedtest/scan_range.h"

namespace {

constexpr u64 CARD_FIRST_BLOCK[RANGE_CLASSES] = {15259, u64{1} << 19};
constexpr u64 CPU_LO[RANGE_CLASSES] = {1000013824, u64{1} << 35};
constexpr int CPU_BLOCKS = 6;
constexpr int CARD_BLOCKS = 64;

GraphicsCardTimer g_card;
std::atomic<int> g_timed_card[RANGE_CLASSES] = {NO_CARD, NO_CARD};
std::atomic<bool> g_card_won[RANGE_CLASSES] = {false, false};

double cpu_six_blocks(int range_class, int method) {
    const double start = clock_seconds();
    for (int b = 0; b < CPU_BLOCKS; ++b) {
        const u64 lo = CPU_LO[range_class] + static_cast<u64>(b) * SPEED_BLOCK;
        scan_range(lo, lo + SPEED_BLOCK, 0, method);
    }
    return clock_seconds() - start;
}

}  // namespace

void set_graphics_card(const GraphicsCardTimer& card) {
    g_card = card;
    if (g_card.card == NO_CARD) g_card.prepared = false;
    for (int c = 0; c < RANGE_CLASSES; ++c) {
        g_timed_card[c].store(NO_CARD);
        g_card_won[c].store(false);
    }
}

bool graphics_card_prepared() {
    return g_card.prepared;
}

bool card_beats_cpu(double card_seconds, double cpu_seconds_6_blocks, int threads) {
    if (card_seconds < 0 || threads <= 0) return false;
    return card_seconds < cpu_seconds_6_blocks * CARD_BLOCKS / CPU_BLOCKS / threads;
}

bool card_wins_class(int range_class, int cpu_method) {
    if (!g_card.prepared || range_class < 0 || range_class >= RANGE_CLASSES) return false;
    if (g_timed_card[range_class].load() == g_card.card) return g_card_won[range_class].load();
    g_timed_card[range_class].store(g_card.card);
    const double card_seconds = g_card.time_64_blocks != nullptr
                                    ? g_card.time_64_blocks(g_card.context, CARD_FIRST_BLOCK[range_class])
                                    : -1;
    const bool won =
        card_seconds >= 0 &&
        card_beats_cpu(card_seconds, cpu_six_blocks(range_class, cpu_method), logical_thread_count());
    g_card_won[range_class].store(won);
    return won;
}

CardTiming card_timing(int range_class) {
    if (range_class < 0 || range_class >= RANGE_CLASSES) return {};
    return CardTiming{g_timed_card[range_class].load(), g_card_won[range_class].load()};
}
