// The result page model: its limits (400 items, field lengths, 16 panels),
// the digits a panel holds in each base, and what clear and show do.
#include "pages/page_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/number_format.h"
#include "page_sample.h"

namespace {

std::unique_ptr<ResultPage> new_page() {
    return std::make_unique<ResultPage>();
}

std::u16string repeat(char16_t c, int count) {
    return std::u16string(static_cast<std::size_t>(count), c);
}

std::string repeat8(char c, int count) {
    return std::string(static_cast<std::size_t>(count), c);
}

struct RecordingHost final : PageHost {
    int shows = 0;
    std::u16string plain;
    void show_page(const char16_t* plain_text) override {
        ++shows;
        plain = plain_text;
    }
};

}  // namespace

TEST(ResultPage, ItemsPastFourHundredGoToAScratchItemThatIsNeverShown) {
    auto page = new_page();
    for (int i = 0; i < PAGE_ITEMS_MAX; ++i) {
        PageItem& item = page->add(PageKind::chip, TONE_NONE, u"x");
        ASSERT_EQ(&item, &page->items[i]) << "item " << i;
    }
    PageItem& extra = page->add(PageKind::title, TONE_BAD, u"dropped", u"also dropped");
    EXPECT_EQ(&extra, &page->scratch);
    EXPECT_EQ(page->item_count, PAGE_ITEMS_MAX);
    extra.index = 7;
    extra.bar = 0.5;

    // The scratch item comes back zeroed, so a feature's extra fields never leak.
    PageItem& again = page->add(PageKind::field, TONE_GOOD, u"second");
    EXPECT_EQ(&again, &page->scratch);
    EXPECT_EQ(again.index, 0);
    EXPECT_EQ(again.bar, 0.0);
    EXPECT_EQ(std::u16string(again.label), u"second");

    page->add_chip(TONE_GOOD, u"chip %d", {1});
    EXPECT_EQ(page->item_count, PAGE_ITEMS_MAX);
    EXPECT_EQ(page->items[PAGE_ITEMS_MAX - 1].kind, PageKind::chip);
}

TEST(ResultPage, AddStartsEveryItemFromZeroFields) {
    auto page = new_page();
    PageItem& first = page->add(PageKind::bar_row, TONE_NONE, u"row");
    first.bar = 0.8;
    first.index = 100;
    set_field(first.time, u"1 s");
    first.long_text = u"long";
    page->clear();
    PageItem& reused = page->add(PageKind::bar_row, TONE_MUTED, nullptr, nullptr);
    ASSERT_EQ(&reused, &page->items[0]);
    EXPECT_EQ(reused.bar, 0.0);
    EXPECT_EQ(reused.index, 0);
    EXPECT_EQ(reused.time[0], 0);
    EXPECT_TRUE(reused.long_text.empty());
    EXPECT_EQ(reused.label[0], 0);
    EXPECT_EQ(reused.tone, TONE_MUTED);
}

TEST(ResultPage, TextsAreCutAtTheirFieldLengths) {
    auto page = new_page();
    std::u16string long_text = repeat(u'a', 1000);
    PageItem& item = page->add(PageKind::field, TONE_NONE, long_text.c_str(), long_text.c_str());
    set_field(item.time, long_text.c_str());
    set_field(item.threads, long_text.c_str());
    set_field(item.check, long_text.c_str());
    struct Case {
        const char16_t* field;
        int length;
    } cases[] = {{item.label, LABEL_CHARS},
                 {item.text, TEXT_CHARS},
                 {item.time, COLUMN_CHARS},
                 {item.threads, COLUMN_CHARS},
                 {item.check, COLUMN_CHARS}};
    for (const Case& c : cases) EXPECT_EQ(std::u16string(c.field), repeat(u'a', c.length));

    page->add_chip(TONE_NONE, u"%ls and more", {long_text.c_str()});
    EXPECT_EQ(std::u16string(page->items[1].label), repeat(u'a', LABEL_CHARS));
}

TEST(ResultPage, ACutNeverSplitsASurrogatePair) {
    // 198 letters and a character outside the basic plane: the pair would
    // straddle the 199th and 200th units, so the whole character goes.
    std::u16string text = repeat(u'a', LABEL_CHARS - 1) + u"\U0001F600" + u"tail";
    auto page = new_page();
    PageItem& item = page->add(PageKind::title, TONE_NONE, text.c_str());
    EXPECT_EQ(std::u16string(item.label), repeat(u'a', LABEL_CHARS - 1));

    std::u16string fits = repeat(u'a', LABEL_CHARS - 2) + u"\U0001F600";
    set_field(item.label, fits.c_str());
    EXPECT_EQ(std::u16string(item.label), fits);
}

