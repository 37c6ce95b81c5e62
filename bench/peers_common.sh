# Shell helpers shared by the peer benchmarks (bench/thumbnail_peers.sh, bench/view_peers.sh):
# tools, the big file and its descriptions for each tool, dropping the file's cached pages,
# timing with peak memory, ratios. Sourced, not run; expects dir, bin and runs to be set (or
# set by bench_settings).

# The big file: 53200 x 39900 16-bit signed big-endian heights behind a 512-byte header (the
# layout of the bundled sample terrain.raw), 4,245,360,512 bytes, every one on disk; 400 x 300
# is the whole file at 1:133, the picture size of every tool.
W=53200
H=39900
HEADER=512

# bench_settings [FOLDER]: the folder of the big files (default /tmp/tv-bench), the tools
# (TV_BIN, default build/bench/bin), the runs per figure (TV_RUNS, default 3) and the cache
# states (temps: warm, and cold unless TV_COLD=0).
bench_settings() {
    dir=${1:-/tmp/tv-bench}
    bin=${TV_BIN:-build/bench/bin}
    runs=${TV_RUNS:-3}
    temps="warm"
    if [ "${TV_COLD:-1}" = 1 ]; then
        temps="warm cold"
    fi
}

# build_tools TARGET...: builds the benchmark tools in Release into build/bench, unless TV_BIN
# names a folder of ready ones.
build_tools() {
    if [ -n "${TV_BIN:-}" ]; then
        return
    fi
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAVIEW_TESTS=OFF -DTESSAVIEW_BENCH=ON >/dev/null
    cmake --build build/bench --target "$@" >/dev/null
}

# need COMMAND PACKAGE: installs the Debian package when the command is missing.
need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        apt-get -y install "$2"
    fi
}

# need_file FILE PACKAGE: the same for a file (a library's development files).
need_file() {
    if [ ! -e "$1" ]; then
        apt-get -y install "$2"
    fi
}

# peers: installs GDAL, libvips (with its development files, for tv_peer_vips) and time(1).
peers() {
    need gdal_translate gdal-bin
    need vips libvips-tools
    need_file /usr/include/vips/vips.h libvips-dev
    need /usr/bin/time time
    need fincore util-linux
}

# drop FILE: writes out and forgets the file's cached pages, so that the next read comes from
# the disk; fails when pages stay cached.
drop() {
    sync "$1"
    dd if="$1" iflag=nocache count=0 status=none
    left=$(fincore -n -b -o PAGES "$1" | awk '{print $1}')
    if [ "$left" != 0 ]; then
        echo "drop: $left pages of $1 stay cached" >&2
        return 1
    fi
}

# big_file: makes $raw when missing (about a minute at the disk's write speed) and $vrt, its
# VRT raw-raster description for GDAL.
big_file() {
    raw=$dir/terrain16.raw
    vrt=$dir/terrain16.vrt
    size=$((HEADER + W * H * 2))
    if [ ! -f "$raw" ] || [ "$(stat -c %s "$raw")" != "$size" ]; then
        "$bin/tv_make_big_raw" "$raw" --mode 16 --width "$W" --height "$H" --header "$HEADER"
    fi
    cat >"$vrt" <<VRT
<VRTDataset rasterXSize="$W" rasterYSize="$H">
  <VRTRasterBand dataType="Int16" band="1" subClass="VRTRawRasterBand">
    <SourceFilename relativeToVRT="0">$raw</SourceFilename>
    <ImageOffset>$HEADER</ImageOffset>
    <PixelOffset>2</PixelOffset>
    <LineOffset>$((W * 2))</LineOffset>
    <ByteOrder>MSB</ByteOrder>
  </VRTRasterBand>
</VRTDataset>
VRT
}

