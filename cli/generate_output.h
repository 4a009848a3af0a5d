// What quorvel generate prints for scripts: one JSON object per generation.
#pragma once
#include <string>

#include "generate/generation_job.h"

// The kind's name on the command line: general, rsa, safe, proven.
const char* gen_kind_name(int kind);
// One line of JSON: the kind, the size, the numbers as decimal strings, the
// certainty facts and the counters; a proven prime adds its certificate.
std::string generation_json(const GenerationJob& job);
