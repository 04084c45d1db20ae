#!/usr/bin/env bash
# Prints every #include of the program's sources that points up the layers, and exits
# with status 1 when there is one. The table names, for each folder, the folders whose
# headers it may include: its own and those of the layers below it, as the libraries
# of cmake/Layers.cmake are linked. Tests, benchmarks, fuzzers and tools are above
# every layer and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

engine="platform core dsp analysis render"
declare -A allowed=(
  [platform]="platform"
  [platform/headless]="platform/headless platform"
  [platform/qt]="platform/qt platform"
  [core]="core platform"
  [dsp]="dsp core platform"
  [analysis]="analysis dsp core platform"
  [ops]="ops analysis dsp core platform"
  [render]="render analysis dsp core platform"
  [io]="io $engine platform/headless varnel"
  [ui]="ui ops $engine platform/qt"
  [app]="app ui io ops $engine platform/qt platform/headless varnel"
  [cli]="cli io ops $engine platform/headless varnel"
  [vamp]="vamp io ops $engine platform/headless varnel"
  [python/module]="python io ops $engine platform/headless varnel"
)

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS=: read -r line target; do
      # The folder an include names: platform/headless and platform/qt are layers of
      # their own; a name without a folder is a neighbour in the same folder.
      case $target in
        platform/headless/* | platform/qt/*) named=${target%/*} ;;
        */*) named=${target%%/*} ;;
        *) continue ;;
      esac
      if [[ " ${allowed[$folder]} " != *" $named "* ]]; then
        echo "$file:$line: includes $target, but $folder may include only: ${allowed[$folder]}"
        status=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/^\([0-9]*\):.*"\(.*\)".*/\1:\2/')
  done
done
exit $status
