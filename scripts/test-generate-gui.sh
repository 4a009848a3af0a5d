#!/usr/bin/env bash
# The GUI test of the Generate screen of Quorvel.exe under wine and Xvfb:
# chooses a type and a size with the mouse and keyboard, checks that the
# Generate button greys for a size the type refuses, generates, and checks
# the page the user sees and the text Copy Result copies against
# quorvel.exe generate (times and random numbers masked; the RSA-10 key,
# which has one answer, compared whole); checks a proven prime's copied
# certificate with the native quorvel certificate; cancels with Esc and with
# Stop and Go Back; and closes the window during a generation. Screenshots go
# to build/windows/gui-shots/generate-*.png. Ends non-zero on any failure.
#   bash scripts/test-generate-gui.sh     (needs the native and Windows builds)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
cli_exe=build/windows/quorvel.exe
probe_exe=build/windows/window_probe.exe
cli=build/native/quorvel
shots=build/windows/gui-shots
for f in "$quorvel_exe" "$cli_exe" "$probe_exe" "$cli"; do
  [ -e "$f" ] || { echo "missing $f: build the native and windows presets first" >&2; exit 1; }
done
mkdir -p "$shots" && rm -f "$shots"/generate-*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/generate-gui"
mkdir -p "$work"

# Controls: 102 result text, 111 result page, 115 type list, 116 size box,
# 117 Generate, 118 Back, 330 screen ID.
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { import -window root "$shots/generate-$1.png" 2>/dev/null || fail "screenshot $1"; }
click() {  # click CONTROL [X offset]: a left click inside the control, near its left end
  local x y w h
  read -r x y w h <<<"$(probe screen-rect "$1")"
  [ -n "${h:-}" ] || { fail "no control $1 to click"; return 1; }
  xdotool mousemove --sync $((x + ${2:-12})) $((y + h / 2)) click 1
  sleep 0.3
}
focus_window() { xdotool windowfocus --sync "$wid" 2>/dev/null; }
choose_type() {  # choose_type INDEX NAME: opens the type list and picks the item with the keyboard
  click 115
  xdotool key Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
  [ "$(probe text 115)" = "$2" ] || fail "type list reads '$(probe text 115)', not '$2'"
}
type_size() {  # type_size BITS: replaces the size box's text by typing
  click 116 8
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.3
  [ "$(probe text 116)" = "$1" ] || fail "size box reads '$(probe text 116)', not '$1'"
}
expect_button() {  # expect_button enabled|disabled WHY
  local state
  state=$(probe enabled 117)
  [ "$state" = "$1" ] && pass "Generate button $1: $2" || fail "Generate button is $state: $2"
}
# The report with what changes between runs masked: times, counters, thread
# counts, and (unless kept) the digits of the numbers.
masked() {  # masked FILE [keep-numbers]
  tr -d '\r' <"$1" | perl -0pe '
    s/^(Search: +)[0-9,]+ (random numbers tried|candidates tested after sieving), ([0-9]+ threads, )?[0-9.]+ (ms|s)$/$1N $2, T/mg;
    if (!$ENV{KEEP}) {
      s/^(Digits: +)[0-9]+/$1D/mg;
      s/(-------- .* - decimal \()[0-9]+( digits\) --------\n\n)[0-9 \n]+/$1D$2DIGITS\n/g;
      s/(-------- .* - hex \([0-9]+ bits\) --------\n\n)[0-9A-F \n]+/$1DIGITS\n/g;
      s/^((p|R)_[0-9]+ (\([0-9]+ bits\) )?= )[0-9,]+$/$1D/mg;
      s/^(a_[0-9]+ = )[0-9]+$/$1A/mg;
    }' 
}
report_matches_cli() {  # report_matches_cli NAME KIND BITS [keep-numbers]: copied text against quorvel.exe generate
  local name=$1
  wine "$cli_exe" generate "$2" "$3" >"$work/cli.txt" 2>/dev/null || { fail "$name: quorvel.exe generate failed"; return; }
  if [ "$(KEEP=${4:-} masked "$work/clipboard.txt")" = "$(KEEP=${4:-} masked "$work/cli.txt")" ]; then
    pass "$name: the copied text is what quorvel.exe generate $2 $3 prints${4:+ (numbers and all)}"
  else
    fail "$name: the copied text differs from quorvel.exe generate (see $shots/generate-$name-*.txt)"
    cp "$work/clipboard.txt" "$shots/generate-$name-window.txt"; cp "$work/cli.txt" "$shots/generate-$name-cli.txt"
  fi
}
check_page() {  # check_page NAME TITLE: the page shows in place of the plain box, with its text behind it
  local name=$1
  if [ "$(probe visible 111)" = visible ] && [ "$(probe visible 102)" = hidden ]; then
    pass "$name: the result page shows"
  else
    fail "$name: page '$(probe visible 111)', plain box '$(probe visible 102)'"
  fi
  head -1 <<<"$(probe text 102)" | grep -qF "$2" && pass "$name: the report begins '$2'" ||
    fail "$name: the report begins '$(probe text 102 | head -1)'"
}
copy_result() {
  focus_window
  xdotool key --clearmodifiers ctrl+shift+c
  sleep 0.5
  probe clipboard >"$work/clipboard.txt"
  probe text 102 >"$work/result.txt"
  cmp -s <(tr -d '\r' <"$work/clipboard.txt") "$work/result.txt" && [ -s "$work/result.txt" ] ||
    fail "the clipboard does not hold the report"
}
# A part of the screen (the result area) differs from the same part of another picture.
pixels_differing() {  # pixels_differing A.png B.png
  local x y w h
  read -r x y w h <<<"$(probe screen-rect 111)"
  compare -metric AE -fuzz 10% "$1[${w}x${h}+${x}+${y}]" "$2[${w}x${h}+${x}+${y}]" null: 2>&1 |
    awk '{ printf "%d\n", $1 + 0 }'
}

