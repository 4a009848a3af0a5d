// The interface texts of the reliability layer, by their id in the language
// tables. Until the tables are in, support_text gives the English text.
#pragma once

constexpr int TEXT_LOGGING_OFF = 515;
constexpr int TEXT_LOGGING_ON = 516;

// The caption of the reliability layer's message boxes.
constexpr const char* PRODUCT_NAME = "Quorvel";

const char* support_text(int id);
