# Sourced by the scripts that run Windows executables under wine: a private
# prefix and display per job, so runs never share state.
#   source scripts/wine-env.sh; wine_start; wine prog.exe; wine_stop
wine_start() {
  WINE_JOB_DIR="$(mktemp -d /tmp/quorvel-wine.XXXXXX)"
  export HOME="$WINE_JOB_DIR" WINEPREFIX="$WINE_JOB_DIR/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  export POCL_CACHE_DIR="$WINE_JOB_DIR/pocl"
  local display=$((90 + RANDOM % 400))
  while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  WINE_XVFB_PID=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  wineboot -i >/dev/null 2>&1
  wine winecfg -v win10 >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  wineserver -p 60 >/dev/null 2>&1
}

wine_stop() {
  wineserver -k 2>/dev/null || true
  [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null || true
  [ -n "${WINE_JOB_DIR:-}" ] && rm -rf "$WINE_JOB_DIR"
}

# Shared by the window tests; each script defines probe (window_probe.exe).
wait_for_text() {  # wait_for_text CONTROL PATTERN SECONDS: until the control's text matches
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    # Read the whole text before matching: grep -q stops reading at the first
    # match, and under pipefail the probe's broken pipe would count as no match.
    grep -qE "$2" <<<"$(probe text "$1")" && return 0
    sleep 0.3
  done
  return 1
}
wait_for_exit() {  # wait_for_exit PID SECONDS: sets exit_code (empty when still running)
  exit_code=
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; exit_code=$?; return 0; fi
    sleep 0.2
  done
  return 1
}
