// The list of prime factors one factorisation fills: at most 96 distinct
// values in ascending order, each with its multiplicity and status.
#pragma once
#include <cstdint>

#include "core/bignum.h"

constexpr int FACTOR_LIST_MAX = 96;

enum FactorStatus : std::int32_t {
    FACTOR_UNFACTORED = 0,      // a composite part that was not split
    FACTOR_PROVEN_PRIME = 1,    // prime by the exact test below 2^64
    FACTOR_PROBABLE_PRIME = 2,  // Baillie-PSW probable prime
};

struct FactorEntry {
    BigNum value;
    std::int32_t multiplicity = 0;
    std::int32_t status = FACTOR_UNFACTORED;
};

// A plain value, copied whole for snapshots. `unrecorded` counts the
// factors (with multiplicity) that were found but had no room in the list:
// a list with unrecorded factors is never a complete factorisation.
struct FactorList {
    FactorEntry entry[FACTOR_LIST_MAX];
    std::int32_t count = 0;
    std::int32_t unrecorded = 0;
};

// Adds `multiplicity` to the entry equal to value (its status unchanged), or
// inserts value at its place when the list has room. Returns false, and adds
// the multiplicity to `unrecorded`, when a new value does not fit.
bool list_add(FactorList& list, const BigNum& value, std::int32_t status, std::int32_t multiplicity);

void list_clear(FactorList& list);

// Every factor is recorded and every entry is prime (proven or probable).
bool list_complete(const FactorList& list);
