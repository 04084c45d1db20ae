#!/usr/bin/env bash
# check-install.sh BUILD VERSION GUI [VAMP [PYTHON PYTHONDIR]]: installs BUILD into a
# scratch prefix and checks the tree: every file in its place, the programs start and
# print VERSION, the icons have their sizes, the manual lists every command, and the
# desktop entry and the metainfo pass their validators when those are installed; with
# VAMP 1, the Vamp plugin library lies in the hosts' default folder with its .cat and
# .n3 files and lists its plugins; with PYTHON, the varnel package installed in
# PREFIX/PYTHONDIR imports and runs there.
set -euo pipefail
build=$1 version=$2 gui=$3 vamp=${4:-0} python=${5:-} pythondir=${6:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
files=(bin/varnel-cli share/man/man1/varnel-cli.1.gz share/varnel/demo.wav
       share/doc/varnel/README.md share/doc/varnel/copyright share/doc/varnel/changelog.gz
       share/doc/varnel/guide.md share/doc/varnel/pictures/maxima-tree.png
       share/bash-completion/completions/varnel-cli)
if [[ $gui == 1 ]]; then
  files+=(bin/varnel share/man/man1/varnel.1.gz share/applications/org.varnel.Varnel.desktop
          share/metainfo/org.varnel.Varnel.metainfo.xml share/icons/hicolor/scalable/apps/varnel.svg
          share/doc/varnel/guide.html)
  for size in "${sizes[@]}"; do files+=("share/icons/hicolor/${size}x${size}/apps/varnel.png"); done
fi
if [[ $vamp == 1 ]]; then
  files+=(lib/vamp/varnel.so lib/vamp/varnel.cat lib/vamp/varnel.n3)
fi
for file in "${files[@]}"; do
  [[ -f $prefix/$file ]] || fail "missing $file"
done

cli=$prefix/bin/varnel-cli
[[ $("$cli" --version) == "varnel-cli $version" ]] || fail "varnel-cli --version: $("$cli" --version)"
"$cli" info "$prefix/share/varnel/demo.wav" >/dev/null || fail "varnel-cli cannot read the installed demo"

# Every command of the help has its section in the manual.
commands=$("$cli" --help | sed -n '/^commands:/,/^common options:/p' | awk '/^  [a-z]/ {print $1}')
[[ -n $commands ]] || fail "no commands in varnel-cli --help"
manual=$(gzip -dc "$prefix/share/man/man1/varnel-cli.1.gz")
for command in $commands; do
  grep -qxF ".SS ${command//-/\\-}" <<<"$manual" || fail "varnel-cli(1) does not list $command"
done

# Every picture the guide shows is installed beside it.
for picture in $(grep -o '](pictures/[^)]*)' "$prefix/share/doc/varnel/guide.md" | sed 's/^](//; s/)$//'); do
  [[ -f $prefix/share/doc/varnel/$picture ]] || fail "the guide shows $picture, which is not installed"
done

if [[ $gui == 1 ]]; then
  [[ $(QT_QPA_PLATFORM=offscreen "$prefix/bin/varnel" --version) == "varnel $version" ]] || fail "varnel --version"
  for size in "${sizes[@]}"; do
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r width height < <(od -An -j16 -N8 -tu1 "$prefix/share/icons/hicolor/${size}x${size}/apps/varnel.png" |
                             awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.varnel.Varnel.desktop" || fail "desktop entry"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.varnel.Varnel.metainfo.xml" >/dev/null ||
      fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/org.varnel.Varnel.metainfo.xml")"
  fi
fi
if [[ $vamp == 1 ]] && command -v vamp-simple-host >/dev/null; then
  plugins=$(VAMP_PATH=$prefix/lib/vamp vamp-simple-host --list-ids)
  for plugin in smooth-level maxima-tree complete-full-tree; do
    grep -qxF "vamp:varnel:$plugin" <<<"$plugins" || fail "the installed Vamp library does not offer $plugin"
  done
fi
if [[ -n $python ]]; then
  for file in __init__.py _functions.py dask.py; do
    [[ -f $prefix/$pythondir/varnel/$file ]] || fail "missing $pythondir/varnel/$file"
  done
  # From the installed tree only: not the build tree, not the source.
  (cd "$prefix" && PYTHONPATH=$prefix/$pythondir PYTHONNOUSERSITE=1 PYTHONDONTWRITEBYTECODE=1 "$python" -c '
import sys, varnel
assert varnel.__file__.startswith(sys.argv[1]), varnel.__file__
assert varnel.__version__ == sys.argv[3], varnel.__version__
document = varnel.open(sys.argv[2])
assert varnel.maxima_tree(document, levels=8).kind == "maxima tree"
' "$prefix/$pythondir" "$prefix/share/varnel/demo.wav" "$version") || fail "the installed varnel package does not run"
fi
echo "installed tree checked in $prefix"
