// The offer of the last crash or hang report, at start (screen 10).
#pragma once
#include "app/win32/pch.h"

// Shows the newest report not offered before, if there is one: the user
// can copy it, open its folder or put it into an e-mail. Modal over owner.
void offer_last_report(HWND owner);