wine "$quorvel_exe" >"$work/quorvel.out" 2>&1 &
quorvel_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvel | head -1)
[ -n "$wid" ] || { fail "the main window did not appear"; exit 1; }
sleep 1

# ---- The screen, its hint and the size rules of the button -------------------------
focus_window
xdotool key --clearmodifiers ctrl+g
wait_for_text 330 "QVL-S-003" 5 && pass "Ctrl+G shows the Generate screen" || fail "footer '$(probe text 330)'"
wait_for_text 102 "Choose a type and a size above" 5 && pass "the hint shows" || fail "hint: '$(probe text 102)'"
[ "$(probe text 115)" = "RSA key primes (p, q and n)" ] && [ "$(probe text 116)" = 2048 ] &&
  pass "RSA key primes and 2048 are chosen at start" || fail "start: '$(probe text 115)', '$(probe text 116)'"
expect_button enabled "RSA, 2048 bits"
import -window root "$work/hint.png" 2>/dev/null
type_size 2049
expect_button disabled "RSA, 2049 bits (odd)"
shot 01-rsa-2049-greyed
type_size 9
expect_button disabled "RSA, 9 bits"
type_size 10
expect_button enabled "RSA, 10 bits"

# ---- RSA, 10 bits: one answer, so the whole copied text must match -----------------
focus_window
xdotool key Return
if wait_for_text 102 "^RSA-10 PRIME PAIR" 30; then
  sleep 0.5
  shot 02-rsa-10
  check_page rsa-10 "RSA-10 PRIME PAIR"
  copy_result
  report_matches_cli rsa-10 rsa 10 keep-numbers
  grep -q "Public exponent: valid choices of e here: 17, 257" "$work/result.txt" && pass "rsa-10: e is 17 or 257" ||
    fail "rsa-10: no valid e line"
  import -window root "$work/rsa-10.png" 2>/dev/null
  changed=$(pixels_differing "$work/hint.png" "$work/rsa-10.png")
  [ "${changed:-0}" -ge 2000 ] && pass "rsa-10: the page changed $changed pixels of the result area" ||
    fail "rsa-10: the result area barely changed ($changed pixels)"
else
  shot 02-rsa-10-missing
  fail "rsa-10: no report: $(probe text 102 | head -3)"
fi

# ---- A proven 512-bit prime: its certificate holds -----------------------------------
choose_type 3 "Proven prime (with certificate)"
type_size 512
click 117
if wait_for_text 102 "^PROVEN RANDOM PRIME - 512 bits" 120; then
  sleep 0.5
  shot 03-proven-512
  check_page proven-512 "PROVEN RANDOM PRIME - 512 bits (top bit set)"
  copy_result
  report_matches_cli proven-512 proven 512
  tr -d '\r' <"$work/clipboard.txt" >"$work/certificate.txt"
  verdict=$("$cli" certificate "$work/certificate.txt")
  [ "$verdict" = "holds: all 5 steps check out, so p_0 (512 bits) is prime" ] &&
    pass "proven-512: quorvel certificate says the copied certificate holds" ||
    fail "proven-512: quorvel certificate says '$verdict'"
