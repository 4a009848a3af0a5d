// Texts of the main window that are built rather than looked up: the title,
// the error box with its QVL-E code, and the screen IDs.
#pragma once
#include <string>

// The error codes of the error box and the text id of each one's message.
enum ErrorCode : int {
    ERROR_HISTORY_EXPORT = 1,  // text 507: the history could not be saved
    ERROR_GUIDE_MISSING = 2,   // text 519: the printable guide did not open
    ERROR_GRAPHICS_CARD = 3,   // text 425: shown in the result text, not a box
    ERROR_KEY_CARD = 4,        // text 520: the keyboard card could not be shown
};
int error_message_text_id(int code);

// "DEMO - Quorvel 3.19.0" (the prefix only in demo mode outside a
// presentation), preceded by an em space and an en space.
std::u16string main_window_title(bool demo, bool presentation);

// The error box text (text 509) and the result-area form (text 510).
std::u16string error_box_text(int code, const std::u16string& message);
std::u16string error_result_text(int code, const std::u16string& message);
