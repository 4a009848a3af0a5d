// One base-2 Miller-Rabin round on a fresh candidate, for the searches.
#pragma once
#include "core/bignum.h"
#include "core/cancel.h"

// mr_base2 on n (odd, >= 3) with its own context; true = passed (or stopped).
bool search_base2_round(const BigNum& n, const CancelFlag* cancel);
