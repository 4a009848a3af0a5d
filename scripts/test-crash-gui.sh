#!/usr/bin/env bash
# Crash and hang reports of Quorvel.exe under wine and Xvfb: crashtest=yes
# leaves a text report and a minidump wine's debugger opens; a stack
# overflow, a fault inside a locked and damaged heap, abort(), an uncaught
# C++ exception and a pure virtual call each leave a text report, and of two
# threads faulting together the first leaves its report and minidump whole;
# windowless runs are no failed starts; two crashes then a start ask about a
# safe start, whose Yes puts the settings back; the next start offers the
# newest report once; a window thread blocked for 31 s leaves one hang
# report. About 6 minutes (wine writes a minidump in half a minute).
#   bash scripts/test-crash-gui.sh     (needs the Windows build)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
probe_exe=build/windows/window_probe.exe
crash_exe=build/windows/crash_probe.exe
for f in "$quorvel_exe" "$probe_exe" "$crash_exe"; do
  [ -e "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/crash"
# The offer's screenshot and the reports are left here to look at.
shots="$root/build/windows/crash-shots"
rm -rf "$shots"
mkdir -p "$work" "$shots"
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
crash_probe() { wine "$crash_exe" "$@" 2>/dev/null | tr -d '\r'; }
wait_for_window() {
  for _ in $(seq 100); do probe text 330 >/dev/null && return 0; sleep 0.2; done
  return 1
}
wait_for_box() {  # wait_for_box CAPTION: a dialog of the main window with that caption
  for _ in $(seq 75); do
    probe message-box >"$work/box.txt" && [ "$(head -1 "$work/box.txt")" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
click_box_button() {
  local x y w h
  read -r x y w h < <(probe message-box-button "$1") || return 1
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
}
close_and_wait() {  # close_and_wait PID: WM_CLOSE, then the exit code in exit_code
  probe close
  exit_code=running
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; exit_code=$?; return 0; fi
    sleep 0.2
  done
  kill "$1" 2>/dev/null
}
text_of() { tr -d '\r' <"$1" 2>/dev/null; }
reports() { ls "$1"/crash/"$2"-*.txt 2>/dev/null; }  # reports DATA_FOLDER crash|hang
starts_with() { [ "$(head -c ${#2} "$1" 2>/dev/null)" = "$2" ]; }

appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
data=$(winepath -u "$appdata\\Tessmark\\Quorvel" 2>/dev/null)
[ -n "$data" ] || { fail "no data folder"; exit 1; }
mkdir -p "$data"
counter="$data/crash/startup.txt"

# ---- Windowless runs are no failed starts ----------------------------------------
for arguments in "-dumpmenus Z:$work/menus.txt" "-selftest" "-keycard C:\\card.html" "/bench 1 0" \
                 "--notes-test Z:$work/notes-test.txt"; do
  # Each start counts itself first, so a 0 afterwards shows the run ended as a finished start.
  # shellcheck disable=SC2086  # the arguments are split on purpose
  timeout 60 wine "$quorvel_exe" $arguments >/dev/null 2>&1
  [ "$(text_of "$counter")" = "0" ] && pass "$arguments: no failed start counted" ||
    fail "after $arguments: startup.txt reads '$(text_of "$counter")'"
done

# ---- crashtest=yes twice: a report and a minidump each ------------------------------
printf '{\n  "format": 1,\n  "BaseTab": 3,\n  "RangeFrom": "777"\n}\n' >"$data/settings.json"
cp "$data/settings.json" "$work/settings-before.json"
# One after the other: a crash waits a minute at most for its minidump,
# which wine writes in half a minute on a quiet machine.
for _ in 1 2; do
  timeout 120 wine "$quorvel_exe" crashtest=yes >/dev/null 2>&1
  code=$?
  [ $code -ne 0 ] && [ $code -ne 124 ] || fail "crashtest=yes: exit $code"
done
mapfile -t crash_reports < <(reports "$data" crash)
if [ ${#crash_reports[@]} -eq 2 ]; then
  pass "two crash tests left two reports ($(basename "${crash_reports[0]}"), $(basename "${crash_reports[1]}"))"
else
  fail "two crash tests left ${#crash_reports[@]} reports"
fi
for report in "${crash_reports[@]}"; do
  name=$(basename "$report" .txt)
  text_of "$report" >"$work/report.txt"
  cp "$report" "$shots/"
  if starts_with "$work/report.txt" "Quorvel 3.19.0 closed unexpectedly." &&
     grep -qxF "Exception: 0xC0000005 (access violation)" "$work/report.txt" &&
     grep -qE "^Where: Quorvel\.exe\+0x[0-9a-f]+$" "$work/report.txt" &&
     grep -qE "^   1  Quorvel\.exe\+0x[0-9a-f]+$" "$work/report.txt" &&
     grep -qE "^  [0-9-]+T[0-9:.]+Z crash test: raising an access fault$" "$work/report.txt"; then
    pass "$name: the report names the access fault in Quorvel.exe, its stack and the events before it"
  else
    fail "$name: $(head -c 600 "$work/report.txt")"
  fi
  dump="$data/crash/$name.dmp"
  if [ "$(head -c 4 "$dump" 2>/dev/null)" = "MDMP" ]; then
    # wine's debugger reloads the dump: its modules and the faulting thread.
    WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d" \
      timeout 60 wine winedbg "Z:${dump//\//\\}" </dev/null >"$work/winedbg.txt" 2>&1
    code=$?
    if tr -d '\r' <"$work/winedbg.txt" | grep -qi "quorvel.exe"; then
      pass "$name.dmp: a minidump wine's debugger opens"
    else
      fail "$name.dmp ($(stat -c %s "$dump") bytes): winedbg exit $code says '$(tr -d '\r' <"$work/winedbg.txt" | head -c 400)'"
    fi
  else
    fail "$name.dmp: no minidump ($(ls -l "$dump" 2>&1))"
  fi
done
[ "$(text_of "$counter")" = "2" ] && pass "two crashes before the window: startup.txt counts 2" ||
  fail "startup.txt after two crashes: '$(text_of "$counter")'"

# ---- The third start asks about a safe start; Yes puts the settings back ------------
newest=$(basename "$(printf '%s\n' "${crash_reports[@]}" | sort -V | tail -1)")
wine "$quorvel_exe" >"$work/safe.out" 2>&1 &
pid=$!
if wait_for_box "Quorvel - safe start" && grep -qF "closed unexpectedly 2 times in a row while starting." "$work/box.txt"; then
  pass "the safe-start question after two failed starts"
  click_box_button Yes
  if wait_for_box "Quorvel" && grep -qF "Quorvel started with the default settings" "$work/box.txt"; then
    pass "Yes: the box says the defaults are used"
    click_box_button OK
  else
    fail "no box after Yes: '$(cat "$work/box.txt")'"
  fi
  if wait_for_box "Quorvel closed unexpectedly"; then
    import -window root "$shots/report-offer.png" 2>/dev/null
    crash_probe offer-text >"$work/offered.txt"
    if starts_with "$work/offered.txt" "Quorvel 3.19.0 closed unexpectedly." &&
       grep -qF "closed unexpectedly last time. Nothing has been sent anywhere." "$work/box.txt" &&
       [ "$(cat "$data/crash/seen.txt" 2>/dev/null)" = "$newest" ] &&
       cmp -s <(text_of "$data/crash/$newest") "$work/offered.txt"; then
      pass "the next start offers the newest report ($newest) and marks it seen"
    else
      fail "the offer shows '$(head -c 200 "$work/offered.txt")', seen '$(cat "$data/crash/seen.txt" 2>/dev/null)'"
    fi
    crash_probe offer-close
  else
    fail "no report offer after the safe start: '$(cat "$work/box.txt")'"
  fi
  wait_for_window && close_and_wait "$pid"
  [ "${exit_code:-}" = 0 ] || fail "the safe start's window: exit '${exit_code:-}'"
  cmp -s "$data/settings.bad.json" "$work/settings-before.json" && pass "the earlier settings kept as settings.bad.json" ||
    fail "settings.bad.json: '$(head -c 200 "$data/settings.bad.json" 2>/dev/null)'"
  grep -qF '"BaseTab": 2' "$data/settings.json" && ! grep -qF '777' "$data/settings.json" &&
    pass "the defaults written at close" || fail "settings.json after the safe start: $(head -c 300 "$data/settings.json")"
else
  fail "no safe-start question: '$(cat "$work/box.txt" 2>/dev/null)'"
  kill "$pid" 2>/dev/null
fi
[ "$(text_of "$counter")" = "0" ] && pass "a start that reached its window resets the count" ||
  fail "startup.txt after the window: '$(text_of "$counter")'"

# ---- Failures the crash path must survive ----------------------------------------------
probe_cases=(
  "stack|Exception: 0xC00000FD (stack overflow)"
  "heap|"
  "abort|Exception: 0x00000006 (abort (SIGABRT))"
  "throw|Exception: 0xE06D7363 (C++ exception)"
  "pure|Exception: 0xE06D7363 (C++ exception)"
  "threads|Exception: 0xC0000005 (access violation)"
)
run_probe() {  # run_probe KIND
  local folder="$work/probe-$1"
  timeout 120 wine "$crash_exe" crash "$1" "Z:${folder//\//\\}" >/dev/null 2>&1
}
# All at once, beside the hang test: each waits up to a minute for its
# minidump. Two faulting threads run alone afterwards, as their minidump is
# checked.
start=$SECONDS
probe_pids=()
for entry in "${probe_cases[@]}"; do
  kind=${entry%%|*}
  [ "$kind" = threads ] && { probe_pids+=(later); continue; }
  run_probe "$kind" &
  probe_pids+=($!)
done

# ---- A window thread blocked for 31 seconds leaves one hang report -------------------
wine "$quorvel_exe" >"$work/hang.out" 2>&1 &
pid=$!
if wait_for_window; then
  sleep 1
  probe message-box >/dev/null && fail "a report was offered again: $(probe message-box | head -1)"
  crash_probe freeze 31 >"$work/freeze.txt"
  sleep 2
  mapfile -t hangs < <(reports "$data" hang)
  text_of "${hangs[0]:-/nonexistent}" >"$work/hang.txt"
  [ -n "${hangs[0]:-}" ] && cp "${hangs[0]}" "$shots/"
  if [ "$(cat "$work/freeze.txt" | tr '\n' ' ')" = "frozen resumed " ] && [ ${#hangs[@]} -eq 1 ] &&
     starts_with "$work/hang.txt" "Quorvel 3.19.0 stopped responding (not responding for 30 seconds)." &&
     grep -qxF "Kind: not responding" "$work/hang.txt" && grep -qE "^   1  " "$work/hang.txt"; then
    pass "31 s blocked: one hang report with the window thread's stack ($(basename "${hangs[0]}"))"
  else
    fail "hang: freeze '$(cat "$work/freeze.txt")', ${#hangs[@]} reports, '$(head -c 400 "$work/hang.txt")'"
  fi
  [ -n "$(probe text 330)" ] || fail "the window does not answer after the hang"
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "exit after the hang: $exit_code"
else
  fail "no window for the hang test"
  kill "$pid" 2>/dev/null
fi
wine "$quorvel_exe" >"$work/after-hang.out" 2>&1 &
pid=$!
if wait_for_box "Quorvel stopped responding" && grep -qF "stopped responding last time." "$work/box.txt"; then
  pass "the next start offers the hang report"
  crash_probe offer-close
else
  fail "no offer of the hang report: '$(cat "$work/box.txt")'"
fi
wait_for_window && close_and_wait "$pid"

# ---- The failures started above -------------------------------------------------
for i in "${!probe_cases[@]}"; do
  IFS='|' read -r kind line <<<"${probe_cases[$i]}"
  if [ "${probe_pids[$i]}" = later ]; then run_probe "$kind"; else wait "${probe_pids[$i]}"; fi
  code=$?
  mapfile -t found < <(reports "$work/probe-$kind" crash)
  report=${found[0]:-/nonexistent}
  text_of "$report" >"$work/report.txt"
  if [ $code -ne 124 ] && [ ${#found[@]} -eq 1 ] &&
     starts_with "$work/report.txt" "Quorvel 3.19.0 closed unexpectedly." &&
     { [ -z "$line" ] || grep -qxF "$line" "$work/report.txt"; } &&
     grep -qE "^ +([2-9]|[1-3][0-9])  crash_probe\.exe\+0x" "$work/report.txt"; then
    pass "$kind: a text report with its stack ($(grep '^Exception' "$work/report.txt"))"
  else
    fail "$kind: exit $code, ${#found[@]} reports, '$(head -c 400 "$work/report.txt")'"
  fi
  # The second thread's fault waited for the first one's report: the
  # minidump, written last, is there whole.
  if [ "$kind" = threads ]; then
    dump="${report%.txt}.dmp"
    if [ "$(head -c 4 "$dump" 2>/dev/null)" = "MDMP" ]; then
      WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d" \
        timeout 60 wine winedbg "Z:${dump//\//\\}" </dev/null >"$work/winedbg.txt" 2>&1
      code=$?
      tr -d '\r' <"$work/winedbg.txt" | grep -qi "crash_probe.exe" &&
        pass "threads: the first fault's minidump is whole (wine's debugger opens it)" ||
        fail "threads: $(stat -c %s "$dump") bytes, winedbg exit $code says '$(tr -d '\r' <"$work/winedbg.txt" | head -c 400)'"
    else
      fail "threads: no whole minidump ($(ls -l "$dump" 2>&1))"
    fi
  fi
done
echo "      (the failures had ended $((SECONDS - start)) s after they began)"

if [ $failures -ne 0 ]; then echo "crash and hang report test: $failures failure(s)"; exit 1; fi
echo "Crash and hang report test passed."
