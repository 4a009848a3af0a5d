// The result page of a single speed-test run: while it runs (the method,
// how to stop it, the settings) and when it has ended (PASSED or FAILED, the
// figures as tiles, the result, the method, the settings and a closing note).
#pragma once
#include "pages/page_model.h"
#include "speed_run/speed_report.h"

// While job.shown_method runs.
void build_speed_running_page(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context);
// The finished run of job.shown_method.
void build_speed_final_page(ResultPage& page, const SpeedTestJob& job, const SpeedTextContext& context);
