# Shell helpers shared by the peer benchmarks (bench/thumbnail_peers.sh, bench/view_peers.sh):
# tools, cache dropping, timing with peak memory, and the big files with their VRTs.
# Sourced, not run; expects dir and bin to be set.

# build_tools TARGET...: builds the benchmark tools in Release into build/bench, unless TV_BIN
# names a folder of ready ones.
build_tools() {
    if [ -n "${TV_BIN:-}" ]; then
        return
    fi
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAVIEW_TESTS=OFF >/dev/null
    cmake --build build/bench --target "$@" >/dev/null
}

# need COMMAND PACKAGE: installs the Debian package when the command is missing.
need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        apt-get -y install "$2"
    fi
}

# drop FILE: asks the system to forget the file's cached pages.
drop() {
    dd if="$1" iflag=nocache count=0 status=none
}

# measure LABEL CMD...: one run under /usr/bin/time -v; prints seconds and peak KiB.
measure() {
    label=$1
    shift
    log=$(mktemp)
    /usr/bin/time -v "$@" >/dev/null 2>"$log"
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
        for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$log")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
    rm -f "$log"
    printf '%-34s %8.3f s %8d KiB\n' "$label" "$secs" "$rss"
}

# big_file DEPTH WIDTH HEIGHT TYPE: makes $dir/big$DEPTH.raw (4 GiB - 1 bytes, sparse) when
# missing and its VRT raw-raster description $dir/big$DEPTH.vrt.
big_file() {
    depth=$1 width=$2 height=$3 type=$4
    raw=$dir/big$depth.raw
    vrt=$dir/big$depth.vrt
    if [ ! -f "$raw" ] || [ "$(stat -c %s "$raw")" != 4294967295 ]; then
        "$bin/tv_make_big_raw" "$raw" --mode "$depth" --width "$width" --height "$height"
    fi
    cat >"$vrt" <<VRT
<VRTDataset rasterXSize="$width" rasterYSize="$height">
  <VRTRasterBand dataType="$type" band="1" subClass="VRTRawRasterBand">
    <SourceFilename relativeToVRT="0">$raw</SourceFilename>
    <ImageOffset>0</ImageOffset>
    <PixelOffset>$((depth / 8))</PixelOffset>
    <LineOffset>$((width * depth / 8))</LineOffset>
    <ByteOrder>LSB</ByteOrder>
  </VRTRasterBand>
</VRTDataset>
VRT
}
