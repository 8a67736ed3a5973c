#!/usr/bin/env bash
# Peak memory and time to page 100 playing the French recording (373 KB) and the same recording
# repeated to 4 GiB, with /usr/bin/time -v and tools/play_recording. The large file is written
# in /tmp and removed at the end. Ten rounds each, alternating: on a busy machine the fastest
# round is the one to compare.
# Usage: tools/recording_memory.sh [BUILD_DIR (build-release)] [SECONDS_PLAYED (3600)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
seconds=${2:-3600}
data=${TELETEXTE_DATA_DIR:-$PWD/../shared/data/teletext}
small=$data/ts/tsduck-test-012-arte-fr.ts
player=$build/tools/play_recording
[ -f "$small" ] || { echo "recording_memory: no $small (set TELETEXTE_DATA_DIR)" >&2; exit 1; }
[ -x "$player" ] || { echo "recording_memory: build $player first" >&2; exit 1; }

big=$(mktemp /tmp/teletexte-4gib-XXXXXX.ts)
chunk=$(mktemp /tmp/teletexte-chunk-XXXXXX.ts)
trap 'rm -f "$big" "$chunk"' EXIT
for _ in $(seq 180); do cat "$small"; done >"$chunk"  # 64 MiB of whole packets
for _ in $(seq 64); do cat "$chunk"; done >"$big"
rm -f "$chunk"
echo "small: $(stat -c %s "$small") bytes; large: $(stat -c %s "$big") bytes; $seconds s played"

measure() {
  local log
  log=$(mktemp)
  /usr/bin/time -v "$player" "$1" "$seconds" >"$log.out" 2>"$log"
  printf '%s: %s, peak RSS %s KiB\n' "$2" "$(head -1 "$log.out")" \
    "$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")"
  rm -f "$log" "$log.out"
}
for round in $(seq 10); do
  measure "$small" "small, round $round"
  measure "$big" "4 GiB, round $round"
done
