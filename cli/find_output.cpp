// The output of quorvel find: plain lines for people, one JSON object for
// scripts (numbers as decimal strings, null where there is none).
#include "cli/find_output.h"

#include <cstdio>
#include <vector>

#include "cli/cli.h"
#include "core/number_format.h"

namespace {

constexpr int GROUPED_MAX = DECIMAL_DIGITS_MAX + DECIMAL_DIGITS_MAX / 3 + 1;

std::string grouped_text(const BigNum& n) {
    static char buf[GROUPED_MAX + 1];
    format_decimal_grouped(n, buf, sizeof buf);
    return buf;
}

struct Nearest {
    bool below = false;
    bool above = false;
};

// Which side is nearest: both on a tie, neither for a prime input.
Nearest nearest_sides(const SearchJob& job) {
    Nearest near;
    if (job.input_prime != 0) return near;
    if (job.found_below == 0 || job.found_above == 0) {
        near.below = job.found_below != 0;
        near.above = job.found_above != 0;
        return near;
    }
    const int order = bn_cmp(bn_sub(job.number, job.prime_below), bn_sub(job.prime_above, job.number));
    near.below = order <= 0;
    near.above = order >= 0;
    return near;
}

std::string json_string_or_null(bool present, const std::string& text) {
    if (!present) return "null";
    std::string quoted(1, '"');
    quoted += json_escape(text);
    quoted += '"';
    return quoted;
}

std::string json_u64(u64 v) {
    return std::to_string(v);
}

const char* const PAIR_JSON_NAMES[PAIR_SEARCHES] = {"twin_below", "twin_above", "sg_below", "sg_above"};
const char* const TEXT_200_NONE_IN_RANGE = "none within the 4096-bit range";
const char* const TEXT_167_STOPPED = "stopped";

// The distance between the input and p, with its sign.
std::string pair_distance(const BigNum& n, const BigNum& p) {
    const int order = bn_cmp(p, n);
    if (order == 0) return "0";
    std::string text(1, order > 0 ? '+' : '-');
    text += grouped_text(order > 0 ? bn_sub(p, n) : bn_sub(n, p));
    return text;
}

void print_pairs_plain(const SearchJob& job, const PairJob& pairs) {
    std::printf("\n");
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        const char* prefix = i == PAIR_TWIN_BELOW ? "Twin primes:    "
                             : i == PAIR_SG_BELOW ? "Sophie Germain: "
                                                  : "                ";
        const char* side = pair_direction(i) == SearchDirection::up ? "above" : "below";
        if (pairs.found[i] != 0) {
            std::printf("%s%s and %s   (%s, %s)\n", prefix, grouped_text(pairs.p[i]).c_str(),
                        grouped_text(pair_partner_of(pairs.p[i], i)).c_str(),
                        pair_distance(job.number, pairs.p[i]).c_str(), side);
        } else {
            std::printf("%snone %s%s\n", prefix, side, pairs.stopped[i] != 0 ? " (stopped)" : "");
        }
    }
}

std::string pairs_json(const PairJob& pairs) {
    std::string out;
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        const std::string name = PAIR_JSON_NAMES[i];
        out += ",\"" + name + "\":";
        if (pairs.found[i] != 0) {
            out += "[\"" + decimal_text(pairs.p[i]) + "\",\"" + decimal_text(pair_partner_of(pairs.p[i], i)) +
                   "\"]";
            out += ",\"" + name + "_reason\":null";
        } else {
            out += "null,\"" + name + "_reason\":\"";
            out += pairs.stopped[i] != 0 ? TEXT_167_STOPPED : TEXT_200_NONE_IN_RANGE;
            out += "\"";
        }
    }
    return out;
}

}  // namespace

std::string decimal_text(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    format_digits(n, 10, buf, sizeof buf);
    return buf;
}

