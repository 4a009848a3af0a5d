#!/usr/bin/env bash
# The demo tour under wine and Xvfb: `-demo-fixed -exit -out FILE` plays the
# tour by itself and exits 0; the transcript starts with the entry of
# find 1000000, two runs give identical files, and no line carries a timing
# word; no settings.json is written anywhere; an -out that cannot be written
# ends the run non-zero with its line in the log. Help > Demo starts a
# second copy whose title says DEMO, and a copy that cannot start says why
# in the result area. Ends non-zero on any failure.
#   bash scripts/test-demo-gui.sh          (needs the Windows build)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
probe_exe=build/windows/window_probe.exe
shots=build/windows/gui-shots
for f in "$quorvel_exe" "$probe_exe"; do
  [ -e "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done
mkdir -p "$shots" && rm -f "$shots"/demo-*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/demo"
mkdir -p "$work"
win_path() { echo "Z:${1//\//\\}"; }
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { import -window root "$shots/demo-$1.png" 2>/dev/null || fail "screenshot $1"; }
# The lines a transcript must never hold: times, rates and thread counts.
timing_words=' s\)| s,| s | ms| seconds|Time|time:|per second|/s|thread| s$'
settings_files() { find "$WINEPREFIX/drive_c" -name settings.json 2>/dev/null; }

# ---- -demo-fixed -exit -out, twice ---------------------------------------------------
run_fixed() {  # run_fixed N: the tour with its transcript in $work/transcript-N.txt
  local out="$work/transcript-$1.txt"
  wine "$quorvel_exe" -demo-fixed -exit -out "$(win_path "$out")" debug=yes >"$work/run-$1.out" 2>&1 &
  local pid=$!
  if ! wait_for_exit "$pid" 600; then
    shot "0$1-still-running"
    fail "run $1: the tour did not end within 600 s"
    kill "$pid" 2>/dev/null
    return 1
  fi
  [ "$exit_code" = 0 ] && pass "run $1: -demo-fixed -exit -out exited 0" || fail "run $1: exit code $exit_code"
  [ -s "$out" ] || { fail "run $1: no transcript written"; return 1; }
}

if run_fixed 1 && run_fixed 2; then
  t1="$work/transcript-1.txt"
  first=$(head -1 "$t1" | tr -d '\r')
  [ "$first" = "== find 1000000" ] && pass "the transcript starts with '== find 1000000'" ||
    fail "the transcript starts with '$first'"
  # The nine steps that are not live, but back, which has no result.
  expected_entries="== find 1000000
== find 1000000000000
== find 18446744073709551615
== find 170141183460469231731687303715884105727
== find 1$(printf '0%.0s' $(seq 100))
== ranges 1 1000000
== ranges 1000000000000 1000000100000
== find 2147483647"
  entries=$(tr -d '\r' <"$t1" | grep '^== ')
  [ "$entries" = "$expected_entries" ] && pass "the transcript holds the eight steps with results, in order" ||
    fail "the transcript's entries: $(echo "$entries" | tr '\n' '|')"
  grep -q '^Primes: *78,498' "$t1" && grep -q '^Nearest prime: *1,000,003' "$t1" &&
    pass "the entries carry their results" || fail "results missing from the transcript"
  if cmp -s "$t1" "$work/transcript-2.txt"; then
    pass "two runs gave identical transcripts"
  else
    fail "the two transcripts differ (see $shots/demo-transcript-*.txt)"
    cp "$t1" "$shots/demo-transcript-1.txt"; cp "$work/transcript-2.txt" "$shots/demo-transcript-2.txt"
  fi
  timed=$(tr -d '\r' <"$t1" | grep -E "$timing_words")
  [ -z "$timed" ] && pass "no timing words in the transcript" || fail "timing lines in the transcript: $timed"
  cp "$t1" "$shots/demo-transcript.txt"
fi
found=$(settings_files)
[ -z "$found" ] && pass "no settings.json was written" || fail "settings.json written: $found"

# ---- An -out that cannot be written --------------------------------------------------
unwritable="$work/no-such-folder/transcript.txt"
wine "$quorvel_exe" -demo-fixed -exit -out "$(win_path "$unwritable")" debug=yes >"$work/run-bad.out" 2>&1 &
bad_pid=$!
if wait_for_exit "$bad_pid" 600; then
  [ "$exit_code" != 0 ] && pass "an unwritable -out exits non-zero ($exit_code)" ||
    fail "an unwritable -out exited 0"
  [ ! -e "$unwritable" ] || fail "a transcript appeared at the unwritable path"
  logged=$(find "$WINEPREFIX/drive_c" -name 'diagnostic*.log' -exec grep -h "demo: -out could not be written" {} + 2>/dev/null | head -1)
  [ -n "$logged" ] && pass "the log says the transcript could not be written" || fail "no log line for the unwritten transcript"
else
  fail "with an unwritable -out the tour did not end within 600 s"
  kill "$bad_pid" 2>/dev/null
fi

# ---- -demo types the numbers three characters a tick ----------------------------------
wine "$quorvel_exe" -demo >"$work/demo.out" 2>&1 &
demo_pid=$!
if timeout 60 xdotool search --sync --onlyvisible --name "DEMO - Quorvel" >/dev/null 2>&1; then
  : >"$work/typed.txt"
  deadline=$((SECONDS + 40))
  while [ $SECONDS -lt $deadline ]; do probe text 101 >>"$work/typed.txt"; echo >>"$work/typed.txt"; done
  numbers="1000000 1000000000000 18446744073709551615 170141183460469231731687303715884105727
           1$(printf '0%.0s' $(seq 100)) 2147483647"
  partial=0 odd=0
  while read -r seen; do
    [ -n "$seen" ] || continue
    whole=0
    for n in $numbers; do [ "$seen" = "$n" ] && whole=1; done
    [ $whole = 1 ] && continue
    if [ $((${#seen} % 3)) = 0 ]; then partial=$((partial + 1)); else odd=$((odd + 1)); echo "typed: '$seen'"; fi
  done <"$work/typed.txt"
  [ $partial -gt 0 ] && [ $odd = 0 ] && pass "-demo typed the numbers three characters at a time ($partial partial views)" ||
    fail "-demo typing: $partial partial views in threes, $odd others"
  shot 00-demo
else
  fail "-demo: no window titled DEMO - Quorvel"
fi
kill "$demo_pid" 2>/dev/null
wineserver -k 2>/dev/null; sleep 1; wineserver -p 60 >/dev/null 2>&1

# ---- Help > Demo ---------------------------------------------------------------------
# A copy of the program that is removed while it runs cannot start its demo copy.
mkdir -p "$work/copy"
cp "$quorvel_exe" "$work/copy/Quorvel.exe"
wine "$work/copy/Quorvel.exe" >"$work/copy.out" 2>&1 &
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvel | head -1)
if [ -n "$wid" ]; then
  sleep 1
  rm -f "$work/copy/Quorvel.exe"
  probe command 324
  if wait_for_text 102 "^The demo could not be started: .*\(Windows error [0-9]+\)\.$" 20; then
    pass "Help > Demo with the program gone says why: $(probe text 102)"
  else
    fail "Help > Demo with the program gone: '$(probe text 102 | head -2)'"
  fi
  shot 01-not-started
  [ "$(probe count QuorvelWnd)" = 1 ] && pass "no demo copy appeared" || fail "$(probe count QuorvelWnd) main windows"
  # With the program back, Help > Demo starts the copy, marked DEMO in its title.
  cp "$quorvel_exe" "$work/copy/Quorvel.exe"
  probe command 324
  demo_wid=$(timeout 60 xdotool search --sync --onlyvisible --name "DEMO - Quorvel" | head -1)
  if [ -n "$demo_wid" ]; then
    pass "Help > Demo started a demo copy"
    sleep 8
    shot 02-demo-copy
    [ "$(probe count QuorvelWnd)" = 2 ] && pass "both copies run" || fail "$(probe count QuorvelWnd) main windows"
  else
    fail "Help > Demo: no window titled DEMO - Quorvel"
    shot 02-no-demo-copy
  fi
else
  fail "the main window did not appear"
fi
found=$(settings_files)
[ -z "$found" ] || echo "note: settings.json after the window runs: $found"

echo
if [ "$failures" -ne 0 ]; then
  echo "demo GUI test: $failures failure(s)"
  exit 1
fi
echo "demo GUI test: all passed"
