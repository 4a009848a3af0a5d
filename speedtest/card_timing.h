// The graphics card as "Fastest available" sees it: which card is chosen,
// whether it is prepared, and whether it beats the processor in each range
// class (0: sizes 0-1, below 2^31; 1: sizes 2-3), timed once per card and
// class. The graphics-card method registers its card here when one is chosen;
// until then no card is prepared and method 6 is not available.
#pragma once
#include "core/u128.h"

constexpr int NO_CARD = -2;
constexpr int RANGE_CLASSES = 2;

struct GraphicsCardTimer {
    int card = NO_CARD;     // the chosen card's index
    bool prepared = false;  // its program can run now
    // Prepares the card's program if needed, runs 64 blocks from first_block
    // once as a warm-up, then again timed: the seconds of the timed run, or a
    // negative value when the card could not be prepared or run.
    double (*time_64_blocks)(void* context, u64 first_block) = nullptr;
    void* context = nullptr;
};

// Chooses a card, or switches it off ({} or card NO_CARD): both classes
// forget their timing.
void set_graphics_card(const GraphicsCardTimer& card);
bool graphics_card_prepared();
// Whether the prepared card wins the class, timed on first use per card;
// `cpu_method` is the class's fastest CPU method. False without a card.
bool card_wins_class(int range_class, int cpu_method);
// The rule: the card's 64 blocks against the CPU's six blocks scaled to 64
// and shared over all `threads`.
bool card_beats_cpu(double card_seconds, double cpu_seconds_6_blocks, int threads);

// What was timed per class, kept for diagnostics: the card (NO_CARD: none)
// and whether it won.
struct CardTiming {
    int card = NO_CARD;
    bool won = false;
};
CardTiming card_timing(int range_class);