else
  shot 03-proven-512-missing
  fail "proven-512: no report: $(probe text 102 | head -3)"
fi

# ---- A general 1024-bit prime: GMP's test through quorvel isprime agrees -------------
choose_type 0 "General prime"
type_size 1024
focus_window
xdotool key Return
if wait_for_text 102 "^RANDOM PRIME - 1024 bits" 120; then
  sleep 0.5
  shot 04-general-1024
  check_page general-1024 "RANDOM PRIME - 1024 bits (top bit set)"
  copy_result
  report_matches_cli general-1024 general 1024
  prime=$(tr -d '\r' <"$work/clipboard.txt" | perl -0ne 'print $1 =~ s/\D//gr if /- decimal \(\d+ digits\) --------\n\n([\d \n]+)/')
  [ "$("$cli" isprime "$prime")" = "probable prime" ] && pass "general-1024: quorvel isprime agrees" ||
    fail "general-1024: '$prime' is not prime"
else
  fail "general-1024: no report: $(probe text 102 | head -3)"
fi

# ---- Esc cancels a running generation -------------------------------------------------
choose_type 2 "Safe prime (Diffie-Hellman)"
type_size 4096
click 117
if wait_for_text 102 "^Generating a random 4096-bit safe prime" 10; then
  [ "$(probe text 117)" = Cancel ] && [ "$(probe text 118)" = "Stop and Go Back" ] &&
    [ "$(probe enabled 115)" = disabled ] && [ "$(probe enabled 116)" = disabled ] &&
    pass "generating: Cancel, Stop and Go Back, the type and size greyed" ||
    fail "generating: buttons '$(probe text 117)', '$(probe text 118)', type $(probe enabled 115), size $(probe enabled 116)"
  wait_for_text 102 "Candidates tested so far" 20 && pass "generating: the progress text counts candidates" ||
    fail "generating: no progress text: $(probe text 102 | head -3)"
  shot 05-generating
  focus_window
  xdotool key Escape
  if wait_for_text 102 "^Generation cancelled\.$" 20; then
    pass "Esc cancelled the generation"
    shot 06-cancelled
  else
    fail "Esc did not cancel: $(probe text 102 | head -3)"
  fi
  wait_for_text 117 "^Generate$" 5 && [ "$(probe text 118)" = "Back to Find Nearest Prime" ] && [ "$(probe enabled 115)" = enabled ] &&
    pass "after the cancel: Generate and Back again, the type list enabled" ||
    fail "after the cancel: '$(probe text 117)', '$(probe text 118)'"
else
  fail "safe-4096: the generation did not start: $(probe text 102 | head -3)"
fi

# ---- Stop and Go Back: back on Find without a report --------------------------------
click 117
if wait_for_text 117 "^Cancel$" 10; then
  click 118
  if wait_for_text 330 "QVL-S-001" 20; then
    pass "Stop and Go Back returned to Find"
    shot 07-back-on-find
    grep -q "Enter a number above" <<<"$(probe text 102)" && pass "Find shows its hint, no report" ||
      fail "Find shows '$(probe text 102 | head -2)'"
  else
    fail "Stop and Go Back: footer '$(probe text 330)'"
  fi
  focus_window
  xdotool key --clearmodifiers ctrl+g
  wait_for_text 330 "QVL-S-003" 5 && wait_for_text 102 "Choose a type and a size above" 5 &&
    [ "$(probe text 117)" = Generate ] && pass "Generate again: the hint, no report, the button reads Generate" ||
    fail "Generate again: '$(probe text 102 | head -2)', button '$(probe text 117)'"
else
  fail "the second safe-4096 generation did not start"
fi

# ---- WM_CLOSE during a generation ends the program with exit code 0 -----------------
click 117
wait_for_text 117 "^Cancel$" 10 || fail "close: the generation did not start"
probe close || fail "WM_CLOSE could not be posted"
if ! wait_for_exit "$quorvel_pid" 20; then
  fail "the program did not end within 20 s of WM_CLOSE"
  kill "$quorvel_pid" 2>/dev/null
elif [ "$exit_code" -eq 0 ]; then
  pass "closed during a generation with exit code 0"
else
  fail "exit code $exit_code after WM_CLOSE"
fi

echo "screenshots: $shots/generate-*.png"
if [ $failures -ne 0 ]; then echo "Generate GUI test: $failures failure(s)"; exit 1; fi
echo "Generate GUI test passed."
