# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need a private X server. Starts Xvfb on a display number it picks
# itself, waits until the server is ready and exports DISPLAY. The caller's cleanup ends it with
# stop_virtual_display (by process id, never by name).
#   start_virtual_display WORKDIR [Xvfb options...]
virtual_display_pid=

start_virtual_display() {
  local work=$1
  shift
  # -displayfd: the server chooses a free display and writes its number once it accepts clients.
  # -noreset: a client that disconnects (a polling xwininfo) must not reset the server under another.
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  virtual_display_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}

stop_virtual_display() {
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=
  fi
  return 0
}
