#!/usr/bin/env bash
# The GUI test of Quorvel.exe under wine and Xvfb: starts the program on a
# fresh data folder, types numbers into the Find box, reads the result from
# the window and compares it with `quorvel find` and `quorvel factor` on the
# same number, copies the result, cancels a long search with Esc, switches
# screens and closes the window with WM_CLOSE. Screenshots of each state go
# to build/windows/gui-shots/. Ends non-zero on any failure.
#   bash scripts/test-gui.sh          (needs the native and Windows builds)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
probe_exe=build/windows/window_probe.exe
cli=build/native/quorvel
shots=build/windows/gui-shots
for f in "$quorvel_exe" "$probe_exe" "$cli"; do
  [ -e "$f" ] || { echo "missing $f: build the native and windows presets first" >&2; exit 1; }
done
rm -rf "$shots" && mkdir -p "$shots"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/gui"
mkdir -p "$work"

probe() { wine "$probe_exe" "$@" 2>/dev/null; }
shot() { import -window root "$shots/$1.png" 2>/dev/null || fail "screenshot $1"; }
result_text() { probe text 102; }
# Controls: 1 Find button, 102 result text, 103 number label, 330 screen ID.
# The Find result is final once no pair search or factorisation runs; a
# result equal to the one before the last Enter is not the new one yet.
wait_for_final_result() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    result_text >"$work/result.txt"
    if ! cmp -s "$work/result.txt" "$work/before.txt" && grep -q "Prime below\|Nearest prime" "$work/result.txt" &&
       ! grep -qE "still searching|\(searching\)|Factoring\.\.\.|Searching near" "$work/result.txt"; then
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# Digits only: commas and the blanks and line ends inside digit blocks go.
normalised() { tr -d '\r' <"$1" | perl -0pe 's/(?<=\d)[ ,\n]+(?=\d)//g'; }
has_number() { grep -qE "(^|[^0-9])$2([^0-9]|\$)" <<<"$1"; }

# The primes and pairs of `quorvel find --json N` must all be in the window's result.
compare_find() {  # compare_find NAME NUMBER [--no-pairs]
  local name=$1 number=$2 pairs=${3:-} json text missing=0
  json=$("$cli" find --json $pairs "$number") || { fail "$name: quorvel find failed"; return; }
  text=$(normalised "$work/result.txt")
  # Every number here has primes on both sides: a key that is missing or
  # null is a mismatch, never a match.
  for key in below above; do
    local value
    value=$(grep -oE "\"$key\":\"[0-9]+\"" <<<"$json" | grep -oE '[0-9]+')
    if [ -z "$value" ]; then
      fail "$name: quorvel find --json gives no $key prime"; missing=1
    elif ! has_number "$text" "$value"; then
      fail "$name: $key prime $value not in the window"; missing=1
    fi
  done
  local pair_keys=(twin_below twin_above sg_below sg_above)
  [ -n "$pairs" ] && pair_keys=()
  for key in "${pair_keys[@]}"; do
    local pair
    pair=$(perl -ne "print \$1 if /\"$key\":\\[\"(\\d+)\"/" <<<"$json")
    [ -z "$pair" ] && { fail "$name: quorvel find has no $key pair"; missing=1; continue; }
    has_number "$text" "$pair" || { fail "$name: $key pair $pair not in the window"; missing=1; }
  done
  local what="nearest primes and pairs"
  [ -n "$pairs" ] && what="nearest primes (pairs not compared)"
  if [ $missing -eq 0 ]; then pass "$name: $what match quorvel find"; else
    cp "$work/result.txt" "$shots/$name-result.txt"; echo "$json" >"$shots/$name-find.json"; fi
}