TEST(ResultPage, SetNumberFillsEveryBaseWithBareAndLaidOutDigits) {
    struct Case {
        BigNum value;
        std::string digits[BASE_TABS];  // binary, octal, decimal, hex
    } cases[] = {
        {bn_from_u64(0), {"0", "0", "0", "0"}},
        {bn_from_u64(255), {"11111111", "377", "255", "FF"}},
        {bn_from_u64(1000000), {"11110100001001000000", "3641100", "1000000", "F4240"}},
        {bn_from_u128((u128{1} << 127) - 1),
         {repeat8('1', 127), "1" + repeat8('7', 42), "170141183460469231731687303715884105727",
          "7" + repeat8('F', 31)}},
        {page_sample::largest(), {repeat8('1', 4096), "1" + repeat8('7', 1365), "", repeat8('F', 1024)}},
    };
    auto page = new_page();
    for (const Case& c : cases) {
        page->set_number(5, c.value);
        for (int tab = 0; tab < BASE_TABS; ++tab) {
            const PanelDigits& d = page->panels[5].base[tab];
            if (!c.digits[tab].empty()) {
                EXPECT_EQ(d.digits, c.digits[tab]) << "tab " << tab;
            }
            EXPECT_EQ(d.count, static_cast<int>(d.digits.size())) << "tab " << tab;
            EXPECT_EQ(d.per_line, TAB_BLOCKS_PER_LINE[tab]);
            std::string expected(static_cast<std::size_t>(layout_blocks_capacity(d.count, TAB_BLOCK[tab],
                                                                                 d.per_line, LineEnd::lf)),
                                 '\0');
            expected.resize(static_cast<std::size_t>(layout_blocks(d.digits.data(), d.count, TAB_BLOCK[tab],
                                                                   d.per_line, LineEnd::lf, expected.data(),
                                                                   static_cast<int>(expected.size()))));
            EXPECT_EQ(d.laid_out, expected) << "tab " << tab << " digits " << d.digits;
        }
    }
    EXPECT_EQ(page->panels[5].base[BASE_TAB_DECIMAL].count, 1234) << "2^4096 - 1 has 1,234 decimal digits";
}

TEST(ResultPage, SetNumberIgnoresSlotsOutsideTheSixteen) {
    auto page = new_page();
    page->set_number(-1, bn_from_u64(7));
    page->set_number(NUMBER_PANELS, bn_from_u64(7));
    for (const NumberPanel& panel : page->panels)
        for (const PanelDigits& d : panel.base) EXPECT_EQ(d.count, 0);
}

TEST(ResultPage, ClearEmptiesItemsAndPanelsButKeepsTheBaseTabAndScroll) {
    auto page = new_page();
    page_sample::build(*page);
    page->base_tab = 3;
    page->copied = 22;
    page->copy_failed = 23;
    page->scroll = 120;
    page->clear();
    EXPECT_EQ(page->item_count, 0);
    EXPECT_EQ(page->copied, -1);
    EXPECT_EQ(page->copy_failed, -1);
    EXPECT_EQ(page->base_tab, 3);
    EXPECT_EQ(page->scroll, 120);
    for (const NumberPanel& panel : page->panels)
        for (const PanelDigits& d : panel.base) {
            EXPECT_TRUE(d.digits.empty());
            EXPECT_TRUE(d.laid_out.empty());
            EXPECT_EQ(d.count, 0);
        }
}

TEST(ResultPage, ShowHandsThePlainTextToTheViewAndResetsScrollUnlessKept) {
    auto page = new_page();
    RecordingHost host;
    page->host = &host;
    struct Case {
        bool keep_scroll;
        int scroll_after;
    } cases[] = {{false, 0}, {true, 250}};
    for (const Case& c : cases) {
        page->scroll = 250;
        page->hover = HOVER_COPY + 3;
        page->show(u"plain\r\ntext", c.keep_scroll);
        EXPECT_EQ(page->scroll, c.scroll_after) << "keep scroll " << c.keep_scroll;
        EXPECT_EQ(page->hover, HOVER_NONE);
        EXPECT_EQ(host.plain, u"plain\r\ntext");
    }
    EXPECT_EQ(host.shows, 2);

    page->host = nullptr;  // no view yet: the model still updates
    page->scroll = 40;
    page->show(u"", false);
    EXPECT_EQ(page->scroll, 0);
}

TEST(ResultPage, CardDigitsFollowTheBaseTabAndNeedAPanel) {
    auto page = new_page();
    page_sample::build(*page);
    const PageItem* mersenne = nullptr;
    const PageItem* invalid = nullptr;
    for (int i = 0; i < page->item_count; ++i) {
        if (page->items[i].kind != PageKind::number_card) continue;
        if (page->items[i].index == page_sample::SLOT_MERSENNE) mersenne = &page->items[i];
        if (page->items[i].index == page_sample::SLOT_INVALID) invalid = &page->items[i];
    }
    ASSERT_TRUE(mersenne != nullptr && invalid != nullptr);
    for (int tab = 0; tab < BASE_TABS; ++tab) {
        page->base_tab = tab;
        ASSERT_NE(card_digits(*page, *mersenne), nullptr);
        EXPECT_EQ(card_digits(*page, *mersenne), &page->panels[page_sample::SLOT_MERSENNE].base[tab]);
        EXPECT_EQ(card_digits(*page, *invalid), nullptr);
    }
    PageItem empty_slot = *mersenne;
    empty_slot.index = 9;  // a valid slot that was never filled
    EXPECT_EQ(card_digits(*page, empty_slot), nullptr);
}
