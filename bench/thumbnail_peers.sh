#!/bin/sh
# The thumbnail of a 4 GiB raw file (bench/peers_common.sh: 53200 x 39900 16-bit signed
# big-endian heights behind a 512-byte header, fully written), 400 x 300, in one run beside its
# peers, warm and cold (the file's cached pages dropped before every run of every tool):
#  - ours: tv_bench_thumbnail, the program's own build on the offscreen platform (range and
#    drawing passes, progress dialog, histograms, bitmap) and the picture saved as PNG;
#  - GDAL: gdal_translate -r nearest -outsize 400 300 over a VRT raw-raster description of the
#    same file, with the range given (its fastest form: no statistics pass), into a TIFF file;
#  - libvips: tv_peer_vips, raw load, byte swap, point subsample, levels, TIFF file, with its
#    worker threads and with one thread (ours and GDAL's run in one);
#  - the description as the sample gives it (swapped, signed, scaled) and unscaled.
# Prints the median, spread, CPU time and peak memory (max RSS) of each, and ours / peer.
#
#   bench/thumbnail_peers.sh [FOLDER]      (default /tmp/tv-bench; about 4.3 GB of disk)
#
# Run from the source folder; TV_BIN may name the folder of ready tools (default: built here
# into build/bench/bin), TV_RUNS the runs per figure (default 3), TV_TIMEOUT a time-out per run
# in seconds, TV_VIPS1=0 skips libvips with one thread.
set -eu

dir=${1:-/tmp/tv-bench}
bin=${TV_BIN:-build/bench/bin}
runs=${TV_RUNS:-3}

. "$(dirname "$0")/peers_common.sh"
peers
build_tools tv_make_big_raw tv_bench_thumbnail tv_peer_vips
mkdir -p "$dir"
df -h "$dir"
big_file
echo "== thumbnail 400 x 300 of $raw ($(du -h "$raw" | cut -f1) on disk), $runs runs each"

describe="--mode 16 --width $W --height $H --header $HEADER --swapped 1 --signed 1"
for scaled in 1 0; do
    ours="$bin/tv_bench_thumbnail $raw $describe --scaled $scaled --thumb 400 --out $dir/ours.png"
    if [ "$scaled" = 1 ]; then
        # The range the thumbnail finds is the one its levels spread over.
        range=$($ours | awk '/^range/ {split($2, r, /\.\./); print r[1], r[2]}')
        low=${range% *} high=${range#* }
        what="scaled $low..$high"
    else
        low=-32768 high=32767
        what="unscaled"
    fi
    gdal="gdal_translate -q -ot Byte -scale $low $high 0 255 -outsize 400 300 -r nearest $vrt $dir/gdal.tif"
    [ "$scaled" = 1 ] && vl=$low vh=$high || vl=0 vh=0
    vips="$bin/tv_peer_vips $raw $W $H $HEADER 1 1 point 133 0 0 $W $H $vl $vh $dir/vips.tif"
    echo "-- $what"
    for temp in warm cold; do
        measure "ours" $temp $ours; o=$median
        measure "gdal_translate" $temp $gdal; g=$median
        measure "libvips" $temp $vips; v=$median
        if [ "${TV_VIPS1:-1}" = 1 ]; then
            measure "libvips, one thread" $temp env VIPS_CONCURRENCY=1 $vips; v1=$median
            ratio "ours / libvips, one thread" "$o" "$v1"
        fi
        ratio "ours / gdal_translate" "$o" "$g"
        ratio "ours / libvips" "$o" "$v"
    done
    $ours
done
