// A result page with one item of every kind and a few number panels, shown
// by the page viewer under wine and laid out by the unit tests.
#pragma once
#include "core/bignum.h"
#include "pages/page_model.h"

namespace page_sample {

// Number card slots and what they hold.
constexpr int SLOT_MERSENNE = 0;  // 2^127 - 1
constexpr int SLOT_LARGEST = 1;   // 2^4096 - 1
constexpr int SLOT_SMALL = 2;     // 255
constexpr int SLOT_INVALID = 20;  // a card without a panel

inline BigNum largest() {
    BigNum n;
    n.len = 64;
    for (int i = 0; i < 64; ++i) n.limb[i] = ~u64{0};
    return n;
}

inline void build(ResultPage& page) {
    page.clear();
    page.add(PageKind::title, TONE_NONE, u"Nearest prime to a 39-digit number (127 bits)");
    page.add(PageKind::subtitle, TONE_NONE, u"Every kind of page item, for checking the view");
    page.add_chip(TONE_GOOD, u"The number itself is prime");
    page.add_chip(TONE_NONE, u"%d bits · %.3f ms", {127, 0.042});
    page.add_chip(TONE_INFO, u"Baillie-PSW + %d MR rounds", {3});
    page.add(PageKind::banner, TONE_WARNING,
             u"A banner: a full-width note in a rounded box, wrapped when long.");
    page.add(PageKind::tile, TONE_NONE, u"Primes found", u"78,498");
    page.add(PageKind::tile, TONE_GOOD, u"Twin pairs", u"8,169");
    page.add(PageKind::tile, TONE_INFO, u"Largest gap", u"114");
    page.add(PageKind::heading, TONE_NONE, u"A heading");
    page.add(PageKind::card_start, TONE_NONE, u"Input card");
    page.add(PageKind::field, TONE_NONE, u"Method", u"Miller-Rabin, 7 bases");
    page.add(PageKind::field, TONE_GOOD, u"Check", u"PASSED - matches the known last prime and sum");
    page.add(PageKind::card_end, TONE_NONE);
    page.add(PageKind::toned_note, TONE_BAD, u"A toned note in the bad tone.");
    page.add(PageKind::bar_header, TONE_NONE);
    PageItem& fast = page.add(PageKind::bar_row, TONE_NONE, u"AVX-512 IFMA");
    fast.bar = 1.0;
    fast.highlight = 1;
    set_field(fast.time, u"0.412 s");
    set_field(fast.threads, u"4.10x");
    set_field(fast.check, u"PASSED");
    PageItem& slow = page.add(PageKind::bar_row, TONE_NONE, u"Scalar");
    slow.bar = 0.25;
    set_field(slow.time, u"1.690 s");
    set_field(slow.threads, u"1.00x");
    set_field(slow.check, u"FAILED");
    PageItem& skipped =
        page.add(PageKind::bar_row, TONE_MUTED, u"Graphics card", u"not supported on this computer");
    set_field(skipped.time, u"-");
    page.add(PageKind::base_tabs, TONE_NONE);
    page.add(PageKind::number_card, TONE_GOOD, u"Input", u"prime").index = SLOT_MERSENNE;
    page.add(PageKind::number_card, TONE_NONE, u"2^4096 - 1").index = SLOT_LARGEST;
    page.add(PageKind::number_card, TONE_NONE, u"255", u"one byte").index = SLOT_SMALL;
    page.add(PageKind::number_card, TONE_NONE, u"A card without a panel", u"no digits").index = SLOT_INVALID;
    page.add(PageKind::gap, 16);
    PageItem& mono = page.add(PageKind::monospace, TONE_NONE);
    mono.long_text =
        u"Monospace text:\nline two of the long text, long enough to be wrapped at a narrow width.";
    page.set_number(SLOT_MERSENNE, bn_from_u128((u128{1} << 127) - 1));
    page.set_number(SLOT_LARGEST, largest());
    page.set_number(SLOT_SMALL, bn_from_u64(255));
}

}  // namespace page_sample