# measure LABEL cold|warm CMD...: $runs runs under /usr/bin/time (cold: the file's pages
# dropped before each); prints the median, lowest and highest elapsed seconds, the median CPU
# seconds (user + system) and the peak memory, and leaves the median in $median. With
# TV_TIMEOUT set, a run is stopped after that many seconds and reported as not finished (its
# median then reads as the time-out, a bound for the ratios).
measure() {
    label=$1 temp=$2
    shift 2
    if [ -n "${TV_TIMEOUT:-}" ]; then
        set -- timeout "$TV_TIMEOUT" "$@"
    fi
    log=$(mktemp)
    walls="" cpus="" rss=0
    i=1
    while [ "$i" -le "$runs" ]; do
        if [ "$temp" = cold ]; then
            drop "$raw"
        fi
        status=0
        /usr/bin/time -o "$log" -f "%e %U %S %M" "$@" >/dev/null 2>&1 || status=$?
        if [ "$status" = 124 ]; then
            printf '%-40s %-4s not finished in %s s\n' "$label" "$temp" "$TV_TIMEOUT"
            median=$TV_TIMEOUT
            rm -f "$log"
            return 0
        fi
        [ "$status" = 0 ] || {
            echo "$label: failed: $*" >&2
            "$@" >&2 || true
            rm -f "$log"
            return 1
        }
        read -r w u s m <"$log"
        walls="$walls $w"
        cpus="$cpus $(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}')"
        [ "$m" -gt "$rss" ] && rss=$m
        i=$((i + 1))
    done
    rm -f "$log"
    median=$(echo $walls | tr ' ' '\n' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    spread=$(echo $walls | tr ' ' '\n' | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "-" hi}')
    cpu=$(echo $cpus | tr ' ' '\n' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    printf '%-40s %-4s %7.3f s (%s) cpu %7.3f s %8d KiB\n' "$label" "$temp" "$median" "$spread" \
        "$cpu" "$rss"
}

# ratio NAME OURS PEER: ours / peer (below 1: ours is faster).
ratio() {
    awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN {printf "    %-36s %6.2f\n", n, a / b}'
}

# measure_own LABEL cold|warm CMD...: as measure, for one of our tools, from the seconds it
# prints itself (the file opened to the picture written: no start of the process or of its
# platform); leaves the median in $median.
measure_own() {
    label=$1 temp=$2
    shift 2
    walls=""
    i=1
    while [ "$i" -le "$runs" ]; do
        if [ "$temp" = cold ]; then
            drop "$raw"
        fi
        w=$("$@" 2>/dev/null | awk '/^seconds/ {print $2}')
        [ -n "$w" ] || {
            echo "$label: failed: $*" >&2
            return 1
        }
        walls="$walls $w"
        i=$((i + 1))
    done
    median=$(echo $walls | tr ' ' '\n' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    spread=$(echo $walls | tr ' ' '\n' | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "-" hi}')
    printf '%-40s %-4s %7.3f s (%s)\n' "$label" "$temp" "$median" "$spread"
}

# whole_file_reads cold|warm OURS...: the whole file $raw read at all, beside our whole-file
# build OURS (tv_bench_view ... --whole) as it chooses its way of reading and with each way
# forced: cat (the page-cache copy bound), the positioned-read bound (tv_read_bound, a plain
# read loop into one buffer of the mean path's read size) and, cold, the disk's read speed
# (dd iflag=direct bs=16M); then ours against each, and the way ours took with its figures.
# Leaves ours' median in $o.
whole_file_reads() {
    temp=$1
    shift
    echo "   (load:$(uptime | sed 's/.*load average//'))"
    measure "cat FILE > /dev/null" "$temp" cat "$raw"; c=$median
    measure_own "positioned-read bound (1 MiB reads)" "$temp" "$bin/tv_read_bound" "$raw"; p=$median
    if [ "$temp" = cold ]; then
        measure "dd iflag=direct bs=16M" cold dd if="$raw" of=/dev/null iflag=direct bs=16M status=none
        d=$median
    fi
    measure_own "ours" "$temp" "$@"; o=$median
    measure_own "ours, positioned reads forced" "$temp" "$@" --no-windows; op=$median
    measure_own "ours, windows forced" "$temp" "$@" --windows; ow=$median
    ratio "ours / cat" "$o" "$c"
    ratio "ours / positioned-read bound" "$o" "$p"
    ratio "ours / the faster way forced" "$o" "$(awk -v a="$op" -v b="$ow" 'BEGIN {print a < b ? a : b}')"
    if [ "$temp" = cold ]; then
        ratio "ours / dd iflag=direct bs=16M" "$o" "$d"
        drop "$raw"
    fi
    "$@" 2>/dev/null | grep -E '^(read by|first view row|probe of the windows|threads|windows given up|page faults)' | sed 's/^/    ours: /'
}
