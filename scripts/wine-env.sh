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