void print_find_plain(const FindReport& r) {
    const SearchJob& job = *r.job;
    std::printf("Input:          %s  (%d bits)\n", grouped_text(job.number).c_str(),
                bn_bit_length(job.number));
    if (job.input_prime != 0) {
        std::printf("Nearest prime:  the input itself - it is prime\n");
    } else {
        if (job.found_below != 0)
            std::printf("Prime below:    %s  (-%s)\n", grouped_text(job.prime_below).c_str(),
                        grouped_text(bn_sub(job.number, job.prime_below)).c_str());
        else
            std::printf("Prime below:    none\n");
        if (job.found_above != 0)
            std::printf("Prime above:    %s  (+%s)\n", grouped_text(job.prime_above).c_str(),
                        grouped_text(bn_sub(job.prime_above, job.number)).c_str());
        else
            std::printf("Prime above:    none within the 4096-bit range\n");
        const Nearest near = nearest_sides(job);
        if (near.below && near.above)
            std::printf("Nearest prime:  both (a tie)\n");
        else if (near.below)
            std::printf("Nearest prime:  the prime below\n");
        else if (near.above)
            std::printf("Nearest prime:  the prime above\n");
    }
    std::printf("Exact:          %s\n", r.exact ? "yes (proven prime)" : "no (Baillie-PSW probable prime)");
    if (r.background)
        std::printf("Candidates:     %s tested, %s Miller-Rabin rounds, %s Lucas tests, %d thread%s\n",
                    grouped_text(bn_from_u64(job.candidates_tested.load())).c_str(),
                    grouped_text(bn_from_u64(job.mr_rounds)).c_str(),
                    grouped_text(bn_from_u64(job.lucas_tests)).c_str(), r.threads_used,
                    r.threads_used == 1 ? "" : "s");
    std::printf("Search time:    %.3f s\n", r.seconds);
    if (r.pairs != nullptr) print_pairs_plain(job, *r.pairs);
}

void print_find_json(const FindReport& r) {
    const SearchJob& job = *r.job;
    const bool below = job.found_below != 0;
    const bool above = job.found_above != 0;
    std::vector<std::string> nearest;
    const Nearest near = nearest_sides(job);
    if (job.input_prime != 0) nearest.push_back(decimal_text(job.number));
    if (near.below) nearest.push_back(decimal_text(job.prime_below));
    if (near.above) nearest.push_back(decimal_text(job.prime_above));

    std::string out = "{\"input\":\"" + decimal_text(job.number) + "\"";
    out += ",\"bits\":" + std::to_string(bn_bit_length(job.number));
    out += std::string(",\"input_prime\":") + (job.input_prime != 0 ? "true" : "false");
    out += ",\"below\":" + json_string_or_null(below, below ? decimal_text(job.prime_below) : "");
    out += ",\"above\":" + json_string_or_null(above, above ? decimal_text(job.prime_above) : "");
    out += ",\"distance_below\":" +
           json_string_or_null(below, below ? decimal_text(bn_sub(job.number, job.prime_below)) : "");
    out += ",\"distance_above\":" +
           json_string_or_null(above, above ? decimal_text(bn_sub(job.prime_above, job.number)) : "");
    out += ",\"nearest\":[";
    for (std::size_t i = 0; i < nearest.size(); ++i) out += (i > 0 ? ",\"" : "\"") + nearest[i] + "\"";
    out += "]";
    out += std::string(",\"exact\":") + (r.exact ? "true" : "false");
    out += ",\"seconds\":" + std::to_string(r.seconds);
    out += ",\"threads\":" + std::to_string(r.threads_used);
    out += ",\"candidates_tested\":" + (r.background ? json_u64(job.candidates_tested.load()) : "null");
    out += ",\"mr_rounds\":" + (r.background ? json_u64(job.mr_rounds) : "null");
    out += ",\"lucas_tests\":" + (r.background ? json_u64(job.lucas_tests) : "null");
    if (r.pairs != nullptr) out += pairs_json(*r.pairs);
    out += "}";
    std::printf("%s\n", out.c_str());
}
