# What the window tests share; sourced. `need_x_server WORKDIR` exits 77 (skipped) where no
# virtual X server can start; `in_window PROGRAM ARGS...` runs a program on one at 1280 x 800
# with Mesa's software renderer.

# Under the sanitizers the test environment names libraries to preload into the program.
preload=(env ${STAGBOW_WINDOW_PRELOAD:+LD_PRELOAD="$STAGBOW_WINDOW_PRELOAD"})
export LIBGL_ALWAYS_SOFTWARE=1

need_x_server() {
  if ! command -v xvfb-run >/dev/null; then
    echo "skipped: xvfb-run is not installed (scripts/setup installs it)"
    exit 77
  fi
  if ! xvfb-run -a -s "-screen 0 1280x800x24" true 2>"$1/probe.err"; then
    echo "skipped: no X server could start: $(tail -1 "$1/probe.err")"
    exit 77
  fi
}

in_window() {
  xvfb-run -a -s "-screen 0 1280x800x24" "${preload[@]}" "$@"
}
