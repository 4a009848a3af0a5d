// The error box: the language's error text around the message, a warning
// icon, the product name as caption, right to left in Arabic. The log gets
// the message in UTF-8 with its code.
#include "app/win32/show_error.h"

#include "app/logic/window_texts.h"
#include "i18n/language.h"
#include "i18n/text.h"
#include "i18n/utf.h"
#include "i18n/wide.h"
#include "support/log.h"

void show_error(HWND owner, int code, const std::u16string& message) {
    log("error QVL-E-%03d: %s", code, utf16_to_utf8(message.c_str()).c_str());
    const std::u16string body = error_box_text(code, message);
    UINT style = MB_OK | MB_ICONWARNING;
    if (right_to_left(current_language())) style |= MB_RIGHT | MB_RTLREADING;
    MessageBoxW(owner, as_wide(body.c_str()), L"Quorvel", style);
}
