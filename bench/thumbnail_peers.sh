#!/bin/sh
# The thumbnail build of two 4 GiB - 1 byte raw files (16-bit 46340 x 46340, 8-bit
# 65535 x 65536), ours against GDAL's gdal_translate over a VRT raw-raster description of the
# same file, warm and cold (the file's cached pages dropped first), in one run. Reports the
# elapsed seconds and the peak memory (max RSS) of each process.
#
#   bench/thumbnail_peers.sh [FOLDER]      (default /tmp/tv-bench)
#
# Run from the source folder; TV_BIN may name the folder of tv_make_big_raw and
# tv_bench_thumbnail (default: built here into build/bench/bin). Needs a few hundred MB of disk: the files are sparse.
set -eu

dir=${1:-/tmp/tv-bench}
bin=${TV_BIN:-build/bench/bin}
runs=${TV_RUNS:-3}

. "$(dirname "$0")/peers_common.sh"
build_tools tv_make_big_raw tv_bench_thumbnail
need gdal_translate gdal-bin
need /usr/bin/time time
mkdir -p "$dir"
df -h "$dir"

bench() {
    depth=$1 width=$2 height=$3 type=$4 top=$5
    big_file "$depth" "$width" "$height" "$type"
    echo "== $depth-bit $width x $height ($(du -h "$raw" | cut -f1) on disk)"
    ours="$bin/tv_bench_thumbnail $raw --mode $depth --width $width --height $height --thumb 400"
    gdal="gdal_translate -q -ot Byte -scale 0 $top 0 255 -outsize 400 300 -r nearest $vrt $dir/gdal$depth.tif"
    i=1
    while [ "$i" -le "$runs" ]; do
        drop "$raw"
        measure "ours cold #$i" $ours
        drop "$raw"
        measure "gdal cold #$i" $gdal
        measure "ours warm #$i" $ours
        measure "gdal warm #$i" $gdal
        i=$((i + 1))
    done
    $ours
}

bench 16 46340 46340 UInt16 65535
bench 8 65535 65536 Byte 255
