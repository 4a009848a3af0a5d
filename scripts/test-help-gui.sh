#!/usr/bin/env bash
# The help layer of Quorvel.exe under wine and Xvfb, driven with the keys a
# user presses and read from what the windows show: F1 twice opens one help
# window and Esc closes it; Go to a screen ID reads a typed ID (its answer,
# its greyed Open) and switches screens; F1 in a dialog opens its screen
# help; Find a command lists commands as the user types, leaves out the
# commands greyed while a count runs, and runs the chosen one; the About
# box in English (Australia) and in Arabic (mirrored, with the draft note),
# Privacy... and What's this?; Find a command in Arabic. Screenshots of the
# About boxes and the help windows go to build/windows/help-shots/ for review.
#   bash scripts/test-help-gui.sh     (needs the Windows build)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
probe_exe=build/windows/window_probe.exe
shots=build/windows/help-shots
for f in "$quorvel_exe" "$probe_exe"; do
  [ -e "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done
rm -rf "$shots" && mkdir -p "$shots"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }
check() {  # check DESCRIPTION ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$2' (expected '$3')"; fi
}

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT

probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
dialog() { probe "$@"; }  # the dialog in front is the window class "#32770"
STRIP=32602               # the grey screen ID at a dialog's foot
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
type_text() { xdotool type --delay 40 "$1"; sleep 0.5; }
wait_until() {  # wait_until SECONDS COMMAND...: until the command succeeds
  local deadline=$((SECONDS + $1)); shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.2; done
  return 1
}
# A dialog that has just appeared gets the keyboard a moment later.
dialog_titled() { [ "$(probe title '#32770')" = "$1" ] && sleep 0.5; }
no_dialog() { [ "$(probe count '#32770')" = 0 ]; }
help_windows_are() { [ "$(probe count QuorvelHelp)" = "$1" ]; }
shot_of() {  # shot_of NAME CLASS: the window of that class, cut out of the screen
  local rect
  rect=$(probe window-rect "$2") || { fail "no $2 window for the screenshot $1"; return; }
  set -- "$1" $rect
  import -window root -crop "${4}x${5}+${2}+${3}" +repage "$shots/$1.png" 2>/dev/null || fail "screenshot $1"
}
start_quorvel() {  # start_quorvel ARGS...: sets pid and main (the window's X id)
  wine "$quorvel_exe" "$@" >/dev/null 2>&1 &
  pid=$!
  main=
  wait_until 30 probe text 330 >/dev/null || return 1
  main=$(xdotool search --sync --onlyvisible --name "Quorvel 3" | head -1)
  [ -n "$main" ] && sleep 1
}
focus_main() { xdotool windowfocus --sync "$main" 2>/dev/null; sleep 0.3; }
stop_quorvel() {
  probe close
  wait_until 15 bash -c "! kill -0 $pid 2>/dev/null" || kill "$pid" 2>/dev/null
}

# ---- English (Australia) --------------------------------------------------------------
start_quorvel -lang en-AU || { fail "the main window did not appear"; exit 1; }

# F1 twice opens one help window; Esc closes it.
focus_main; key F1
if wait_until 10 help_windows_are 1; then
  check "F1 opens the help window, titled" "$(probe title QuorvelHelp)" "Quorvel - Help"
  probe child-text QuorvelHelp 101 >"$WINE_JOB_DIR/help.txt"
  grep -qF "Generate (QVL-S-003)" "$WINE_JOB_DIR/help.txt" &&
    grep -qF "Makes random primes: a general prime" "$WINE_JOB_DIR/help.txt" &&
    pass "the help window shows each screen's help" || fail "help text: $(head -c 200 "$WINE_JOB_DIR/help.txt")"
  grep -qF "QVL-S-005" <<<"$(probe child-text QuorvelHelp 102)" && pass "the help footer names QVL-S-005" ||
    fail "help footer: '$(probe child-text QuorvelHelp 102)'"
  shot_of help-window-en-AU QuorvelHelp
  focus_main; key F1; sleep 1
  check "F1 again keeps one help window" "$(probe count QuorvelHelp)" 1
  help=$(xdotool search --onlyvisible --name "Quorvel - Help" | head -1)
  xdotool windowfocus --sync "$help" 2>/dev/null; key Escape
  wait_until 5 help_windows_are 0 && pass "Esc closes the help window" || fail "the help window stayed after Esc"
