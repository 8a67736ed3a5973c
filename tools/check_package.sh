#!/usr/bin/env bash
# Checks the Debian package built by ./dev package as a user gets it: the desktop entry and the
# AppStream metadata through Debian's validators, the package through lintian, then installed
# on this machine, its programs run from /usr/bin, and removed again. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
tools=(lintian desktop-file-utils appstream)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

shopt -s nullglob
debs=(build-release/teletexte_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "check_package: expected one build-release/teletexte_*.deb (./dev package), found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}

desktop-file-validate packaging/teletexte.desktop
appstreamcli validate --no-net packaging/io.github.teletexte.teletexte.metainfo.xml
lintian --fail-on error "$deb"
# The metadata again as installed, beside the desktop entry it launches (file names included).
tree=$(mktemp -d)
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"
rm -rf "$tree"

contents=$(dpkg-deb --contents "$deb")
has() { grep -q " \./usr/$1\$" <<<"$contents"; }
for file in bin/teletexte share/man/man1/teletexte.1.gz share/applications/teletexte.desktop \
            share/metainfo/io.github.teletexte.teletexte.metainfo.xml share/icons/hicolor/scalable/apps/teletexte.svg \
            share/doc/teletexte/copyright; do
  has "$file" || { echo "check_package: the package lacks /usr/$file" >&2; exit 1; }
done
capture=0
if has bin/teletexte-capture; then
  capture=1
  has share/man/man1/teletexte-capture.1.gz ||
    { echo "check_package: the package lacks the manual page of teletexte-capture" >&2; exit 1; }
fi

remove() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq teletexte >/dev/null; }
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "./$deb" >/dev/null
trap remove EXIT

/usr/bin/teletexte --version
# The window comes up on the installed libraries and plugins and keeps running (timeout's 124).
status=0
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/teletexte >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "check_package: the installed teletexte stopped with status $status instead of running" >&2
  exit 1
fi

if [ "$capture" = 1 ]; then
  /usr/bin/teletexte-capture --help >/dev/null
  out=$(mktemp -d)
  # Without --cycles or --duration the capture ends once the pages asked for are all in: about
  # 70 s of the demo's broadcast, on its emulated clock; the timeout only stops a hang.
  timeout 120 /usr/bin/teletexte-capture --pages 100-102 --format png,html --out "$out"
  for page in 100 101 102; do
    if ! find "$out" -name "P$page-*.png" | grep -q .; then
      echo "check_package: the capture wrote no picture of page $page in $out" >&2
      exit 1
    fi
  done
  for file in index.html P100.html service.json; do
    find "$out" -name "$file" | grep -q . || { echo "check_package: no $file in $out" >&2; exit 1; }
  done
  rm -rf "$out"
else
  echo "check_package: teletexte-capture is not in the package; its checks are skipped"
fi

trap - EXIT
remove
if [ -e /usr/bin/teletexte ]; then
  echo "check_package: /usr/bin/teletexte is still there after removing the package" >&2
  exit 1
fi
echo "check_package: $deb installs, runs and removes cleanly"
