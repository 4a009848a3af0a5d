// English texts of the reliability layer, kept in one place so that the
// switch to the language tables is one change here.
#include "support/support_texts.h"

const char* support_text(int id) {
    switch (id) {
        case TEXT_LOGGING_OFF:  // text 515
            return "Diagnostic logging is off.";
        case TEXT_LOGGING_ON:  // text 516
            return "Diagnostic logging is on for 24 hours, then turns itself off.\n\n"
                   "It records what the program does - never the numbers you type or the primes it finds. "
                   "Help > Troubleshooting > Open the diagnostic log folder shows the log.";
        default:
            return "";
    }
}