else
  fail "F1 opened no help window"
fi

# Go to a screen ID: the answer to what is typed, Open greyed where it cannot open.
focus_main; key alt+s
if wait_until 10 dialog_titled "Go to a screen ID"; then
  check "Go to a screen ID carries its screen ID" "$(dialog child-text '#32770' $STRIP)" "QVL-S-009"
  goto_case() {  # goto_case TYPED FIRST_LINE OPEN
    key ctrl+a; key BackSpace; type_text "$1"
    local answer
    answer=$(dialog child-text '#32770' 102 | head -1)
    [ "$answer" = "$2" ] && [ "$(dialog child-enabled '#32770' 1)" = "$3" ] &&
      pass "Go to a screen ID: '$1' shows '$2', Open $3" ||
      fail "Go to a screen ID: '$1' shows '$answer', Open $(dialog child-enabled '#32770' 1) (expected '$2', $3)"
  }
  hint="Type the ID shown in grey at the foot of a window, for example QVL-S-003 or just 3."
  goto_case "qvl-s-10" "QVL-S-010  Quorvel closed unexpectedly" disabled
  goto_case "9" "QVL-S-009  Go to a screen ID" disabled
  goto_case "4294967299" "$hint" disabled
  goto_case "QVL-E-003" "$hint" disabled
  goto_case "004" "QVL-S-004  Prime Range" enabled
  # F1 in the dialog: its screen help, over it.
  key F1
  if wait_until 10 dialog_titled "Help - Go to a screen ID"; then
    body=$(dialog child-text '#32770' 101 | head -1)
    check "F1 in Go to a screen ID opens its help" "$body" "Go to a screen ID (QVL-S-009)"
    check "the screen help carries the help's screen ID" "$(dialog child-text '#32770' $STRIP)" "QVL-S-005"
    key Escape
    wait_until 5 dialog_titled "Go to a screen ID" || fail "Esc did not close the screen help"
  else
    fail "F1 in Go to a screen ID: '$(probe title '#32770')'"
  fi
  key Return
  wait_until 5 no_dialog
  wait_until 5 bash -c "[ \"\$(wine $probe_exe text 330 2>/dev/null | tr -d '\r')\" = QVL-S-004 ]" &&
    pass "Open switched to the Prime Range screen" || fail "after Open the screen is '$(probe text 330)'"
else
  fail "Alt+S opened '$(probe title '#32770')'"
fi

# Find a command: typing filters the live menu; Enter runs the command.
finder_lines() { dialog list '#32770' 102; }
focus_main; key alt+q
if wait_until 10 dialog_titled "Find a command"; then
  check "Find a command carries its screen ID" "$(dialog child-text '#32770' $STRIP)" "QVL-S-008"
  type_text "speed"
  check "'speed' lists Run Speed Test with its menu and key" "$(finder_lines)" "$(printf 'Run Speed Test\tBenchmark\tF5')"
  key ctrl+a; key BackSpace; type_text "qvl-s-00"
  check "'qvl-s-00' lists the screens 1-7 and 9" "$(finder_lines | cut -f1 | cut -c1-9 | tr '\n' ' ')" \
    "QVL-S-001 QVL-S-002 QVL-S-003 QVL-S-004 QVL-S-005 QVL-S-006 QVL-S-007 QVL-S-009 "
  key ctrl+a; key BackSpace; type_text "generate"
  check "'generate' selects the Generate command first" "$(finder_lines | head -1)" "$(printf 'Generate\tMenu bar\t')"
  key Return
  wait_until 5 no_dialog
  wait_until 5 bash -c "[ \"\$(wine $probe_exe text 330 2>/dev/null | tr -d '\r')\" = QVL-S-003 ]" &&
    pass "Find a command ran Generate" || fail "after Run the screen is '$(probe text 330)'"
