#!/usr/bin/env bash
# Seed inputs for one harness, cut at run time from the recorded teletext (never kept in the
# tree): ./seeds.sh HARNESS DATA_DIR OUT_DIR. Without the data, the harnesses start from nothing.
set -euo pipefail
harness=$1 data=$2 out=$3
mkdir -p "$out"
[ -d "$data" ] || exit 0
ts=$data/ts/tsduck-test-012-arte-fr.ts
t42=$data/t42/arte-tnt-fr.t42

pieces() {  # file, piece size, how many, prefix bytes (printf format), name tag
  local file=$1 size=$2 count=$3 prefix=$4 tag=${5:-}
  [ -f "$file" ] || return 0
  for ((i = 0; i < count; i++)); do
    { printf "$prefix"; dd if="$file" bs="$size" skip="$i" count=1 status=none; } \
      >"$out/$(basename "$file")-$tag$i"
  done
}

case $harness in
  ts)  # cut in pieces of 188, 4 and 129 bytes; as TS, and as M2TS (a 4-byte stamp per packet)
    pieces "$ts" 3008 8 '\002\273\003\200'
    [ -f "$ts" ] && for ((i = 0; i < 16; i++)); do
      printf '\000\000\000\000'
      dd if="$ts" bs=188 skip="$i" count=1 status=none
    done >"$out/m2ts"
    ;;
  t42) pieces "$t42" 5376 8 '' ;;
  tti) find "$data/tti" -name '*.tti' -exec cp -t "$out" {} + ;;
  open_source)
    pieces "$ts" 32768 2 ''
    pieces "$t42" 8400 2 ''
    find "$data/tti" -name '*.tti' | head -n 8 | xargs -r cp -t "$out"
    ;;
  chip)  # no faults, then a fault list; sixteen packets, then their bytes read as operations
    pieces "$t42" 1000 4 '\000\017'
    pieces "$t42" 1000 4 '\030nack=0.1,unplug=1+1,seed=3\017' faults-
    ;;
  page_files) pieces "$t42" 960 8 '\100\000\100\000' ;;
  bmp)  # a 2 x 2 24-bit bitmap
    printf 'BM\106\000\000\000\000\000\000\000\066\000\000\000\050\000\000\000\002\000\000\000\002\000\000\000\001\000\030\000\000\000\000\000\020\000\000\000\023\013\000\000\023\013\000\000\000\000\000\000\000\000\000\000\000\000\377\000\377\000\000\000\377\000\000\377\377\377\000\000' \
      >"$out/2x2.bmp"
    ;;
esac
