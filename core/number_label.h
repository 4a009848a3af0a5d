// The number-entry label above the Find box: what the user has typed so far,
// in digits and bits, or why it cannot be read.
#pragma once
#include <cstddef>
#include <string>

// How many characters of the box the label reads.
constexpr std::size_t NUMBER_LABEL_READ_MAX = 2099;

// The label text for the box text (its first NUMBER_LABEL_READ_MAX characters).
std::u16string number_label_text(const char16_t* box_text, std::size_t length);