# The product line must be the one `quorvel factor --json N` gives.
compare_factors() {  # compare_factors NAME NUMBER
  local name=$1 number=$2 json expected actual
  json=$("$cli" factor --json "$number") || { fail "$name: quorvel factor failed"; return; }
  expected=$(perl -ne '
    my @parts;
    while (/\{"p":"(\d+)","e":(\d+),"status":"(\w+)"\}/g) {
      my ($p, $e, $s) = ($1, $2, $3);
      my $t;
      if (length($p) > 30) { $t = ($s eq "unfactored" ? "C" : "P") . length($p); }
      else { $t = reverse(join(",", unpack("(A3)*", reverse $p))); }
      $t .= "^$e" if $e > 1;
      push @parts, $t;
    }
    print join(" x ", @parts);' <<<"$json")
  actual=$(tr -d '\r' <"$work/result.txt" | sed -n 's/^Prime factors:  //p')
  if [ -z "$expected" ]; then fail "$name: quorvel factor --json gives no factors"
  elif [ "$actual" = "$expected" ]; then pass "$name: factors $actual"; else
    fail "$name: factors '$actual', quorvel factor gives '$expected'"; fi
  grep -q "Complete: " "$work/result.txt" || fail "$name: factorisation not reported complete"
}

# Times, counters, thread counts and the certainty (its random-base rounds
# depend on the spare processors) differ from run to run; the rest must not.
masked() {
  tr -d '\r' <"$1" | perl -0pe '
    s/^(Search time: +)[0-9.]+/$1T/mg;
    s/^(Candidates: +).*$/$1C/mg;
    s/, [0-9]+ threads?, /, N threads, /g;
    s/^Certainty: +Baillie-PSW probable prime \(base-2[^\n]*\n[^\n]*$/Certainty: B/mg;
    s/ in [0-9]+\.[0-9]+ s / in T s /g;'
}

# The window's whole result is the text `quorvel find N` prints, and the
# factor section in it the text `quorvel factor N` prints.
compare_result_text() {  # compare_result_text NAME NUMBER
  local name=$1 number=$2
  "$cli" find "$number" >"$work/find.txt" || { fail "$name: quorvel find failed"; return; }
  "$cli" factor "$number" >"$work/factor.txt" || { fail "$name: quorvel factor failed"; return; }
  if [ "$(masked "$work/result.txt")" = "$(masked "$work/find.txt")" ]; then
    pass "$name: the result text is what quorvel find prints"
  else
    fail "$name: the result text differs from quorvel find (see $shots/$name-*.txt)"
    cp "$work/result.txt" "$shots/$name-window.txt"; cp "$work/find.txt" "$shots/$name-find.txt"
  fi
  if perl -e 'exit(index($ARGV[0], $ARGV[1]) >= 0 ? 0 : 1)' "$(masked "$work/result.txt")" \
       "$(masked "$work/factor.txt")"; then
    pass "$name: the factor section is what quorvel factor prints"
  else
    fail "$name: quorvel factor prints a factor section not in the window"
    cp "$work/factor.txt" "$shots/$name-factor.txt"
  fi
}

# What the user sees: the result page (control 111, "QuorvelRichView") in
# place of the plain box (102, which keeps the text for Copy Result), at a
# sane size inside the window, and its part of the screen changing with
# each result: it must differ from the same part at start (the hint) and
# from the page of the result before.
screen_picture() { import -window root "$1" 2>/dev/null; }
pixels_differing() {  # pixels_differing A.png B.png: pixels of the page's part that differ by more than 10%
  local part="[${page_w}x${page_h}+${page_x}+${page_y}]"
  compare -metric AE -fuzz 10% "$1$part" "$2$part" null: 2>&1 | awk '{ printf "%d\n", $1 + 0 }'
}
page_w=0 page_h=0 page_x=0 page_y=0
check_page_shown() {  # check_page_shown NAME: after a result
  local name=$1 x y w h cw ch page plain
  page=$(probe visible 111 | tr -d '\r') plain=$(probe visible 102 | tr -d '\r')
  if [ "$page" != visible ] || [ "$plain" != hidden ]; then
    fail "$name: the result page is '$page' and the plain box '$plain'"; return
  fi
  read -r x y w h cw ch <<<"$(probe rect 111 | tr -d '\r')"
  if ! [ "${w:-0}" -ge 300 ] || ! [ "${h:-0}" -ge 150 ] || [ "${x:--1}" -lt 0 ] || [ "${y:--1}" -lt 0 ] ||
     [ $((x + w)) -gt "$cw" ] || [ $((y + h)) -gt "$ch" ]; then
    fail "$name: the result page is at '$x $y' size '$w x $h' in a '$cw x $ch' client"; return
  fi
  read -r page_x page_y page_w page_h <<<"$(probe screen-rect 111 | tr -d '\r')"
  [ -s "$work/screen-start.png" ] || { fail "$name: no picture of the screen at start"; return; }
  # At least 2% of the page against the hint, 0.2% against the last result.
  local least=$((page_w * page_h / 50)) least_new=$((page_w * page_h / 500)) from_start=0 from_before=0
  for _ in 1 2 3 4 5 6; do  # the page paints a moment after its text is set
    sleep 0.5
    screen_picture "$work/screen-$name.png" || continue
    from_start=$(pixels_differing "$work/screen-start.png" "$work/screen-$name.png")
    from_before=$least_new
    [ -s "$work/screen-before.png" ] &&
      from_before=$(pixels_differing "$work/screen-before.png" "$work/screen-$name.png")
    [ "$from_start" -ge "$least" ] && [ "$from_before" -ge "$least_new" ] && break
  done
  local since_last="$from_before since the last result"
  [ -s "$work/screen-before.png" ] || since_last="the first result"
  if [ "$from_start" -ge "$least" ] && [ "$from_before" -ge "$least_new" ]; then
    pass "$name: the result page shows (${page_w} x ${page_h}; $from_start pixels changed since the start, $since_last)"
    cp "$work/screen-$name.png" "$work/screen-before.png"
  else
    fail "$name: the result page's part of the screen barely changed ($from_start pixels since the start, $from_before since the last result; at least $least and $least_new)"
    cp "$work/screen-$name.png" "$shots/$name-screen.png" 2>/dev/null
  fi
}

type_number() {  # type_number TEXT: replaces the number box's text and presses Enter
  result_text >"$work/before.txt"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 3 "$1"
  xdotool key Return
}

find_log() { find "$WINEPREFIX/drive_c/users" -path '*Tessmark/Quorvel/diagnostic.log' 2>/dev/null | head -1; }

# ---- Switch values: a refused long path, and "debug=yes" inside a path ---------
# -keycard with an over-long path ends before any window with the card's
# "not written" code, after a message that refuses the path.
long_path="C:\\$(perl -e 'print "d" x 300')\\card.html"
timeout 60 wine "$quorvel_exe" -keycard "$long_path" >"$work/keycard.out" 2>&1
code=$?
if [ $code -eq 1 ] && ! probe text 330 >/dev/null; then
  pass "switches: -keycard ended with exit code 1 and no window"
else
  fail "switches: -keycard: exit $code, window '$(probe text 330)'"
fi
grep -q -- "-keycard: the path is longer than 259 characters" "$work/keycard.out" &&
  pass "switches: the over-long -keycard path is refused with a message" ||
  fail "switches: no message for the over-long path: $(head -c 200 "$work/keycard.out")"
# Hidden, so only the probe sees the window. The -out path holds
# "debug=yes": it must not turn the diagnostic log on.
wine "$quorvel_exe" -hidden -out 'C:\logs\debug=yes\report.txt' >"$work/switches.out" 2>&1 &
switches_pid=$!
for _ in $(seq 50); do probe text 330 >/dev/null && break; sleep 0.2; done
probe close || fail "switches: no hidden main window to close"
wait_for_exit "$switches_pid" 20
[ "${exit_code:-}" = 0 ] && pass "switches: hidden run closed with exit code 0" || fail "switches: exit '${exit_code:-running}'"
[ -z "$(find_log)" ] && pass "switches: debug=yes inside the -out path left logging off" ||
  fail "switches: a diagnostic log was started by the -out path"

# ---- Start on a fresh data folder, with the diagnostic log on -------------------
wine "$quorvel_exe" debug=yes >"$work/quorvel.out" 2>&1 &
quorvel_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvel | head -1)
[ -n "$wid" ] || { fail "the main window did not appear"; exit 1; }
sleep 1
shot 01-start
if wait_for_text 102 "Enter a number above" 5 && [ "$(probe visible 102 | tr -d '\r')" = visible ]; then
  pass "start: hint shown"
else
  fail "start: no hint in sight ($(probe visible 102))"
fi
# The screen at start, to compare the page with: the page takes the plain box's place.
screen_picture "$work/screen-start.png" || fail "start: no picture of the screen"
[ "$(probe text 330)" = "QVL-S-001" ] && pass "start: Find screen" || fail "start: footer '$(probe text 330)'"
check_find_button() {  # check_find_button DPI: 160 x 34 at the right margin (16), scaled
  local x y w h cw ch s=$(( $1 ))
  read -r x y w h cw ch <<<"$(probe rect 1 | tr -d '\r')"
  local ew=$(( (160 * s + 48) / 96 )) eh=$(( (34 * s + 48) / 96 )) em=$(( (16 * s + 48) / 96 ))
  if [ "$w" = "$ew" ] && [ "$h" = "$eh" ] && [ $((x + w)) = $((cw - em)) ]; then
    pass "$1 DPI: the Find button is ${w} x ${h} at the right margin"
  else
    fail "$1 DPI: Find button at $x,$y ${w}x${h} in a ${cw}x${ch} client; expected ${ew}x${eh} ending at $((cw - em))"
  fi
}
check_find_button 96

# ---- Three numbers: small, 2^64 - 58, a 600-bit number typed in hex ---------------
small=1000000
two64=18446744073709551558
big=$(perl -e 'print "0x8", "0" x 148, "1"')  # 2^599 + 1
n=2
for entry in "small:$small" "2^64-58:$two64" "600-bit:$big"; do
  name=${entry%%:*} number=${entry#*:}
  type_number "$number"
  if wait_for_final_result 90; then
    shot "0${n}-find-$(tr -c 'a-z0-9\n' '-' <<<"$name")"
    check_page_shown "$name"
    compare_find "$name" "$number"
    compare_factors "$name" "$number"
    compare_result_text "$name" "$number"
  else
    shot "0${n}-find-timeout"
    fail "$name: no final result within 90 s: $(head -c 300 "$work/result.txt")"
  fi
  n=$((n + 1))
done
grep -q "600 bits" <<<"$(probe text 103)" && pass "label: 600 bits" || fail "label reads '$(probe text 103)'"

# ---- Copy Result puts the whole result on the clipboard ------------------------
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.5
probe clipboard >"$work/clipboard.txt"
result_text >"$work/result.txt"
if [ -s "$work/clipboard.txt" ] && cmp -s "$work/clipboard.txt" "$work/result.txt"; then
  pass "copy result: the clipboard holds the result"
else
  fail "copy result: clipboard differs from the result"
fi

# ---- Screens: Generate (Ctrl+G), Ranges (Ctrl+R); Esc goes back -------------------
cp "$work/result.txt" "$work/find-result.txt"
# Each screen shows its own result area (its hint); back on Find the page shows again.
for entry in "ctrl+g:QVL-S-003:generate:Choose a type and a size above" \
             "ctrl+r:QVL-S-004:ranges:Enter a range above"; do
  IFS=: read -r key id screen says <<<"$entry"
  xdotool key --clearmodifiers "$key"
  if wait_for_text 330 "$id" 5; then pass "screen $screen shown"; else fail "screen $screen: footer '$(probe text 330)'"; fi
  if wait_for_text 102 "$says" 5 && [ "$(probe visible 102 | tr -d '\r')" = visible ] &&
     [ "$(probe visible 111 | tr -d '\r')" = hidden ]; then
    pass "screen $screen: its result area reads '$(result_text | head -1 | cut -c1-60)'"
  else
    fail "screen $screen: result area '$(result_text | head -c 100)' ($(probe visible 102))"
  fi
  shot "05-screen-$screen"
  xdotool key Escape
  wait_for_text 330 "QVL-S-001" 5 || fail "Esc on $screen: footer '$(probe text 330)'"
  result_text >"$work/result.txt"
  cmp -s "$work/result.txt" "$work/find-result.txt" || fail "back from $screen: the Find result changed"
  [ "$(probe visible 111 | tr -d '\r')" = visible ] || fail "back from $screen: the Find page is not shown"
done

# ---- Benchmark (F5): the speed test runs, passes, and Esc stops the next one ------
# F5 shows the Benchmark screen and runs the first 100,000,000 primes with
# the fastest method on every thread: the running page (its plain text for
# Copy Result) and Cancel Speed Test show, then the single result's page with
# its check. A second F5 is stopped by Esc ("Speed test cancelled." in the
# plain box), and a further Esc goes back to Find unchanged.
xdotool key --clearmodifiers F5
if wait_for_text 330 "QVL-S-002" 5 && wait_for_text 102 "^Speed test running: first 100,000,000 primes" 5 &&
   [ "$(probe visible 106 | tr -d '\r')" = visible ] && [ "$(probe visible 111 | tr -d '\r')" = visible ]; then
  pass "F5: the speed test runs on the Benchmark screen with its page and Cancel Speed Test shown"
else
  fail "F5: footer '$(probe text 330)', result '$(result_text | head -c 100)', cancel $(probe visible 106), page $(probe visible 111)"
fi
if wait_for_text 102 "^Check: +PASSED - matches the known last prime and sum" 120; then
  result_text | tr -d '\r' >"$work/speed.txt"
  if grep -q "^SPEED TEST - first 100,000,000 primes" "$work/speed.txt" &&
     grep -q "^100,000,000th prime: 2,038,074,743$" "$work/speed.txt" &&
     grep -q "^Sum of primes:     99,262,851,056,183,695$" "$work/speed.txt" &&
     [ "$(probe visible 106 | tr -d '\r')" = hidden ]; then
    pass "speed test: PASSED with the known 100,000,000th prime and sum; Cancel Speed Test hidden again"
  else
    fail "speed test: result '$(head -c 300 "$work/speed.txt")', cancel $(probe visible 106)"
  fi
  check_page_shown "speed-test"
else
  fail "speed test: no PASSED result within 120 s: '$(result_text | head -c 200)'"
fi
shot "05-screen-benchmark"
xdotool key --clearmodifiers F5
wait_for_text 102 "^Speed test running" 5 || fail "second F5: '$(result_text | head -c 100)'"
xdotool key Escape
if wait_for_text 102 "^Speed test cancelled\.\$" 10 && wait_for_text 330 "QVL-S-002" 2 &&
   [ "$(probe visible 102 | tr -d '\r')" = visible ]; then
  pass "Esc stops a running speed test: 'Speed test cancelled.'"
else
  fail "Esc during the speed test: result '$(result_text | head -c 200)'"
fi
xdotool key Escape
wait_for_text 330 "QVL-S-001" 5 || fail "Esc on benchmark: footer '$(probe text 330)'"
result_text >"$work/result.txt"
cmp -s "$work/result.txt" "$work/find-result.txt" || fail "back from benchmark: the Find result changed"

# ---- The history and Compare All at size 0 ------------------------------------------
# The passed F5 test left the header and its one line in the history file
# (the cancelled one adds nothing). Compare All at size 0 (Shift+F5's command)
# shows its page (its table is the plain text Copy Result copies) with every
# method this processor has PASSED, and the file gains one line per method.
history_file() { find "$WINEPREFIX/drive_c/users" -path '*Tessmark/Quorvel/Quorvel-benchmarks.csv' 2>/dev/null | head -1; }
history_lines() { local f; f=$(history_file); [ -n "$f" ] && tr -d '\r' <"$f" | grep -c . || echo 0; }
if [ "$(history_lines)" = 2 ] && head -c 3 "$(history_file)" | od -An -tx1 | grep -q "ef bb bf" &&
   tail -n 1 "$(history_file)" | grep -q ',100000000,.*,PASSED,,3.19.0'; then
  pass "history: the passed speed test added its line under the mark and header"
else
  fail "history: $(history_lines) line(s) in '$(history_file)'"
fi
probe command 230  # Size: first 10,000,000 primes
probe command 221  # Compare All Methods
wait_for_text 330 "QVL-S-002" 5 || fail "Compare All: footer '$(probe text 330)'"
if wait_for_text 102 "^10,000,000th prime: 179,424,673   Sum: 870,530,414,842,019" 300; then
  result_text | tr -d '\r' >"$work/compare.txt"
  ran=$(grep -cE '  (PASSED|FAILED)$' "$work/compare.txt")
  passed=$(grep -cE ' s +[0-9.]+x  PASSED$' "$work/compare.txt")
  unsupported=$(grep -c '(not supported on this CPU)$' "$work/compare.txt")
  if [ "$ran" -ge 5 ] && [ "$passed" = "$ran" ] && [ $((ran + unsupported)) = 8 ] &&
     grep -q "^SPEED TEST - first 10,000,000 primes, all methods" "$work/compare.txt" &&
     grep -q "^Fastest Miller-Rabin: .* faster than Basic\.$" "$work/compare.txt" &&
     [ "$(history_lines)" = $((2 + ran)) ] && [ "$(probe visible 111 | tr -d '\r')" = visible ]; then
    pass "Compare All: its page shows $ran methods PASSED, $unsupported not on this processor; the history gained $ran lines"
  else
    fail "Compare All: ran $ran, passed $passed, unsupported $unsupported, history $(history_lines): $(head -c 600 "$work/compare.txt")"
  fi
else
  fail "Compare All: no summary within 300 s: '$(result_text | head -c 300)'"
fi
shot "05-compare-all"
probe command 224  # Show History
sleep 1
if [ "$(probe visible 111 | tr -d '\r')" = visible ] && [ "$(probe visible 102 | tr -d '\r')" = hidden ]; then
  pass "Show History: the history page shows"
else
  fail "Show History: page $(probe visible 111)"
fi
shot "05-history"
# Export History...: the Save As dialog, a path typed as the user would, and
# an identical copy of the file there.
export_linux="$work/exported-history.csv"
rm -f "$export_linux"
probe command 225  # Export History...
deadline=$((SECONDS + 15))
until [ "$(probe title '#32770' | tr -d '\r')" = "Export Speed Test History" ] || [ $SECONDS -ge $deadline ]; do sleep 0.3; done
if [ "$(probe title '#32770' | tr -d '\r')" = "Export Speed Test History" ]; then
  sleep 0.5
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "Z:$(tr / '\\' <<<"$export_linux")"
  xdotool key --clearmodifiers Return
  deadline=$((SECONDS + 15))
  until [ -s "$export_linux" ] || [ $SECONDS -ge $deadline ]; do sleep 0.3; done
  sleep 0.5
  if cmp -s "$export_linux" "$(history_file)"; then
    pass "Export History: an identical copy of the history file"
  else
    fail "Export History: '$export_linux' $(wc -c <"$export_linux" 2>/dev/null) bytes, history $(wc -c <"$(history_file)") bytes"
  fi
else
  fail "Export History: no dialog titled 'Export Speed Test History' ('$(probe title '#32770')')"
fi
probe command 231  # back to the default size
xdotool key Escape
wait_for_text 330 "QVL-S-001" 5 || fail "Esc after the history: footer '$(probe text 330)'"

# ---- A pasted 4,096-bit number: the label, the box's growth, the full result -------
# Pasted, not typed: a thousand keystrokes take wine longer than the search.
long_number() { perl -e "print '0x8', '0' x 1022, '$1'"; }
probe paste 101 "$(long_number 1)" || fail "could not paste the long number"
wait_for_text 103 "1,024 hex digits, 4,096 bits" 10 && pass "paste: label reads 4,096 bits" ||
  fail "paste: label reads '$(probe text 103)'"
shot 06-pasted
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Return
# The nearest primes come in seconds; pairs and factors of 4,096 bits take
# minutes, so Esc stops them and the result must then say so.
if wait_for_text 102 "Search time:" 60; then
  result_text >"$work/result.txt"
  grep -q "1233-digit number (4096 bits)" "$work/result.txt" || fail "4,096-bit result: $(head -1 "$work/result.txt")"
  check_page_shown 4096-bit
  compare_find 4096-bit "$(long_number 1)" --no-pairs
  shot 07-result-4096-bit
  xdotool key Escape
  if wait_for_text 102 "Factoring stopped|Stopped after|Complete:" 20 && ! result_text | grep -q "still searching"; then
    pass "Esc stopped the pair searches and the factorisation"
    shot 08-followers-stopped
  else
    fail "Esc left pair searches or factoring running: $(result_text | grep -E 'still searching|Factoring' | head -2)"
  fi
else
  fail "no 4,096-bit result: $(result_text | head -2)"
fi

# ---- Esc cancels a running search ---------------------------------------------------
# Numbers whose searches test several hundred candidates (seconds under
# wine), from a fixed generator so every run searches the same ones.
slow_number() {
  perl -e 'my $x = shift; my $s = "8";
    for (1..1023) { $x = (1103515245 * $x + 12345) % 2147483648; $s .= sprintf "%X", ($x >> 16) & 15; }
    print "0x$s";' "$1"
}
cancelled=0
for seed in 32 11 34; do
  probe paste 101 "$(slow_number $seed)" || fail "could not paste the long number"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Return
  if wait_for_text 102 "Candidates tested" 20; then
    grep -q "Cancel Search" <<<"$(probe text 1)" || fail "searching: the button reads '$(probe text 1)'"
    shot 09-searching
    xdotool key Escape
    if wait_for_text 102 "^Search cancelled\.$" 15; then
      cancelled=1
      shot 10-cancelled
      break
    fi
  fi
  echo "      the search of number $seed ended before Esc reached it; trying another"
  xdotool key Escape
done
if [ $cancelled -eq 1 ]; then pass "Esc cancelled a running search"; else fail "could not cancel a search with Esc"; fi
wait_for_text 1 "Find Nearest Prime" 5 && pass "Find button back after the cancel" || fail "button reads '$(probe text 1)'"

# ---- WM_CLOSE during a search ends the program with exit code 0 -------------------
# Closing cancels the search and waits for its thread (at most 5 s).
probe paste 101 "$(slow_number 32)" || fail "could not paste the long number"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Return
wait_for_text 1 "Cancel Search" 20 || fail "close: the search did not start"
probe close || fail "WM_CLOSE could not be posted"
if ! wait_for_exit "$quorvel_pid" 20; then
  fail "the program did not end within 20 s of WM_CLOSE"
  kill "$quorvel_pid" 2>/dev/null
elif [ "$exit_code" -eq 0 ]; then
  pass "closed during a search with exit code 0"
else
  fail "exit code $exit_code after WM_CLOSE"
fi

# ---- The diagnostic log: started, screens, closed, and none of the numbers ---------
log_file=$(find_log)
if [ -z "$log_file" ]; then
  fail "no diagnostic.log in the fresh data folder"
else
  grep -q "started Quorvel 3.19.0" "$log_file" && grep -q "screen: QVL-S-003" "$log_file" &&
    grep -q "command: Copy Result" "$log_file" && grep -q "closed" "$log_file" && pass "diagnostic log written" || fail "diagnostic log incomplete"
  grep -q "Run Speed Test: the speed test is not in this version" "$log_file" &&
    fail "diagnostic log: Run Speed Test still logged as not in this version"
  for number in "$small" "$two64" "${big#0x}"; do
    grep -qi "$number" "$log_file" && fail "the log holds a typed number"
  done
fi

# ---- At 144 DPI (wine reads the system DPI from LogPixels) everything scales -------
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k
wineserver -w
wine "$quorvel_exe" >"$work/quorvel-144.out" 2>&1 &
quorvel_pid=$!
if wid=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvel | head -1) && [ -n "$wid" ]; then
  sleep 1
  check_find_button 144
  shot 11-144-dpi
  probe close
  wait_for_exit "$quorvel_pid" 20 && [ "$exit_code" = 0 ] || fail "144 DPI: exit '${exit_code:-running}'"
else
  fail "144 DPI: the main window did not appear"
fi

echo "screenshots: $shots"
if [ $failures -ne 0 ]; then echo "GUI test: $failures failure(s)"; exit 1; fi
echo "GUI test passed."
