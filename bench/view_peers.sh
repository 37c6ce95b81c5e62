#!/bin/sh
# The view of a 4 GiB raw file (bench/peers_common.sh: 53200 x 39900 16-bit signed big-endian
# heights behind a 512-byte header, fully written), 400 x 300 pixels, in one run beside its
# peers, warm and cold (the file's cached pages dropped before every run of every tool):
#  - the whole file at Resample (1:133), and beside it the time to read the file at all (cat
#    FILE > /dev/null, the page-cache copy bound; a plain positioned-read loop of the mean
#    path's read size, tv_read_bound; cold, dd iflag=direct bs=16M, the disk's speed), ours as
#    it chooses its way of reading and with each way forced, each from its own timing (no
#    process start), ours against each, and the way it took;
#  - a region at Resample 1:8 and 1:64 and at Skip 1:64, its top-left at (X0, Y0);
#  - ours: tv_bench_view, the program's own build on the offscreen platform (reading and
#    reduction, progress dialog, histograms, filter pass, bitmap) and the picture saved as PNG;
#  - GDAL: gdal_translate -outsize 400 300 -r average (Resample) or nearest (Skip), -srcwin for
#    a region, over a VRT raw-raster description of the same file, range given, into TIFF;
#  - libvips: tv_peer_vips, raw load, byte swap, crop, shrink (Resample) or point subsample
#    (Skip), levels, TIFF file, with its worker threads and with one thread;
#  - the description as the sample gives it (swapped, signed, scaled by the thumbnail's range)
#    and unscaled.
# Prints the median, spread, CPU time and peak memory (max RSS) of each, and ours / peer.
#
#   bench/view_peers.sh [FOLDER]      (default /tmp/tv-bench; about 4.3 GB of disk)
#
# Run from the source folder; TV_BIN may name the folder of ready tools (default: built here
# into build/bench/bin), TV_RUNS the runs per figure (default 3), TV_TIMEOUT a time-out per run
# in seconds, TV_VIPS1=0 skips libvips with one thread, TV_COLD=0 skips the cold runs.
set -eu

. "$(dirname "$0")/peers_common.sh"
bench_settings "$@"
peers
build_tools tv_make_big_raw tv_bench_thumbnail tv_bench_view tv_read_bound tv_peer_vips
mkdir -p "$dir"
df -h "$dir"
big_file
echo "== view 400 x 300 of $raw ($(du -h "$raw" | cut -f1) on disk), $runs runs each"

X0=13600
Y0=10200
describe="--mode 16 --width $W --height $H --header $HEADER --swapped 1 --signed 1"
range=$("$bin/tv_bench_thumbnail" "$raw" $describe --scaled 1 |
    awk '/^range/ {split($2, r, /\.\./); print r[1], r[2]}')
low=${range% *} high=${range#* }

# view NAME ZOOM RESAMPLE X Y [--whole]: one reduction, scaled then unscaled, warm then cold.
view() {
    name=$1 zoom=$2 resample=$3 x=$4 y=$5
    shift 5
    cols=$((400 * zoom)) rows=$((300 * zoom))
    [ "$resample" = 1 ] && r=average || r=nearest
    [ "$resample" = 1 ] && kind=average || kind=point
    for scaled in 1 0; do
        if [ "$scaled" = 1 ]; then
            ours="$bin/tv_bench_view $raw $describe --scaled 1 --range $low $high"
            gl=$low gh=$high vl=$low vh=$high what="scaled $low..$high"
        else
            ours="$bin/tv_bench_view $raw $describe --scaled 0"
            gl=-32768 gh=32767 vl=0 vh=0 what="unscaled"
        fi
        ours="$ours --zoom $zoom --resample $resample --x $x --y $y $* --out $dir/ours.png"
        gdal="gdal_translate -q -ot Byte -scale $gl $gh 0 255 -srcwin $x $y $cols $rows -outsize 400 300 -r $r $vrt $dir/gdal.tif"
        vips="$bin/tv_peer_vips $raw $W $H $HEADER 1 1 $kind $zoom $x $y $cols $rows $vl $vh $dir/vips.tif"
        echo "-- $name, $what"
        for temp in $temps; do
            if [ "$name" = "whole file at Resample" ]; then
                whole_file_reads $temp $ours
            fi
            measure "ours" $temp $ours; o=$median
            measure "gdal_translate" $temp $gdal; g=$median
            measure "libvips" $temp $vips; v=$median
            if [ "${TV_VIPS1:-1}" = 1 ]; then
                measure "libvips, one thread" $temp env VIPS_CONCURRENCY=1 $vips; v1=$median
            fi
            ratio "ours / gdal_translate" "$o" "$g"
            ratio "ours / libvips" "$o" "$v"
            if [ "${TV_VIPS1:-1}" = 1 ]; then
                ratio "ours / libvips, one thread" "$o" "$v1"
            fi
        done
        $ours
    done
}

view "whole file at Resample" 133 1 0 0 --whole
view "region at Resample 1:8" 8 1 $X0 $Y0
view "region at Resample 1:64" 64 1 $X0 $Y0
view "region at Skip 1:64" 64 0 $X0 $Y0
