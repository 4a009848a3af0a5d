// Reading the Generate screen's size box. Blanks and commas are passed over
// ("4,096" and "4 096" read as 4096); anything else makes the size invalid,
// and so does a value above 100,000, which also keeps the reading from
// overflowing however many digits are typed.
#include "app/logic/generate_size.h"

#include "generate/generation_job.h"
#include "generation/generation_run.h"

int generate_size_from_text(const char16_t* text, std::size_t length) {
    long value = 0;
    bool digits = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c == u' ' || c == u',') continue;
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
        if (value > GENERATE_SIZE_TEXT_MAX) return -1;
        digits = true;
    }
    return digits ? static_cast<int>(value) : -1;
}

bool generate_size_accepted(int type_index, const char16_t* text, std::size_t length) {
    const int bits = generate_size_from_text(text, length);
    return bits > 0 && gen_size_valid(gen_kind_from_index(type_index), bits);
}
