// The plain text of a Find result.
//
// A foreground result (inputs up to 2^128 - 159) writes every number out,
// grouped, with the pair lines below; a background result writes the
// distances and then each number's digits in blocks of six. The factor
// section follows when a factorisation belongs to the result: the product of
// the factors found so far and a status line (running, complete, stopped).
#include "app/logic/find_plain_text.h"

#include "core/certainty.h"
#include "core/number_format.h"
#include "i18n/text.h"
#include "i18n/text_format.h"

namespace {

// Widens each byte to one UTF-16 unit, which suits only the ASCII text the formatters write;
// length is the count they return.
std::u16string ascii_to_utf16(const char* s, int length) {
    return std::u16string(s, s + length);
}

std::u16string grouped(const BigNum& n) {
    // Sized for the most decimal digits, plus one separator per three digits and two more. Being
    // static, it is shared by every call; its text is copied into the returned string.
    static char buf[DECIMAL_DIGITS_MAX + DECIMAL_DIGITS_MAX / 3 + 2];
    return ascii_to_utf16(buf, format_decimal_grouped(n, buf, sizeof buf));
}

std::u16string grouped_u128(u128 v) {
    char buf[U128_GROUPED_MAX + 1];
    return ascii_to_utf16(buf, format_u128_grouped(v, buf, sizeof buf));
}

std::u16string digit_blocks(const BigNum& n) {
    // The formatter's returned length decides how much of this fixed 4096-byte buffer is copied.
    static char buf[4096];
    return ascii_to_utf16(buf, digit_blocks_text(n, buf, sizeof buf));
}

int decimal_digits(const BigNum& n) {
    static char buf[DECIMAL_DIGITS_MAX + 1];
    // Formats the digits only to learn how many there are; the text itself is discarded.
    return format_digits(n, 10, buf, sizeof buf);
}

u128 to_u128(const BigNum& n) {
    // Takes only the two lowest limbs, limb 1 as the high half. A zero-length number gives 0, and
    // a one-limb number has a zero high half.
    return u128_make(n.len > 1 ? n.limb[1] : 0, n.len > 0 ? n.limb[0] : 0);
}

// The distance between a and b (a >= b) as its lowest 128 bits; prime gaps
// and pair distances never come near that.
u128 distance(const BigNum& a, const BigNum& b) {
    return to_u128(bn_sub(a, b));
}

struct Nearest {
    bool below = false;
    bool above = false;
};

// An input prime marks neither side. When only one side was found, only that side is marked.
// Otherwise the smaller distance wins and a tie marks both: 10 between 7 and 11 marks above, 9
// marks both.
Nearest nearest_sides(const SearchJob& job) {
    Nearest near;
    if (job.input_prime != 0) return near;
    if (job.found_below == 0 || job.found_above == 0) {
        near.below = job.found_below != 0;
        near.above = job.found_above != 0;
        return near;
    }
    const u128 down = distance(job.number, job.prime_below);
    const u128 up = distance(job.prime_above, job.number);
    near.below = down <= up;
    near.above = up <= down;
    return near;
}

// ---- Foreground ----------------------------------------------------------------

constexpr u128 MR4_EXACT_LIMIT = 1122004669632ull;
// 3,317,044,064,679,887,385,961,980: 13 fixed bases are exact up to here.
constexpr u128 MR13_EXACT_LIMIT = static_cast<u128>(3317044064679ull) * 1000000000000ull + 887385961980ull;

const char16_t* test_used_text(u128 n) {
    // Picks the test description by the size of n: below 2^32; 64-bit up to MR4_EXACT_LIMIT or
    // above it; up to MR13_EXACT_LIMIT; beyond that, by the certainty mode. For example, 2^40 =
    // 1,099,511,627,776 is under MR4_EXACT_LIMIT, so it gets text 288.
    if (u128_hi(n) == 0 && u128_lo(n) < (1ull << 32)) return text(287);
    if (u128_hi(n) == 0) return text(n <= MR4_EXACT_LIMIT ? 288 : 289);
    if (n <= MR13_EXACT_LIMIT) return text(290);
    return text(CertaintyMode.load() == CERTAINTY_MAXIMUM ? 291 : 292);
}

const char16_t* certainty_text(bool exact) {
    // An exact outcome has one text; otherwise the wording follows the certainty mode.
    if (exact) return text(293);
    return text(CertaintyMode.load() == CERTAINTY_MAXIMUM ? 294 : 295);
}

std::u16string foreground_pair_lines(const SearchJob& job, const PairJob& pairs) {
    std::u16string out = u"\r\n\r\n";
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        const bool first = i == PAIR_TWIN_BELOW || i == PAIR_SG_BELOW;
        // Only the PAIR_TWIN_BELOW and PAIR_SG_BELOW lines carry a label (303 or 304); the rest
        // get sixteen spaces in its place so the lines align.
        const char16_t* prefix = !first ? u"                " : text(i == PAIR_TWIN_BELOW ? 303 : 304);
        const bool above = pair_direction(i) == SearchDirection::up;
        const char16_t* side = text(above ? 306 : 307);
        // A pair is shown only when its search has finished and found one; unfinished and
        // fruitless searches share text 305.
        if (pairs.done[i].load() != 0 && pairs.found[i] != 0) {
            const BigNum& p = pairs.p[i];
            // The distance is always larger minus smaller, and the sign is written from the search
            // direction.
            const u128 d = above ? distance(p, job.number) : distance(job.number, p);
            out += format_text(text(308), {prefix, grouped(p), grouped(pair_partner_of(p, i)),
                                           above ? u"+" : u"-", grouped_u128(d), side});
        } else {
            out += format_text(text(305), {prefix, side});
        }
    }
    out += text(309);
    return out;
}