else
  fail "Alt+Q opened '$(probe title '#32770')'"
fi

# While a job runs (a range count of ten trillion numbers, which takes
# minutes), the commands it greys are not offered. The count must still run
# when the finder closes, or the list proves nothing.
focus_main; key Escape  # back to Find
focus_main; key ctrl+r
if wait_until 10 bash -c "[ \"\$(wine $probe_exe text 330 2>/dev/null | tr -d '\r')\" = QVL-S-004 ]"; then
  probe paste 119 "1" && probe paste 120 "10,000,000,000,000" || fail "could not paste the range"
  focus_main; key Return
  if wait_until 20 bash -c "[ \"\$(wine $probe_exe text 121 2>/dev/null | tr -d '\r')\" = Cancel ]"; then
    key alt+q
    if wait_until 10 dialog_titled "Find a command"; then
      lines=$(finder_lines)  # nothing typed: every entry
      key Escape
      wait_until 5 no_dialog || fail "Esc left '$(probe title '#32770')' open"
      if [ "$(probe text 121)" = Cancel ]; then
        grep -q "^Copy Result" <<<"$lines" && grep -q "^Generate" <<<"$lines" &&
          ! grep -q "^Run Speed Test" <<<"$lines" && ! grep -q "^Compare All Methods" <<<"$lines" &&
          pass "while a count runs, Find a command lists Copy Result and Generate but not Run Speed Test" ||
          fail "the finder during a count: $(tr '\n\t' '|~' <<<"$lines" | head -c 600)"
      else
        fail "the count ended before the finder closed: '$(probe text 121)'"
      fi
    else
      fail "Alt+Q during a count opened '$(probe title '#32770')'"
    fi
    focus_main; key Escape  # cancels the count
    wait_until 30 bash -c "[ \"\$(wine $probe_exe text 121 2>/dev/null | tr -d '\r')\" = 'Count Primes' ]" ||
      fail "Esc did not cancel the count: '$(probe text 121)'"
  else
    fail "no count started: button '$(probe text 121)', result '$(probe text 102 | head -1)'"
  fi
else
  fail "Ctrl+R showed '$(probe text 330)'"
fi

