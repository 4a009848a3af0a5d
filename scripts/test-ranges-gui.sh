#!/usr/bin/env bash
# The Ranges screen under wine and Xvfb: Count Primes on 1..1,000,000 shows
# the result page with 78,498 primes, and the copied text is what
# `quorvel.exe range 1 1000000` prints; Save List... writes 1..100 through
# its file dialog byte for byte; a list too long to write without asking
# asks, and No writes nothing; Esc cancels a count; leaving the screen
# during a count stops it and the screen then says so; Esc stops a list
# being written and the file holds whole lines of primes only. Screenshots
# go to build/windows/gui-shots/ranges-*.png. Ends non-zero on any failure.
#   bash scripts/test-ranges-gui.sh          (needs the Windows build)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
cli_exe=build/windows/quorvel.exe
probe_exe=build/windows/window_probe.exe
shots=build/windows/gui-shots
for f in "$quorvel_exe" "$cli_exe" "$probe_exe"; do
  [ -e "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done
mkdir -p "$shots" && rm -f "$shots"/ranges-*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/ranges"
mkdir -p "$work"
# The list files go where wine sees them as Z:\...
win_path() { echo "Z:${1//\//\\}"; }

probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { import -window root "$shots/ranges-$1.png" 2>/dev/null || fail "screenshot $1"; }
# Controls: 102 result text, 111 result page, 119 From, 120 To, 121 Count
# Primes / Cancel, 122 Save List..., 123 Back, 330 screen ID.
wait_for_window() {  # wait_for_window NAME SECONDS: the id of a visible window of that title
  timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1
}
click() {  # click ID: the mouse on the middle of the control, as the user clicks it
  local x y w h
  read -r x y w h <<<"$(probe screen-rect "$1")"
  [ -n "${h:-}" ] || { fail "no control $1 to click"; return 1; }
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
}
set_range() {  # set_range FROM TO: the two boxes, as pasted by the user
  probe paste 119 "$1" || fail "could not paste From"
  probe paste 120 "$2" || fail "could not paste To"
}
press() { xdotool windowfocus --sync "$wid" 2>/dev/null; xdotool key --clearmodifiers "$@"; }
# Times, thread counts and line ends differ between the runs; the rest must not.
masked() { tr -d '\r' | perl -pe 's/, [0-9]+ threads?, [0-9.]+ s$/, N threads, T s/'; }

wine "$quorvel_exe" >"$work/quorvel.out" 2>&1 &
quorvel_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Quorvel | head -1)
[ -n "$wid" ] || { fail "the main window did not appear"; exit 1; }
sleep 1

# ---- The Ranges screen with its defaults --------------------------------------------
press ctrl+r
if wait_for_text 330 "QVL-S-004" 10 && wait_for_text 102 "Enter a range above" 5; then
  pass "Ranges shown with its hint"
else
  fail "Ranges: footer '$(probe text 330)', result '$(probe text 102 | head -1)'"
fi
[ "$(probe text 119)" = "1" ] && [ "$(probe text 120)" = "1,000,000" ] &&
  [ "$(probe text 121)" = "Count Primes" ] && pass "From 1, To 1,000,000, Count Primes" ||
  fail "boxes '$(probe text 119)' '$(probe text 120)', button '$(probe text 121)'"
shot 01-start
import -window root "$work/start.png" 2>/dev/null

