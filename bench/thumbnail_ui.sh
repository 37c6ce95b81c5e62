#!/bin/sh
# The thumbnail as the user sees it, in the real program on an X server of its own (Xvfb): the
# 4 GiB file of bench/peers_common.sh (the sample's layout: 53200 x 39900 16-bit signed
# big-endian heights behind a 512-byte header, fully written) opened with its description
# stored, and the time from the click on OK in "Image Properties" to the thumbnail drawn on
# screen (tv_ui_watch: the click through XTEST, then the screen looked at every half
# millisecond until a square in the middle of the thumbnail holds three colours or more, where
# before it holds one). Warm (the file in the page cache) and cold (its cached pages dropped
# before every run), scaled as the sample is and unscaled; the program is started anew for
# every run. Prints the median and spread of each.
#
#   bench/thumbnail_ui.sh [FOLDER]      (default /tmp/tv-bench; about 4.3 GB of disk)
#
# Run from the source folder; TV_BIN may name the folder of ready tools (default: built here
# into build/bench/bin), TV_RUNS the runs per figure (default 5), TV_DISPLAY the display the
# X server takes (default :29), TV_COLD=0 skips the cold runs.
set -eu

dir=${1:-/tmp/tv-bench}
bin=${TV_BIN:-build/bench/bin}
runs=${TV_RUNS:-5}
display=${TV_DISPLAY:-:29}
temps="warm"
if [ "${TV_COLD:-1}" = 1 ]; then
    temps="warm cold"
fi

. "$(dirname "$0")/peers_common.sh"
need Xvfb xvfb
need xdotool xdotool
need fincore util-linux
build_tools tv_make_big_raw tessaview tv_seed_settings tv_ui_watch
mkdir -p "$dir"
big_file
echo "== OK in Image Properties to the thumbnail drawn, $raw, $runs runs each"
echo "   (load:$(uptime | sed 's/.*load average//'))"

Xvfb "$display" -screen 0 1600x1200x24 >/dev/null 2>&1 &
xvfb=$!
configs=""
trap 'kill $xvfb 2>/dev/null; [ -z "$configs" ] || rm -rf $configs' EXIT
export DISPLAY="$display"
sleep 1

# ui_run CONFIG: one start of the program on the file with the settings folder CONFIG; prints
# the seconds from OK to the thumbnail drawn.
ui_run() {
    XDG_CONFIG_HOME=$1 "$bin/tessaview" "$raw" >/dev/null 2>&1 &
    program=$!
    dialog=$(xdotool search --sync --onlyvisible --name '^Image Properties$' | head -1)
    sleep 0.5
    # OK sits at the dialog's bottom right, left of Cancel.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    # The thumbnail's middle, in the main window below the dialog.
    "$bin/tv_ui_watch" "click:$((X + WIDTH - 139)),$((Y + HEIGHT - 24))" Tessaview \
        --at 194 480 --colours 3 --timeout 60 | awk '/^seconds/ {print $2}'
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
}

for scaled in 1 0; do
    config=$(mktemp -d)
    configs="$configs $config"
    XDG_CONFIG_HOME=$config "$bin/tv_seed_settings" "$(basename "$raw")" --mode 16 --width "$W" \
        --height "$H" --skip "$HEADER" --swapped 1 --signed 1 --scaling "$scaled"
    [ "$scaled" = 1 ] && what="scaled (the sample's description)" || what="unscaled"
    echo "-- $what"
    for temp in $temps; do
        [ "$temp" = warm ] && cat "$raw" >/dev/null
        times=""
        i=1
        while [ "$i" -le "$runs" ]; do
            [ "$temp" = cold ] && drop "$raw"
            times="$times $(ui_run "$config")"
            i=$((i + 1))
        done
        echo $times | tr ' ' '\n' | sort -g | awk -v t="$temp" '
            {v[NR] = $1} END {printf "OK to thumbnail drawn                     %-4s %7.3f s (%s-%s)\n",
                              t, v[int((NR + 1) / 2)], v[1], v[NR]}'
    done
done
