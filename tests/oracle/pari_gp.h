// Asking PARI/GP about a batch of numbers in one run of gp.
#pragma once
#include <string>
#include <vector>

#include "gp_batch.h"

namespace pari_gp {

// Evaluates `function`(n) for every decimal n and returns gp's answers, one
// per number ("1"/"0" for isprime and ispseudoprime). Empty when gp failed.
inline std::vector<std::string> evaluate(const char* function, const std::vector<std::string>& numbers) {
    return gp_batch::evaluate("", std::string(function) + "(#)", numbers);
}

}  // namespace pari_gp