# ---- Count Primes on 1..1,000,000: the page, 78,498, and the copy is quorvel range -----
press Return
if wait_for_text 102 "^Primes: +78,498$" 120; then
  pass "count: 78,498 primes"
  [ "$(probe visible 111)" = visible ] && [ "$(probe visible 102)" = hidden ] &&
    pass "count: the result page shows" || fail "count: page '$(probe visible 111)', plain box '$(probe visible 102)'"
  sleep 1
  shot 02-counted
  import -window root "$work/counted.png" 2>/dev/null
  read -r px py pw ph <<<"$(probe screen-rect 111)"
  changed=$(compare -metric AE -fuzz 10% "$work/start.png[${pw}x${ph}+${px}+${py}]" \
            "$work/counted.png[${pw}x${ph}+${px}+${py}]" null: 2>&1 | awk '{ printf "%d\n", $1 + 0 }')
  [ "${changed:-0}" -ge $((pw * ph / 50)) ] && pass "count: the page's part of the screen changed ($changed pixels)" ||
    fail "count: the page's part of the screen barely changed (${changed:-0} pixels of $((pw * ph)))"
  press ctrl+shift+c
  sleep 0.5
  probe clipboard >"$work/clipboard.txt"
  wine "$cli_exe" range 1 1000000 >"$work/cli.txt" 2>/dev/null || fail "quorvel.exe range failed"
  if [ -s "$work/clipboard.txt" ] && [ "$(masked <"$work/clipboard.txt")" = "$(masked <"$work/cli.txt")" ]; then
    pass "copy: the copied text is what quorvel.exe range 1 1000000 prints"
  else
    fail "copy: the copied text differs from quorvel.exe range (see $shots/ranges-copy-*.txt)"
    cp "$work/clipboard.txt" "$shots/ranges-copy-window.txt"; cp "$work/cli.txt" "$shots/ranges-copy-cli.txt"
  fi
  grep -q $'\r$' "$work/cli.txt" && pass "quorvel.exe range writes CRLF line ends" || fail "quorvel.exe range: no CRLF"
else
  fail "count: no result within 120 s: $(probe text 102 | head -3)"
  shot 02-count-timeout
fi

# ---- Refused input: nothing starts ---------------------------------------------------
set_range "12abc" "100"
press Return
wait_for_text 102 "^Enter two whole numbers: From and To" 10 && [ "$(probe text 121)" = "Count Primes" ] &&
  pass "refused: letters in From" || fail "refused: '$(probe text 102 | head -1)'"

# ---- Save List... of 1..100 through the file dialog ------------------------------------
list="$work/primes-1-100.txt"
set_range "1" "100"
click 122
if dialog=$(wait_for_window "Save the primes in the range" 20) && [ -n "$dialog" ]; then
  shot 03-save-dialog
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$(win_path "$list")"
  xdotool key Return
  if wait_for_text 102 "^Saved 25 primes to .*primes-1-100\.txt \(one per line\) in [0-9.]+ s\.$" 30; then
    pass "save list: the result says 25 primes were saved"
  else
    fail "save list: result '$(probe text 102 | head -2)'"
  fi
  printf '%s\r\n' 2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97 >"$work/expected-list.txt"
  if cmp -s "$list" "$work/expected-list.txt"; then
    pass "save list: the file holds the 25 primes, one per CRLF line"
  else
    fail "save list: the file is not the 25 primes ($(wc -c <"$list" 2>/dev/null) bytes)"
  fi
else
  fail "save list: no file dialog"
fi

