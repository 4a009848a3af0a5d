// The factor list: a sorted array of at most 96 distinct values.
//
// Insertion finds the place by a linear scan (the list is short and changes
// only when a factor is found) and shifts the larger entries up by one.
// When all 96 slots are taken a new value is not stored; the list keeps a
// count of such factors so that nobody reads it as a complete answer.
#include "factor/factor_list.h"

bool list_add(FactorList& list, const BigNum& value, std::int32_t status, std::int32_t multiplicity) {
    int place = 0;
    while (place < list.count) {
        const int c = bn_cmp(list.entry[place].value, value);
        if (c == 0) {
            list.entry[place].multiplicity += multiplicity;
            return true;
        }
        if (c > 0) break;
        ++place;
    }
    if (list.count >= FACTOR_LIST_MAX) {
        list.unrecorded += multiplicity;
        return false;
    }
    for (int i = list.count; i > place; --i) list.entry[i] = list.entry[i - 1];
    list.entry[place] = FactorEntry{value, multiplicity, status};
    ++list.count;
    return true;
}

void list_clear(FactorList& list) {
    list.count = 0;
    list.unrecorded = 0;
}

bool list_complete(const FactorList& list) {
    if (list.unrecorded != 0) return false;
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].status == FACTOR_UNFACTORED) return false;
    return true;
}
