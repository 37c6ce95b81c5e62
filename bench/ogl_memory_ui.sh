#!/bin/sh
# The memory the 3D view adds at the largest sizes File > Options allows, in the real program
# on an X server of its own (Xvfb), driven by real clicks and keys (xdotool): a 32768 x 32768
# 16-bit file (2 GiB), File > Options with the View and the 3D window at 16384 x 16384,
# Reduction 2 and Redraw with the 3D view off; then the 3D view switched on (Ctrl+D, which
# builds the view) and Redraw again, TV_REDRAWS times in all (default 5: each re-plots the
# surface, and OpenGL's software renderer keeps more with the first few frames of a large
# surface, up to a ceiling). For each step it prints the resident memory once the
# program is idle again and the peak during the step (VmHWM, reset before each step), and
# after the last step the largest mappings of the process (/proc/PID/smaps): the X server's
# shared memory (memfd:xorg) holds the windows' backing stores.
#
#   bench/ogl_memory_ui.sh [FOLDER]      (default /tmp/tv-bench; 2 GiB of disk for the file)
#
# Run from the source folder. TV_RAW may name a ready 16-bit 32768 x 32768 file (then read as
# unswapped, unsigned: the memory does not depend on the heights); otherwise the file is made
# in FOLDER. TV_BIN may name the folder of ready tools (default: built here into
# build/bench/bin), TV_DISPLAY the display the X server takes (default :29), TV_SIZE the
# options' View size and TV_OGL_SIZE their 3D window size (both by default 16384).
set -eu

dir=${1:-/tmp/tv-bench}
bin=${TV_BIN:-build/bench/bin}
display=${TV_DISPLAY:-:29}
size=${TV_SIZE:-16384}
ogl=${TV_OGL_SIZE:-16384}
redraws=${TV_REDRAWS:-5}
runs=1

. "$(dirname "$0")/peers_common.sh"
need Xvfb xvfb
need xdotool xdotool
build_tools tv_make_big_raw tessaview tv_seed_settings
if [ -n "${TV_RAW:-}" ]; then
    raw=$TV_RAW
    swapped=0 signed=0
else
    mkdir -p "$dir"
    raw=$dir/big16-32768.raw
    [ -f "$raw" ] && [ "$(stat -c %s "$raw")" = 2147483648 ] ||
        "$bin/tv_make_big_raw" "$raw" --mode 16 --width 32768 --height 32768
    swapped=1 signed=1
fi

Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
config=$(mktemp -d)
program=""
trap '[ -z "$program" ] || kill $program 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf $config' EXIT
export DISPLAY="$display"
sleep 1
XDG_CONFIG_HOME=$config "$bin/tv_seed_settings" "$(basename "$raw")" --mode 16 --width 32768 \
    --height 32768 --swapped "$swapped" --signed "$signed"

mib() { awk -v k="$1" 'BEGIN {printf "%6.0f MiB", k / 1024}'; }
status() { awk -v f="$1" '$1 == f ":" {print $2}' "/proc/$program/status"; }
cpu() { awk '{print $14 + $15}' "/proc/$program/stat"; }

# idle: waits until the program has used no CPU for 2 s (answering the one-time "3D View"
# message about a reduced surface with Return when it shows), at most 10 minutes.
idle() {
    quiet=0 last=$(cpu) waited=0
    while [ "$quiet" -lt 4 ] && [ "$waited" -lt 1200 ]; do
        sleep 0.5
        waited=$((waited + 1))
        if told=$(xdotool search --onlyvisible --name '^3D View$' 2>/dev/null | head -1) &&
            [ -n "$told" ]; then
            xdotool windowfocus --sync "$told" key Return
            quiet=0
            continue
        fi
        now=$(cpu)
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
    done
}

# step LABEL: after the step's input, its memory.
step() {
    idle
    printf '%-36s resident %s   peak %s\n' "$1" "$(mib "$(status VmRSS)")" "$(mib "$(status VmHWM)")"
    echo 5 >"/proc/$program/clear_refs"
}

# click WINDOW X Y: a click at a point of the window.
click() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# field WINDOW X Y VALUE: a number typed into the field at that point.
field() {
    click "$1" "$2" "$3"
    xdotool key ctrl+a type "$4"
}

echo "== the 3D view at the options' largest sizes: $raw, View ${size} x ${size}, 3D window ${ogl} x ${ogl}"
XDG_CONFIG_HOME=$config "$bin/tessaview" "$raw" >/dev/null 2>&1 &
program=$!
dialog=$(xdotool search --sync --onlyvisible --name '^Image Properties$' | head -1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH - 139)) $((Y + HEIGHT - 24)) click 1
main=$(xdotool search --sync --onlyvisible --name '^Tessaview$' | head -1)
step "opened, thumbnail drawn"

click "$main" 19 8  # File
sleep 0.5
click "$main" 62 95  # Options...
options=$(xdotool search --sync --onlyvisible --name '^Options$' | head -1)
sleep 0.5
field "$options" 145 241 "$size"
field "$options" 252 241 "$size"
field "$options" 145 268 "$ogl"
field "$options" 252 268 "$ogl"
eval "$(xdotool getwindowgeometry --shell "$options")"
xdotool mousemove $((X + WIDTH - 138)) $((Y + HEIGHT - 24)) click 1
step "Options OK"

field "$main" 218 40 2  # Reduction
xdotool key Tab
click "$main" 373 40  # Redraw
step "Reduction 2, Redraw, 3D view off"
click "$main" 373 40
step "Redraw again, 3D view off"
off=$(status VmRSS)

xdotool windowfocus --sync "$main" key ctrl+d
step "3D view on (Ctrl+D)"
click "$main" 373 40
step "Redraw, 3D view on"
on=$(status VmRSS)
printf '%-36s          %s\n' "the 3D view adds" "$(mib $((on - off)))"
i=2
while [ "$i" -le "$redraws" ]; do
    click "$main" 373 40
    step "Redraw $i, 3D view on"
    i=$((i + 1))
done
if [ "$redraws" -gt 1 ]; then
    on=$(status VmRSS)
    printf '%-36s          %s\n' "the 3D view adds, after $redraws redraws" "$(mib $((on - off)))"
fi

for w in $(xdotool search --onlyvisible --name '^Tessaview'); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    printf '   window %5d x %-5d  %s\n' "$WIDTH" "$HEIGHT" "$(xdotool getwindowname "$w")"
done
echo "-- the largest mappings"
awk '/^[0-9a-f]+-[0-9a-f]+ / {name = NF > 5 ? $6 : "[anon]"}
     /^Rss:/ && $2 >= 8192 {printf "   %6.0f MiB  %s\n", $2 / 1024, name}' "/proc/$program/smaps" |
    sort -rn | head -12
