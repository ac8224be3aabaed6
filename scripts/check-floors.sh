#!/usr/bin/env bash
# Fails when a source file includes a header of a floor above its own (or of another folder on its floor).
# The floors, lowest first; folders on one line share a floor. Sources in Src/<folder>/ and tests/<folder>/ are
# checked; the argument is the tree to check (the checkout by default), or --self-test.
set -euo pipefail
if [ "${1:-}" = --self-test ]; then
  # The check must refuse an include up the floors and one across a floor, and pass one down the floors.
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree/Src/world" "$tree/Src/ai" "$tree/tests/shell"
  printf '#include "shell/Text.h"\n' >"$tree/Src/world/Down.cpp"
  "$0" "$tree" >/dev/null || { echo "self-test: an include down the floors was refused"; exit 1; }
  for bad in 'Src/world/Up.cpp:screens/Screens.h' 'Src/ai/Across.cpp:net/Net.h' 'tests/shell/up_test.cpp:world/Unit.h'; do
    printf '#include "%s"\n' "${bad#*:}" >"$tree/${bad%%:*}"
    if "$0" "$tree" >/dev/null; then echo "self-test: ${bad%%:*} including ${bad#*:} was let through"; exit 1; fi
    rm "$tree/${bad%%:*}"
  done
  echo "self-test ok"
  exit 0
fi
root=${1:-"$(dirname "$0")/.."}
floors='platform
yud
shell
sound
world
ai saves net club
view
screens
editors
game'
cd "$root"
status=0
while IFS= read -r line; do
  echo "$line"
  status=1
done < <(
  for top in Src Yud tests; do
    [ -d "$top" ] && find "$top" -mindepth 2 \( -name '*.cpp' -o -name '*.h' \) -print
  done | sort | awk -v floors="$floors" '
    BEGIN {
      n = split(floors, rows, "\n")
      for (i = 1; i <= n; i++) { m = split(rows[i], names, " "); for (j = 1; j <= m; j++) floor[names[j]] = i }
    }
    {
      file = $0
      split(file, parts, "/")
      own = parts[1] == "Yud" ? "yud" : parts[2]
      if (!(own in floor)) next
      lineNo = 0
      while ((getline text < file) > 0) {
        lineNo++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", text)
        sub(/".*/, "", text)
        if (index(text, "/") == 0) continue
        split(text, inc, "/")
        other = inc[1]
        if (!(other in floor) || other == own) continue
        if (floor[other] >= floor[own])
          printf "%s:%d: %s (floor %d) includes %s of %s (floor %d)\n", file, lineNo, own, floor[own], text, other, floor[other]
      }
      close(file)
    }'
)
if [ "$status" != 0 ]; then
  echo "check-floors: the includes above reach up the floors (see Src/README.md)"
  exit 1
fi
echo "floors ok"