# About: the English box, Privacy..., What's this? on a control.
focus_main; key alt+h; key a
if wait_until 10 dialog_titled "About Quorvel"; then
  box=$(dialog child-text '#32770' 204)
  head -1 <<<"$box" | grep -qxF "Version 3.19.0, build 1012, built 6 Dec 2026 08:52" &&
    grep -qxF "Language: English (Australia) (en-AU)" <<<"$box" && grep -qxF "This computer:" <<<"$box" &&
    grep -q "^Operating system: .* (build [0-9]*)$" <<<"$box" && grep -q "^Processor: ." <<<"$box" &&
    grep -q "^Logical processors: [1-9]" <<<"$box" && grep -q "^Vector instructions: AVX2 " <<<"$box" &&
    grep -q "^Fastest speed-test method here: " <<<"$box" && ! grep -q "Draft" <<<"$box" &&
    pass "About (en-AU): version, language without a draft note, this computer's system and processors" ||
    fail "About box text: $(head -c 400 <<<"$box")"
  check "About's heading" "$(dialog child-text '#32770' 202)" "Quorvel  3.19.0"
  check "About carries its screen ID" "$(dialog child-text '#32770' $STRIP)" "QVL-S-006"
  check "About reads left to right" "$(dialog layout '#32770')" "ltr"
  shot_of about-en-AU '#32770'
  key alt+p
  if wait_until 5 dialog_titled "Privacy"; then
    grep -qF "Quorvel sends nothing to Tessmark or anyone else" <<<"$(dialog child-text '#32770' 101)" &&
      pass "Privacy... shows the privacy statement" || fail "privacy text: $(dialog child-text '#32770' 101 | head -c 200)"
    key Return
    wait_until 5 dialog_titled "About Quorvel" || fail "Enter did not close the privacy box"
  else
    fail "Privacy... opened '$(probe title '#32770')'"
  fi
  rect=$(dialog child-rect '#32770' 205)
  set -- $rect
  xdotool mousemove $(($1 + 10)) $(($2 + 5)) click 3; sleep 0.8; key w
  if wait_until 5 bash -c "[ \"\$(wine $probe_exe count tooltips_class32 2>/dev/null | tr -d '\r')\" = 1 ]"; then
    pass "What's this? on a control shows the balloon"
    shot_of whats-this-en-AU tooltips_class32
    key shift
    wait_until 5 bash -c "[ \"\$(wine $probe_exe count tooltips_class32 2>/dev/null | tr -d '\r')\" = 0 ]" &&
      pass "a key takes the balloon away" || fail "the balloon stayed after a key"
  else
    fail "no balloon after What's this?"
  fi
  key Escape
  wait_until 5 no_dialog && pass "Esc closes About" || fail "About stayed after Esc"
else
  fail "Help > About opened '$(probe title '#32770')'"
fi
stop_quorvel

# ---- Arabic: the About box mirrored, with the draft note --------------------------------
start_quorvel -lang ar || { fail "the Arabic window did not appear"; exit 1; }
focus_main; key alt+h; key a
if wait_until 10 dialog_titled "حول Quorvel"; then
  box=$(dialog child-text '#32770' 204)
  check "About (ar) reads right to left" "$(dialog layout '#32770')" "rtl"
  grep -qF "مسودة: ترجمة عربية لم يراجعها بعد متحدث أصلي." <<<"$box" && grep -qF "اللغة: العربية (ar)" <<<"$box" &&
    pass "About (ar): the language and its draft note" || fail "Arabic About box: $(head -c 400 <<<"$box")"
  check "About (ar) carries its screen ID" "$(dialog child-text '#32770' $STRIP)" "QVL-S-006"
  shot_of about-ar '#32770'
  key Escape
  wait_until 5 no_dialog || fail "Arabic About stayed after Esc"
else
  fail "Arabic Help > About opened '$(probe title '#32770')'"
fi
# Find a command in Arabic: the translated menu words find their commands.
focus_main; key alt+q
if wait_until 10 dialog_titled "البحث عن أمر"; then
  probe set-clipboard "توليد" && key ctrl+v  # "generate", pasted: xdotool cannot type Arabic
  check "Find a command (ar): 'توليد' lists Generate on the menu bar, then its screen" \
    "$(finder_lines | cut -f1,2 | tr '\t\n' '~|')" "توليد~شريط القوائم|QVL-S-003 توليد~الشاشة|"
  key Return
  wait_until 5 no_dialog
  wait_until 5 bash -c "[ \"\$(wine $probe_exe text 330 2>/dev/null | tr -d '\r')\" = QVL-S-003 ]" &&
    pass "Find a command (ar) ran Generate" || fail "after Run (ar) the screen is '$(probe text 330)'"
else
  fail "Alt+Q (ar) opened '$(probe title '#32770')'"
fi

focus_main; key F1
if wait_until 10 help_windows_are 1; then
  check "the Arabic help window reads right to left" "$(probe layout QuorvelHelp)" "rtl"
  shot_of help-window-ar QuorvelHelp
else
  fail "F1 opened no Arabic help window"
fi
stop_quorvel

if [ $failures -ne 0 ]; then echo "help GUI test: $failures failure(s)"; exit 1; fi
echo "Help GUI test passed."
