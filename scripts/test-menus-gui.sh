#!/usr/bin/env bash
# The menus, the settings file and the start-up switches of Quorvel.exe
# under wine and Xvfb: -dumpmenus and -keycard and their exit codes, the
# keyboard card in headless Chromium and from File > Print, a start with a saved
# maximised window and saved choices, settings.json written on close with
# every key, a damaged settings.json kept as settings.bad.json, demo mode,
# and the switches whose features are not in this version.
#   bash scripts/test-menus-gui.sh     (needs the Windows build)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quorvel_exe=build/windows/Quorvel.exe
probe_exe=build/windows/window_probe.exe
for f in "$quorvel_exe" "$probe_exe"; do
  [ -e "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

source "$root/scripts/wine-env.sh"
wine_start
trap 'wine_stop' EXIT
work="$WINE_JOB_DIR/menus"
mkdir -p "$work"
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
wait_for_window() {
  for _ in $(seq 100); do probe text 330 >/dev/null && return 0; sleep 0.2; done
  return 1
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

# ---- -dumpmenus: written (exit 0), unwritable folder (exit 1), en-US spelling ----
wine "$quorvel_exe" -lang en-AU -dumpmenus "Z:$work/menus.txt" >/dev/null 2>&1
code=$?
if [ $code -eq 0 ] && grep -qxF '|&File|&Copy Result|Ctrl+Shift+C|201' "$work/menus.txt" &&
   grep -qxF '|&Options > &Certainty|&Maximum (Baillie-PSW + up to 63 rounds)||207' "$work/menus.txt" &&
   grep -qxF '|&Help|Licence a&greement and notices...||331' "$work/menus.txt"; then
  pass "-dumpmenus wrote the en-AU dump, exit 0"
else
  fail "-dumpmenus en-AU: exit $code, $(head -c 300 "$work/menus.txt" 2>/dev/null)"
fi
wine "$quorvel_exe" -lang en-US -dumpmenus "Z:$work/menus-us.txt" >/dev/null 2>&1
grep -qxF '|&Help|License a&greement and notices...||331' "$work/menus-us.txt" &&
  pass "-dumpmenus en-US spells License" || fail "-dumpmenus en-US: no License line"
wine "$quorvel_exe" -dumpmenus "Z:$work/no such folder/menus.txt" >/dev/null 2>&1
code=$?
[ $code -eq 1 ] && pass "-dumpmenus into a missing folder: exit 1" || fail "-dumpmenus unwritable: exit $code"
# A value switch standing last is ignored: the window starts as usual.
wine "$quorvel_exe" -dumpmenus >/dev/null 2>&1 &
pid=$!
if wait_for_window; then
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] && pass "-dumpmenus as the last argument starts the window (closed with exit 0)" ||
    fail "-dumpmenus as the last argument: exit '$exit_code' after closing the window"
else
  fail "-dumpmenus as the last argument: no window"
  kill "$pid" 2>/dev/null
fi

# ---- -keycard: written (exit 0), unwritable paths (exit 1), German menu names ----
wine "$quorvel_exe" -lang en-AU -keycard "Z:$work/card.html" >/dev/null 2>&1
code=$?
tr -d '\r' <"$work/card.html" >"$work/card-lf.html" 2>/dev/null
if [ $code -eq 0 ] && cmp -s "$work/card.html" "$work/card-lf.html" &&
   [ "$(head -1 "$work/card.html")" = "<!doctype html>" ] &&
   grep -qxF '<tr><th>Ctrl+Shift+C</th><td>File &gt; Copy Result</td></tr>' "$work/card.html" &&
   grep -qxF '<tr><td>Copy Result</td><th>Ctrl+Shift+C</th></tr>' "$work/card.html" &&
   grep -qxF '<tr class="m"><td>Benchmark &gt; Method</td><th>9 choices</th></tr>' "$work/card.html" &&
   grep -qxF '<tr><td>10 million (quick)</td><th></th></tr>' "$work/card.html" &&
   tail -c 15 "$work/card.html" | grep -qxF "</body></html>"; then
  pass "-keycard wrote the en-AU card (UTF-8, line feeds), exit 0"
else
  fail "-keycard en-AU: exit $code, $(head -c 300 "$work/card.html" 2>/dev/null)"
fi
wine "$quorvel_exe" -lang de -dumpmenus "Z:$work/menus-de.txt" >/dev/null 2>&1
wine "$quorvel_exe" -lang de -keycard "Z:$work/card-de.html" >/dev/null 2>&1
code=$?
copy_de=$(tr -d '\r' <"$work/menus-de.txt" | awk -F'|' '$5 == "201" { gsub("&", "", $3); print $3 }')
if [ $code -eq 0 ] && [ -n "$copy_de" ] && [ "$copy_de" != "Copy Result" ] &&
   grep -qxF "<tr><td>$copy_de</td><th>Ctrl+Shift+C</th></tr>" "$work/card-de.html" &&
   grep -qxF '<h2>Shortcut keys</h2>' "$work/card-de.html" &&
   grep -qxF '<tr><th>Ctrl+A</th><td>Select all the text in the box</td></tr>' "$work/card-de.html"; then
  pass "-keycard -lang de: German menu names ('$copy_de') beside English headings and keys"
else
  fail "-keycard de: exit $code, copy item '$copy_de'"
fi
for target in "no such folder/card.html" ""; do
  wine "$quorvel_exe" -keycard "Z:$work/$target" >/dev/null 2>&1
  code=$?
  [ $code -eq 1 ] && pass "-keycard into '${target:-the work folder itself}': exit 1" ||
    fail "-keycard '${target:-the work folder}': exit $code"
done
[ -e "$work/no such folder" ] && fail "-keycard made the missing folder"
ls "$work" | grep -q 'tm-save' && fail "-keycard left a temporary file: $(ls "$work")"

# ---- The card in a browser: one A4 page, a screenshot kept for review -------------
shots=build/windows/gui-shots
mkdir -p "$shots"
if command -v chromium >/dev/null; then
  chrome() { timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run \
               --user-data-dir="$work/chromium" --enable-logging=stderr --v=0 "$@" 2>>"$work/chromium.log"; }
  for lang in en de; do
    card="$work/card.html"; [ $lang = de ] && card="$work/card-de.html"
    rm -f "$shots/key-card-$lang.png" "$work/card-$lang.pdf"
    chrome --window-size=794,1123 --screenshot="$shots/key-card-$lang.png" "file://$card" >/dev/null
    chrome --print-to-pdf="$work/card-$lang.pdf" --no-pdf-header-footer "file://$card" >/dev/null
    [ -s "$shots/key-card-$lang.png" ] && pass "key card ($lang) screenshot: $shots/key-card-$lang.png" ||
      fail "key card ($lang): no screenshot"
    # The page tree's count: the card must print on one page.
    pages=$(grep -aoE '/Count [0-9]+' "$work/card-$lang.pdf" 2>/dev/null | head -1 | cut -d' ' -f2)
    [ "$pages" = 1 ] && pass "key card ($lang) prints on one page" || fail "key card ($lang): $pages printed pages"
  done
  grep -aE 'CONSOLE|Uncaught' "$work/chromium.log" >"$work/console.txt"
  [ ! -s "$work/console.txt" ] && pass "the key card raises no script or console errors" ||
    fail "the key card's console: $(head -c 300 "$work/console.txt")"
else
  echo "skip: no chromium, the card is not shown in a browser"
fi

# ---- The data folder the program uses under this prefix ----------------------------
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
data=$(winepath -u "$appdata\\Tessmark\\Quorvel" 2>/dev/null)
[ -n "$data" ] || { fail "no data folder"; exit 1; }
mkdir -p "$data"


# ---- A start with a saved maximised window and saved choices ------------------------
cat >"$data/settings.json" <<'JSON'
{
  "format": 1,
  "WinX": 120, "WinY": 90, "WinW": 1000, "WinH": 760, "WinMax": 1,
  "BaseTab": 3, "BenchSize": 0, "BenchMethod": 7, "BenchThreads": 1,
  "Certainty": 1, "GenType": 2, "GenBits": "512",
  "RangeFrom": "1000", "RangeTo": "2,000", "Unknown": "kept\tthrough"
}
JSON
wine "$quorvel_exe" >"$work/run1.out" 2>&1 &
pid=$!
if wait_for_window; then
  sleep 1
  placement=$(probe placement)
  [ "$placement" = "maximised 120 90 1120 850" ] && pass "saved maximised window restored ($placement)" ||
    fail "placement after start: '$placement'"
  [ "$(probe text 119)" = "1000" ] && [ "$(probe text 120)" = "2,000" ] && pass "range boxes restored" ||
    fail "range boxes '$(probe text 119)' '$(probe text 120)'"
  # Generate type 2 and size 512 (the defaults are RSA key primes and 2048).
  gen_type=$(probe text 115) gen_bits=$(probe text 116)
  [ "$gen_type" = "Safe prime (Diffie-Hellman)" ] && [ "$gen_bits" = "512" ] &&
    pass "Generate type and size restored" || fail "Generate type '$gen_type', size '$gen_bits'"
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "exit after the first start: $exit_code"
else
  fail "the main window did not appear"
  kill "$pid" 2>/dev/null
fi

# ---- settings.json written on close with the expected keys --------------------------
json="$data/settings.json"
tr -d '\r' <"$json" >"$work/settings.json"
missing=
for key in format WinX WinY WinW WinH WinMax BaseTab BenchSize BenchMethod BenchThreads Certainty \
           GraphicsCard GenType GenBits RangeFrom RangeTo Unknown; do
  grep -q "^  \"$key\": " "$work/settings.json" || missing="$missing $key"
done
[ -z "$missing" ] && pass "settings.json has every key" || fail "settings.json lacks:$missing"
head -2 "$work/settings.json" | grep -qx '  "format": 1,' || fail "format is not the first member"
for pair in '"WinMax": 1' '"WinX": 120' '"WinW": 1000' '"BaseTab": 3' '"BenchSize": 0' '"BenchMethod": 7' '"BenchThreads": 1' \
            '"Certainty": 1' '"GenType": 2' '"GenBits": "512"' '"RangeTo": "2,000"' '"Unknown": "kept\u0009through"'; do
  grep -qF "$pair" "$work/settings.json" || fail "settings.json: no $pair"
done
# The menu choices have no control to read: they are written from the
# window's state at close, so finding each saved one again (not its
# default: BenchSize 1, BenchMethod -2, BenchThreads 0, Certainty 0, BaseTab 2)
# shows it was applied at start.
applied=
for pair in '"BenchSize": 0' '"BenchMethod": 7' '"BenchThreads": 1' '"Certainty": 1' '"BaseTab": 3'; do
  grep -qF "$pair" "$work/settings.json" || applied="$applied [$pair]"
done
[ -z "$applied" ] && pass "saved menu choices applied at start and written back at close" ||
  fail "saved choices not applied at start, not written back:$applied"

# ---- A damaged file is kept as settings.bad.json; the defaults are written ---------
printf '{"BaseTab": {"nested": 1}}' >"$json"
rm -f "$data/settings.bad.json"
wine "$quorvel_exe" >"$work/run2.out" 2>&1 &
pid=$!
if wait_for_window; then
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "exit after the damaged start: $exit_code"
else
  fail "the main window did not appear with a damaged settings.json"
  kill "$pid" 2>/dev/null
fi
[ "$(cat "$data/settings.bad.json" 2>/dev/null)" = '{"BaseTab": {"nested": 1}}' ] &&
  pass "damaged settings.json kept as settings.bad.json" || fail "no settings.bad.json copy"
grep -qF '"BaseTab": 2' "$json" && grep -qF '"BenchSize": 1' "$json" && grep -qF '"BenchMethod": -2' "$json" &&
  pass "defaults written after a damaged file" || fail "settings.json after the damaged start: $(head -c 300 "$json")"

# ---- Choices made through the menu with the keyboard reach settings.json ---------
rm -f "$json" "$data/settings.bad.json"
wine "$quorvel_exe" debug=yes >"$work/run4.out" 2>&1 &
pid=$!
if wait_for_window && wid=$(xdotool search --onlyvisible --name Quorvel | head -1) && [ -n "$wid" ]; then
  sleep 1
  xdotool windowfocus --sync "$wid" 2>/dev/null
  # Options > Certainty > Maximum, then Benchmark > Primes to Find > 10 million.
  for keys in "alt+o c m" "alt+b p 1"; do
    for key in $keys; do xdotool key --clearmodifiers "$key"; sleep 0.4; done
    sleep 0.5
  done
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "exit after the menu choices: $exit_code"
  grep -qF '"Certainty": 1' "$json" && grep -qF '"BenchSize": 0' "$json" &&
    pass "Maximum and 10 million chosen from the menu were saved" ||
    fail "menu choices not in settings.json: $(tr -d '\r' <"$json" | tr '\n' ' ' | head -c 400)"
  log_file="$data/diagnostic.log"
  grep -q "command: Maximum" "$log_file" 2>/dev/null && grep -q "command: 10 million" "$log_file" &&
    pass "menu commands logged by their item names" || fail "no command lines in the diagnostic log"
else
  fail "no window for the menu choices"
  kill "$pid" 2>/dev/null
fi

# ---- File > Print the keyboard and mouse card: written to the temporary folder,
# opened by its full path in the browser; QVL-E-004 when it cannot be ----------
# The browser is a command that keeps the file and the path it was given, so
# no real browser starts on the display.
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
temp_card="$temp/Quorvel keyboard and mouse card.html"
browser="$work/browser.cmd"
printf '@copy /y "%%~1" "Z:%s\\seen.html" >nul\r\n@echo %%~1>"Z:%s\\seen-path.txt"\r\n' \
  "${work//\//\\}" "${work//\//\\}" >"$browser"
set_browser() { wine reg add 'HKCR\htmlfile\shell\open\command' /ve /d "$1" /f >/dev/null 2>&1; }
set_browser "\"Z:${browser//\//\\}\" \"%1\""
wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
print_card() {  # File > Print the keyboard and mouse card... with the keyboard
  # A click on the result page makes the window active again after the
  # browser started.
  xdotool mousemove --window "$wid" 400 300 click 1
  sleep 0.3
  xdotool windowfocus --sync "$wid" 2>/dev/null
  for key in alt+f k; do xdotool key --clearmodifiers "$key"; sleep 0.4; done
}
wait_for_box() {
  for _ in $(seq 50); do probe message-box >"$work/box.txt" && return 0; sleep 0.2; done
  return 1
}
rm -rf "$temp_card" "$work/seen.html" "$work/seen-path.txt"
wine "$quorvel_exe" -lang en-AU >"$work/print.out" 2>&1 &
pid=$!
if [ -n "$temp" ] && wait_for_window && wid=$(xdotool search --onlyvisible --name Quorvel | head -1) && [ -n "$wid" ]; then
  sleep 1
  print_card
  for _ in $(seq 50); do [ -s "$work/seen-path.txt" ] && break; sleep 0.2; done
  seen_path=$(tr -d '\r' <"$work/seen-path.txt" 2>/dev/null | sed 's/ *$//')
  if cmp -s "$temp_card" "$work/card.html" && cmp -s "$work/seen.html" "$work/card.html" &&
     [ "$(winepath -u "$seen_path" 2>/dev/null)" = "$temp_card" ] && ! probe message-box >/dev/null; then
    pass "File > Print: the card in the temporary folder, opened by its full path ($seen_path)"
  else
    fail "File > Print: browser got '$seen_path', card $(wc -c <"$temp_card" 2>/dev/null) bytes, box '$(probe message-box | head -2 | tr '\n' ' ')'"
  fi
  # A folder in the card's place: nothing can be written.
  rm -f "$temp_card" "$work/seen.html"
  mkdir -p "$temp_card"
  print_card
  if wait_for_box && grep -qF "QVL-E-004" "$work/box.txt" && [ ! -e "$work/seen.html" ]; then
    pass "File > Print with the card's file blocked: error QVL-E-004, no browser"
    import -window root "$shots/key-card-error.png" 2>/dev/null
  else
    fail "File > Print blocked: box '$(tr '\n' ' ' <"$work/box.txt" | head -c 200)'"
  fi
  xdotool key Return; sleep 0.5
  rmdir "$temp_card"
  # Nothing to open it: the association names a program that is not there.
  set_browser "\"Z:${work//\//\\}\\no-such-browser.exe\" \"%1\""
  print_card
  if wait_for_box && grep -qF "QVL-E-004" "$work/box.txt" && [ -s "$temp_card" ]; then
    pass "File > Print with no program to open the card: error QVL-E-004 (the card is written)"
  else
    fail "File > Print unopened: box '$(tr '\n' ' ' <"$work/box.txt" | head -c 200)'"
  fi
  xdotool key Return; sleep 0.5
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "exit after File > Print: $exit_code"
else
  fail "no window for File > Print (temporary folder '$temp')"
  kill "$pid" 2>/dev/null
fi

# ---- Demo mode neither reads nor writes settings.json -----------------------------
# Saved values the window would show: demo mode must show the defaults
# (From 1, To 1,000,000, RSA key primes of 2048 bits).
cat >"$json" <<'JSON'
{
  "format": 1,
  "GenType": 2, "GenBits": "512", "RangeFrom": "1000", "RangeTo": "2,000"
}
JSON
cp "$json" "$work/before-demo.json"
wine "$quorvel_exe" -demo >"$work/run3.out" 2>&1 &
pid=$!
if wait_for_window; then
  sleep 1
  demo_seen="$(probe text 119)|$(probe text 120)|$(probe text 116)|$(probe text 115)"
  [ "$demo_seen" = "1|1,000,000|2048|RSA key primes (p, q and n)" ] && pass "demo mode did not read settings.json" ||
    fail "demo mode shows saved values: '$demo_seen'"
  close_and_wait "$pid"
  cmp -s "$json" "$work/before-demo.json" && pass "demo mode left settings.json alone" || fail "demo mode changed settings.json"
else
  fail "no window in demo mode"
  kill "$pid" 2>/dev/null
fi

# ---- Switches whose features are not in this version --------------------------
# A windowless mode ends at once with its own "not done" exit code and a
# line on the console and in the log, never a window that waits.
not_built_cases=(
  "1|-selftest: the self-test is not in this version (exit code 1)|-selftest"
  "2|-selftest: the self-test is not in this version (exit code 2)|-selftest -out Z:$work/selftest.txt"
  "2|/bench: the headless benchmark is not in this version (exit code 2)|/bench 1 0"
)
rm -f "$data/diagnostic.log"
for entry in "${not_built_cases[@]}"; do
  IFS='|' read -r expected line arguments <<<"$entry"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  timeout 60 wine "$quorvel_exe" $arguments debug=yes >"$work/not-built.out" 2>&1
  code=$?
  window=$(probe text 330)
  if [ $code -eq "$expected" ] && [ -z "$window" ] && grep -qxF "Quorvel: $line" <(tr -d '\r' <"$work/not-built.out") &&
     grep -qF "command line: $line" "$data/diagnostic.log" 2>/dev/null; then
    pass "$arguments: exit $code, no window, said so on the console and in the log"
  else
    fail "$arguments: exit $code (expected $expected), window '$window', console '$(tr -d '\r' <"$work/not-built.out" | head -c 200)'"
    [ -n "$window" ] && probe close
  fi
done
[ -e "$work/selftest.txt" ] && fail "-selftest -out wrote a report"
# The menu dump comes first in the start-up and runs; the self-test after it is only named.
rm -f "$work/menus-first.txt"
wine "$quorvel_exe" -dumpmenus "Z:$work/menus-first.txt" -selftest >"$work/not-built.out" 2>&1
code=$?
[ $code -eq 0 ] && [ -s "$work/menus-first.txt" ] &&
  grep -qxF "Quorvel: -selftest: the self-test is not in this version" <(tr -d '\r' <"$work/not-built.out") &&
  pass "-dumpmenus before -selftest: the dump is written (exit 0), the self-test named" ||
  fail "-dumpmenus -selftest: exit $code, console '$(tr -d '\r' <"$work/not-built.out" | head -c 200)'"
# So does the keyboard card.
rm -f "$work/card-first.html"
wine "$quorvel_exe" -keycard "Z:$work/card-first.html" -selftest >"$work/not-built.out" 2>&1
code=$?
[ $code -eq 0 ] && [ -s "$work/card-first.html" ] &&
  grep -qxF "Quorvel: -selftest: the self-test is not in this version" <(tr -d '\r' <"$work/not-built.out") &&
  pass "-keycard before -selftest: the card is written (exit 0), the self-test named" ||
  fail "-keycard -selftest: exit $code, console '$(tr -d '\r' <"$work/not-built.out" | head -c 200)'"
# The graphics-card switches change a window run: it starts, and says above the hint that they were not used.
wine "$quorvel_exe" /gpu1 /oclcpu >"$work/gpu.out" 2>&1 &
pid=$!
if wait_for_window; then
  sleep 1
  probe text 102 >"$work/gpu-result.txt"
  if [ "$(probe visible 102)" = visible ] &&
     grep -qxF "The graphics card is not in this version of Quorvel: the switch /oclcpu was not used." "$work/gpu-result.txt" &&
     grep -qxF "The graphics card is not in this version of Quorvel: the switch /gpu was not used." "$work/gpu-result.txt" &&
     grep -qF "Enter a number above" "$work/gpu-result.txt"; then
    pass "/gpu1 /oclcpu: the window says the graphics card is not in this version"
  else
    fail "/gpu1 /oclcpu: the result area reads '$(head -c 300 "$work/gpu-result.txt")' ($(probe visible 102))"
  fi
  close_and_wait "$pid"
  [ "$exit_code" = 0 ] || fail "/gpu1 /oclcpu: exit '$exit_code' after closing"
  grep -qxF "Quorvel: /gpu: the graphics card is not in this version" <(tr -d '\r' <"$work/gpu.out") ||
    fail "/gpu1 /oclcpu: no console line: '$(tr -d '\r' <"$work/gpu.out" | head -c 200)'"
else
  fail "/gpu1 /oclcpu: no window"
  kill "$pid" 2>/dev/null
fi

if [ $failures -ne 0 ]; then echo "menus and settings GUI test: $failures failure(s)"; exit 1; fi
echo "Menus and settings GUI test passed."