std::u16string foreground_text(const FindTextInput& in) {
    const SearchJob& job = *in.job;
    // The foreground input is read as u128, as are both primes, and all are printed grouped,
    // without digit blocks.
    const u128 n = to_u128(job.number);
    const int bits = bn_bit_length(job.number);
    const std::u16string input = grouped_u128(n);
    std::u16string out;
    if (job.input_prime != 0) {
        out = format_text(text(296), {input, bits, input, certainty_text(in.outcome.exact), test_used_text(n),
                                      in.outcome.milliseconds});
    } else {
        const u128 below = to_u128(job.prime_below);
        const u128 above = to_u128(job.prime_above);
        // n - below and above - n are computed only for a side that was found.
        const std::u16string below_text =
            job.found_below != 0 ? format_text(text(297), {grouped_u128(below), grouped_u128(n - below)})
                                 : std::u16string(text(298));
        const std::u16string above_text =
            job.found_above != 0 ? format_text(text(299), {grouped_u128(above), grouped_u128(above - n)})
                                 : std::u16string(text(300));
        const Nearest near = nearest_sides(job);
        std::u16string nearest, gap;
        if (near.below && near.above) {
            nearest = format_text(text(301), {grouped_u128(below), grouped_u128(above)});
            gap = grouped_u128(n - below);
        } else if (near.below) {
            nearest = grouped_u128(below);
            gap = grouped_u128(n - below);
        } else {
            nearest = grouped_u128(above);
            gap = grouped_u128(above - n);
        }
        out = format_text(text(302), {input, bits, nearest, gap, below_text, above_text,
                                      certainty_text(in.outcome.exact), test_used_text(n), in.outcome.milliseconds});
    }
    // Pair lines sit inside the foreground text, before any factor section that find_result_text
    // adds.
    if (in.pairs != nullptr) out += foreground_pair_lines(job, *in.pairs);
    return out;
}

// ---- Background ------------------------------------------------------------------

