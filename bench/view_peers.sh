#!/bin/sh
# The view build's reading and reduction of two 4 GiB - 1 byte raw files (16-bit 46340 x 46340,
# 8-bit 65535 x 65536), in one run:
#  - ours on a 400 x 300 view at (0, 0): the row path, Skip at 1:8 and 1:64, Resample at 1:8,
#    1:32 and 1:64, warm and cold;
#  - the whole file averaged: ours (Resample at the smallest zoom whose view of at most
#    400 x 300 fits the file), GDAL's gdal_translate -outsize 400 300 -r average over a VRT
#    raw-raster description of the same file, and libvips's vips shrink (over a copy of the file
#    in its own format, made once), warm and cold.
# Reports the elapsed seconds and the peak memory (max RSS) of each process.
#
#   bench/view_peers.sh [FOLDER]      (default /tmp/tv-bench)
#
# Run from the source folder; TV_BIN may name the folder of tv_make_big_raw and tv_bench_view
# (default: built here into build/bench/bin), TV_RUNS the number of rounds (default 1). Needs about 9 GB of disk for
# the libvips copies; the raw files themselves are sparse.
set -eu

dir=${1:-/tmp/tv-bench}
bin=${TV_BIN:-build/bench/bin}
runs=${TV_RUNS:-1}

. "$(dirname "$0")/peers_common.sh"
build_tools tv_make_big_raw tv_bench_view
need gdal_translate gdal-bin
need vips libvips-tools
need /usr/bin/time time
mkdir -p "$dir"
df -h "$dir"

bench() {
    depth=$1 width=$2 height=$3 type=$4 format=$5
    big_file "$depth" "$width" "$height" "$type"
    v=$dir/big$depth.v
    if [ ! -f "$v" ]; then
        vips rawload "$raw" "$v" "$width" "$height" 1 --format "$format"
    fi
    echo "== $depth-bit $width x $height ($(du -h "$raw" | cut -f1) on disk)"
    ours="$bin/tv_bench_view $raw --mode $depth --width $width --height $height"
    i=1
    while [ "$i" -le "$runs" ]; do
        for t in "--row --resample 0" "--zoom 8 --resample 0" "--zoom 64 --resample 0" \
            "--zoom 8 --resample 1" "--zoom 32 --resample 1" "--zoom 64 --resample 1"; do
            measure "ours $t cold" $ours $t --cold
            measure "ours $t warm" $ours $t
        done
        i=$((i + 1))
    done

    zoom=$(( (width + 399) / 400 ))
    z2=$(( (height + 299) / 300 ))
    [ "$z2" -gt "$zoom" ] && zoom=$z2
    whole="$ours --zoom $zoom --resample 1 --whole"
    gdal="gdal_translate -q -outsize 400 300 -r average $dir/big$depth.vrt $dir/gdal$depth.tif"
    hs=$(awk "BEGIN {print $width / 400}")
    vs=$(awk "BEGIN {print $height / 300}")
    vipscmd="vips shrink $v $dir/vips$depth.v $hs $vs"
    echo "-- the whole file averaged (ours at 1:$zoom)"
    i=1
    while [ "$i" -le "$runs" ]; do
        drop "$raw"
        measure "ours whole cold #$i" $whole
        drop "$raw"
        measure "gdal whole cold #$i" $gdal
        drop "$v"
        measure "vips whole cold #$i" $vipscmd
        measure "ours whole warm #$i" $whole
        measure "gdal whole warm #$i" $gdal
        measure "vips whole warm #$i" $vipscmd
        i=$((i + 1))
    done
    $whole
}

bench 16 46340 46340 UInt16 ushort
bench 8 65535 65536 Byte uchar