# ---- A list too long to write without asking: No writes nothing -----------------------
big_list="$work/primes-big.txt"
set_range "0" "2,000,000,000,000"
probe text 102 >"$work/before-question.txt"
click 122
if dialog=$(wait_for_window "Save the primes in the range" 20) && [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$(win_path "$big_list")"
  xdotool key Return
  question=
  for _ in $(seq 20); do  # the question box has the main window's caption: any other window of it
    question=$(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | grep -vx "$wid" | head -1)
    [ -n "$question" ] && break
    sleep 0.5
  done
  if [ -n "$question" ]; then
    shot 04-size-question
    xdotool windowfocus --sync "$question" 2>/dev/null
    xdotool key --clearmodifiers n
    sleep 2
    probe text 102 >"$work/after-question.txt"
    if [ ! -e "$big_list" ] && [ "$(probe text 121)" = "Count Primes" ] &&
       cmp -s "$work/before-question.txt" "$work/after-question.txt"; then
      pass "size question: No wrote nothing and started nothing"
    else
      fail "size question: after No the file exists or a count started ('$(probe text 121)')"
    fi
  else
    fail "size question: no question for about 68 million primes"
  fi
else
  fail "size question: no file dialog"
fi

# ---- Esc cancels a count -------------------------------------------------------------
set_range "1" "10,000,000,000,000"
press Return
if wait_for_text 121 "^Cancel$" 20 && wait_for_text 102 "^Counting the primes\.\.\." 20; then
  shot 05-counting
  wait_for_text 102 "^Counting the primes\.\.\. [0-9]+%" 30 && pass "counting: the progress shows a percentage" ||
    fail "counting: no progress: '$(probe text 102 | head -1)'"
  press Escape
  if wait_for_text 102 "^Counting cancelled\.$" 30 && wait_for_text 121 "^Count Primes$" 5; then
    pass "Esc cancelled the count"
  else
    fail "Esc: result '$(probe text 102 | head -1)', button '$(probe text 121)'"
  fi
else
  fail "the long count did not start: '$(probe text 102 | head -1)', button '$(probe text 121)'"
fi

# ---- Back during a count stops it; Ranges then says so --------------------------------
press Return
if wait_for_text 121 "^Cancel$" 20; then
  click 123
  wait_for_text 330 "QVL-S-001" 30 && pass "Back left Ranges during a count" || fail "Back: footer '$(probe text 330)'"
  press ctrl+r
  if wait_for_text 330 "QVL-S-004" 10 && wait_for_text 102 "^Counting cancelled\.$" 10 &&
     [ "$(probe text 121)" = "Count Primes" ]; then
    pass "back on Ranges: Counting cancelled., Count Primes"
    shot 06-left-during-count
  else
    fail "back on Ranges: '$(probe text 102 | head -1)', button '$(probe text 121)'"
  fi
else
  fail "the count to leave did not start"
fi

# ---- Esc stops a list being written: whole lines of primes only ------------------------
stopped_list="$work/primes-stopped.txt"
set_range "1" "1,000,000,000"  # about 46 million primes: no question
click 122
if dialog=$(wait_for_window "Save the primes in the range" 20) && [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$(win_path "$stopped_list")"
  xdotool key Return
  if wait_for_text 102 "primes written so far" 60; then
    shot 07-writing
    press Escape
    if wait_for_text 102 "^Stopped - [0-9,]+ primes were written to .*primes-stopped\.txt before you cancelled\.$" 60; then
      written=$(probe text 102 | perl -ne 'print $1 =~ s/,//gr if /^Stopped - ([0-9,]+) primes/')
      lines=$(wc -l <"$stopped_list" 2>/dev/null || echo 0)
      if [ -f "$stopped_list" ] && [ "$lines" = "$written" ] && [ "$(tail -c 2 "$stopped_list" | od -An -c | tr -d ' ')" = '\r\n' ] &&
         ! grep -qvE $'^[0-9]+\r$' "$stopped_list" && [ "$(head -1 "$stopped_list" | tr -d '\r')" = 2 ]; then
        pass "stopped list: $written whole lines of primes from 2, as the message says"
      else
        fail "stopped list: $lines lines in the file, the message says $written"
      fi
    else
      fail "stopped list: result '$(probe text 102 | head -1)'"
    fi
  else
    shot 07-no-writing
    fail "stopped list: no progress: '$(probe text 102 | head -2)'"
  fi
else
  fail "stopped list: no file dialog"
fi

# ---- WM_CLOSE during a count ends the program with exit code 0 -----------------------
set_range "1" "10,000,000,000,000"
press Return
wait_for_text 121 "^Cancel$" 20 || fail "close: the count did not start"
probe close || fail "WM_CLOSE could not be posted"
if ! wait_for_exit "$quorvel_pid" 30; then
  fail "the program did not end within 30 s of WM_CLOSE"
  kill "$quorvel_pid" 2>/dev/null
elif [ "$exit_code" -eq 0 ]; then
  pass "closed during a count with exit code 0"
else
  fail "exit code $exit_code after WM_CLOSE"
fi

echo "screenshots: $shots/ranges-*.png"
if [ $failures -ne 0 ]; then echo "Ranges GUI test: $failures failure(s)"; exit 1; fi
echo "Ranges GUI test passed."