std::u16string background_pair_sections(const SearchJob& job, const PairJob& pairs) {
    std::u16string out;
    for (int i = 0; i < PAIR_SEARCHES; ++i) {
        const char16_t* name = text(161 + i);
        // Each search is in one of three states: still running (165), found (169 and its digits),
        // or finished without a pair, worded by whether it was stopped.
        if (pairs.done[i].load() == 0) {
            out += format_text(text(165), {name});
        } else if (pairs.found[i] != 0) {
            const bool above = pair_direction(i) == SearchDirection::up;
            const u128 d = above ? distance(pairs.p[i], job.number) : distance(job.number, pairs.p[i]);
            out += format_text(text(169), {name, above ? u'+' : u'-', grouped_u128(d)});
            out += digit_blocks(pairs.p[i]);
            out += u"\r\n";
        } else {
            out += format_text(text(166), {name, text(pairs.stopped[i] != 0 ? 167 : 168)});
        }
    }
    return out;
}

std::u16string background_text(const FindTextInput& in) {
    const SearchJob& job = *in.job;
    const int bits = bn_bit_length(job.number);
    const int digits = decimal_digits(job.number);
    std::u16string out = format_text(text(145), {digits, bits});
    // A side that was not found gets distance 0, which the code below never prints.
    const u128 down = job.found_below != 0 ? distance(job.number, job.prime_below) : 0;
    const u128 up = job.found_above != 0 ? distance(job.prime_above, job.number) : 0;
    if (job.input_prime != 0) {
        out += text(146);
    } else {
        const Nearest near = nearest_sides(job);
        if (near.below && near.above)
            out += format_text(text(149), {grouped_u128(down), grouped_u128(up)});
        else if (near.below)
            out += format_text(text(147), {grouped_u128(down)});
        else
            out += format_text(text(148), {grouped_u128(up)});
        out += u"\r\n";
        out += job.found_below != 0 ? format_text(text(150), {grouped_u128(down)}) : std::u16string(text(151));
        out += job.found_above != 0 ? format_text(text(152), {grouped_u128(up)}) : std::u16string(text(153));
    }
    // Fewer than one extra round uses text 141; otherwise the count goes into text 140 as a long.
    const std::u16string certainty = job.fewest_extra_rounds < 1
                                         ? std::u16string(text(141))
                                         : format_text(text(140), {static_cast<long>(job.fewest_extra_rounds)});
    out += format_text(text(154), {certainty});
    const int threads = search_threads_used(job);
    const bool maximum = CertaintyMode.load() == CERTAINTY_MAXIMUM;
    const std::u16string test_used = format_text(
        text(142), {(bits + 63) / 64 * 64, threads, threads == 1 ? u"" : text(108), text(maximum ? 143 : 144)});
    out += format_text(text(155), {test_used});
    out += format_text(text(156), {grouped_u128(job.candidates_tested.load()), grouped_u128(job.mr_rounds),
                                   grouped_u128(job.lucas_tests)});
    out += format_text(text(157), {job.seconds});
    out += format_text(text(158), {digits});
    // The number's own digits follow the summary, then those of each prime found, but only when
    // the input is not prime.
    out += digit_blocks(job.number);
    out += u"\r\n";
    if (job.input_prime == 0) {
        if (job.found_below != 0) {
            out += format_text(text(159), {grouped_u128(down)});
            out += digit_blocks(job.prime_below);
            out += u"\r\n";
        }
        if (job.found_above != 0) {
            out += format_text(text(160), {grouped_u128(up)});
            out += digit_blocks(job.prime_above);
            out += u"\r\n";
        }
    }
    return out;
}

// ---- Factors ---------------------------------------------------------------------

std::u16string factor_section(const FactorView& view, int limit_seconds) {
    const std::u16string status = factor_status_line(view, limit_seconds);
    // With no factors yet, text 128 stands in for the product.
    if (view.list.count == 0) return format_text(text(127), {text(128), status});
    std::u16string out = format_text(text(127), {factor_product_line(view.list, u" x ", 700), status});
    for (int i = 0; i < view.list.count; ++i) {
        const FactorEntry& e = view.list.entry[i];
        const int digits = decimal_digits(e.value);
        // Factors of up to FACTOR_LONG_DIGITS digits already appear whole in the product line.
        // Only longer ones, shown there as P or C with a digit count, get their digits written
        // here.
        if (digits <= FACTOR_LONG_DIGITS) continue;
        // Any status other than FACTOR_UNFACTORED counts as prime here, probable primes included.
        const bool prime = e.status != FACTOR_UNFACTORED;
        out += format_text(text(129), {prime ? u'P' : u'C', digits, text(prime ? 131 : 130), digits});
        out += digit_blocks(e.value);
        out += u"\r\n";
    }
    return out;
}

}  // namespace

