#!/usr/bin/env bash
# The AppStream metadata validates with no remark overridden, laid out as installed beside the
# desktop entry it launches: usage: METAINFO DESKTOP. Skipped (77) without appstreamcli.
set -euo pipefail
metainfo=$1 desktop=$2

if ! command -v appstreamcli >/dev/null; then
  echo "appstreamcli is not installed (package appstream)"
  exit 77
fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/usr/share/metainfo" "$tree/usr/share/applications"
cp "$metainfo" "$tree/usr/share/metainfo/"
cp "$desktop" "$tree/usr/share/applications/"
appstreamcli validate --no-net "$metainfo"
appstreamcli validate-tree --no-net "$tree"
