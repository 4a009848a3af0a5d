// The texts the screen-help layer shows for a screen: the screen-help
// dialog's title and text, the What's this? balloon, the Go to a screen ID
// answer and the help window's pages, all in the current language.
#pragma once
#include <string>

// "Help - Generate"; "Help - this screen" for an unknown screen.
std::u16string screen_help_title(int number);
// "Generate (QVL-S-003)\r\n\r\nMakes random primes ...\r\n", or for an
// unknown screen "There is no help for screen QVL-S-013 yet.\r\n".
std::u16string screen_help_body(int number);
// "Generate: Makes random primes ..."; empty for an unknown screen.
std::u16string whats_this_text(int number);
// What Go to a screen ID shows for a typed screen (0 for none): the ID and
// name, a blank line and how to reach it; otherwise the hint (text 514).
std::u16string go_to_screen_text(int number);
// Every screen's help, one after another: name and ID, description and how
// to reach it (what the help window shows).
std::u16string all_screens_help();

// A screen was shown: "screen: QVL-S-005 Help" in the diagnostic log and the
// same ID and English name among the recent actions.
void record_screen_change(int number);