const char16_t* digit_count_article(int digits) {
    // Reduces the count to its leading group of at most three digits. The loop turns 8,400,000
    // into 8,400 and the step after it into 8; 123,456,789 becomes 123. Text 125 is chosen when
    // that group is 8, 11, 18, 80 to 89 or 800 to 899.
    int c = digits;
    while (c > 999999) c /= 1000;
    if (c >= 1000) c /= 1000;
    const bool an = c == 8 || c == 11 || c == 18 || (c >= 80 && c <= 89) || (c >= 800 && c <= 899);
    return text(an ? 125 : 126);
}

std::u16string factor_product_line(const FactorList& list, const char16_t* separator, std::size_t capacity) {
    std::u16string out;
    for (int i = 0; i < list.count; ++i) {
        const FactorEntry& e = list.entry[i];
        if (i > 0) {
            // Before each separator, if fewer than 80 units of capacity remain, the line ends in
            // "..." without that entry. The first entry is always written.
            if (out.size() + 80 >= capacity) return out + u"...";
            out += separator;
        }
        const int digits = decimal_digits(e.value);
        // Short factors are written grouped and long ones as C or P with their digit count. Any
        // multiplicity is added as ^k, so with " x " as the separator the line reads, for
        // instance, 2^3 x 5 x P120.
        if (digits <= FACTOR_LONG_DIGITS)
            out += grouped(e.value);
        else
            out += format_text(u"%lc%d", {e.status == FACTOR_UNFACTORED ? u'C' : u'P', digits});
        if (e.multiplicity > 1) out += format_text(u"^%d", {e.multiplicity});
    }
    return out;
}

std::u16string factor_status_line(const FactorView& view, int limit_seconds) {
    // A job whose threads could not start found nothing: never report that as complete.
    if (view.start_failed) return text(453);
    // While running, only the elapsed time against the limit is reported.
    if (view.running) return format_text(text(119), {view.elapsed, limit_seconds});
    int composite_digits = 0;
    int total = 0;
    bool probable = false;
    for (int i = 0; i < view.list.count; ++i) {
        const FactorEntry& e = view.list.entry[i];
        // Only the first unfactored entry's digit count is kept for the message. total counts
        // factors with multiplicity, so 2^3 x 5 gives 4, and then adds the ones the list did not
        // record.
        if (e.status == FACTOR_UNFACTORED && composite_digits == 0) composite_digits = decimal_digits(e.value);
        if (e.status == FACTOR_PROBABLE_PRIME) probable = true;
        total += e.multiplicity;
    }
    total += view.list.unrecorded;
    if (composite_digits > 0) {
        const char16_t* article = digit_count_article(composite_digits);
        // A composite left over is reported either as cut off by the time limit or as not
        // factored.
        if (view.timed_out) return format_text(text(123), {limit_seconds, article, composite_digits});
        return format_text(text(124), {article, composite_digits});
    }
    // Complete: the factor count, with text 108 added unless it is one, the time, and whether any
    // factor is only a probable prime.
    return format_text(text(120),
                       {total, total == 1 ? u"" : text(108), view.elapsed, text(probable ? 121 : 122)});
}

std::u16string find_result_text(const FindTextInput& in) {
    std::u16string out = in.foreground ? foreground_text(in) : background_text(in);
    // An input prime gets no factor section even when a factorisation is attached. In the
    // foreground, a line break separates the section from the pair lines.
    if (in.factors != nullptr && in.job->input_prime == 0) {
        if (in.foreground) out += u"\r\n";
        out += factor_section(*in.factors, in.factor_limit_seconds);
    }
    // Background pair sections come last, after the factors, whereas foreground pair lines sit
    // inside the foreground text.
    if (!in.foreground && in.pairs != nullptr) out += background_pair_sections(*in.job, *in.pairs);
    return out;
}
