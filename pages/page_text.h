// A plain-text form of any result page, for pages whose feature writes no
// report of its own (the page viewer, tests) and for checking what a page
// says without drawing it.
#pragma once
#include <string>

#include "pages/page_model.h"

// The page's items in reading order, one or more CRLF-ended lines each;
// number cards as decimal blocks of 6, 10 blocks on the first line.
std::u16string page_plain_text(const ResultPage& page);
