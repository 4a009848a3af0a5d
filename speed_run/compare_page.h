// The Compare All result page: the running and finished views of the table
// with bars against the quickest run, the summary, and the settings card.
#pragma once
#include "pages/page_model.h"
#include "speed_run/compare_report.h"

// running_method: the method now running, or -1 when the job has ended.
void build_compare_page(ResultPage& page, const SpeedRun& run, int running_method,
                        const SpeedTextContext& context);
// The "Test settings" card that ends every speed-test page.
void add_speed_settings_card(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context);
