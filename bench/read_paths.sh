#!/bin/sh
# How fast the whole-file view build reads, against the file read at all, on two fully written
# files: a 2 GiB 16-bit little-endian 32768 x 32768 file at 1:82 (399 x 399) and the 4 GiB file
# of bench/peers_common.sh (16-bit signed big-endian heights, the sample's layout) at 1:133
# (400 x 300); each scaled (over the thumbnail's range) and unscaled, warm and cold (the file's
# cached pages dropped before every run). For each: cat FILE > /dev/null, the positioned-read
# bound (tv_read_bound: a plain read loop of the mean path's read size), cold the disk's speed
# (dd iflag=direct bs=16M), ours (tv_bench_view --whole) as it chooses its way of reading and
# with each way forced, the ratios, and the way it took with both ways' times and its page
# faults. The load of the machine is printed with every set.
#
#   bench/read_paths.sh [FOLDER]      (default /tmp/tv-bench; about 6.4 GB of disk)
#
# Run from the source folder; TV_BIN may name the folder of ready tools (default: built here
# into build/bench/bin), TV_RUNS the runs per figure (default 3), TV_COLD=0 skips the cold runs.
set -eu

. "$(dirname "$0")/peers_common.sh"
bench_settings "$@"
need /usr/bin/time time
need fincore util-linux
build_tools tv_make_big_raw tv_bench_thumbnail tv_bench_view tv_read_bound
mkdir -p "$dir"
df -h "$dir"

# file PATH DESCRIPTION ZOOM: one file, scaled then unscaled, warm then cold.
file() {
    raw=$1 describe=$2 zoom=$3
    range=$("$bin/tv_bench_thumbnail" "$raw" $describe --scaled 1 |
        awk '/^range/ {split($2, r, /\.\./); print r[1], r[2]}')
    for scaled in 1 0; do
        ours="$bin/tv_bench_view $raw $describe --zoom $zoom --resample 1 --whole --out $dir/ours.png"
        if [ "$scaled" = 1 ]; then
            ours="$ours --scaled 1 --range $range"
            what="scaled ${range% *}..${range#* }"
        else
            ours="$ours --scaled 0"
            what="unscaled"
        fi
        echo "-- $raw ($(du -h "$raw" | cut -f1) on disk), whole file at Resample 1:$zoom, $what"
        for temp in $temps; do
            whole_file_reads $temp $ours
        done
    done
}

small=$dir/le16-32768.raw
if [ ! -f "$small" ] || [ "$(stat -c %s "$small")" != 2147483648 ]; then
    "$bin/tv_make_big_raw" "$small" --mode 16 --width 32768 --height 32768
fi
file "$small" "--mode 16 --width 32768 --height 32768" 82
big_file
file "$raw" "--mode 16 --width $W --height $H --header $HEADER --swapped 1 --signed 1" 133
