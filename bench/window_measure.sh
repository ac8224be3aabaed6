#!/usr/bin/env bash
# Measures the game in a window beside a peer SDL hex wargame (Debian's crimson) under one virtual X server:
# time from start to the first mapped window, idle CPU over a span of seconds, and resident memory.
# Run by hand (it installs what it lacks): bench/window_measure.sh [build-dir]
#   ROUNDS=3 SETTLE=2 IDLE=10 SCREEN=1280x1024x24   tune the run
#   MODES="sdl sdl:renderer"                        the game's video backends to measure
# It is a benchmark, not a test: CI never runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-3}
settle=${SETTLE:-2}
idle=${IDLE:-10}
screen=${SCREEN:-1280x1024x24}
modes=${MODES:-"sdl sdl:renderer"}

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
[ -x /usr/games/crimson ] || need+=(crimson)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y "${need[@]}"
fi

game="$build/game"
[ -x "$game/vornak" ] || { echo "no game at $game/vornak: build it first" >&2; exit 1; }
VK_WORK=$(mktemp -d)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$VK_WORK"
}
trap cleanup EXIT
cp -r "$game" "$VK_WORK/game"
mkdir -p "$VK_WORK/home"
# The server picks a free display number itself and writes it out, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$VK_WORK/display" 2>"$VK_WORK/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$VK_WORK/display" ] && break
  sleep 0.05
done
[ -s "$VK_WORK/display" ] || { echo "the virtual X server did not start:" >&2; cat "$VK_WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$VK_WORK/display")"
unset WAYLAND_DISPLAY

tick=$(getconf CLK_TCK)
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Run time of all threads in nanoseconds, finer than the clock ticks above.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# measure NAME DIR COMMAND...: prints one line of figures.
measure() {
  local name=$1 dir=$2
  shift 2
  local start pid first=-1 t0 t1 c0 c1 n0 n1 rss
  start=$(now_ms)
  (cd "$dir" && HOME="$VK_WORK/home" exec "$@" >"$VK_WORK/$name.log" 2>&1) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; then
      first=$(($(now_ms) - start))
      break
    fi
    [ $(($(now_ms) - start)) -lt 10000 ] || break
  done
  if [ "$first" -lt 0 ]; then
    echo "$name: no window within 10 s; its output:" >&2
    cat "$VK_WORK/$name.log" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  sleep "$settle"
  t0=$(now_ms)
  c0=$(cpu_ticks "$pid")
  n0=$(run_ns "$pid")
  sleep "$idle"
  c1=$(cpu_ticks "$pid")
  n1=$(run_ns "$pid")
  t1=$(now_ms)
  rss=$(rss_kb "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # CPU as a share of one core over the idle span.
  local cpu fine
  cpu=$(awk -v c=$((c1 - c0)) -v hz="$tick" -v ms=$((t1 - t0)) 'BEGIN {printf "%.2f", 100 * c / hz / (ms / 1000)}')
  fine=$(awk -v n=$((n1 - n0)) -v ms=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * n / 1e6 / ms}')
  printf '%-28s first window %5d ms   idle CPU %5s %% (run time %6s %%)   resident %6.1f MB\n' "$name" "$first" \
    "$cpu" "$fine" "$(awk -v k="$rss" 'BEGIN {print k / 1024}')"
  echo "$name $first $cpu $fine $rss" >>"$VK_WORK/figures"
}

: >"$VK_WORK/figures"
echo "screen $(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}'), $rounds rounds, idle over $idle s after $settle s"
for r in $(seq 1 "$rounds"); do
  echo "round $r"
  measure crimson "$VK_WORK/home" /usr/games/crimson
  for m in $modes; do
    measure "vornak --video=$m" "$VK_WORK/game" ./vornak "--video=$m"
  done
done

# Medians, and the game's figures against the goals: memory at most 1.5 x the peer's, the first window no
# later, idle CPU no higher.
echo "medians"
awk '
  { name = $1; for (i = 2; i < NF - 3; i++) name = name " " $i
    n[name]++; first[name, n[name]] = $(NF - 3); cpu[name, n[name]] = $(NF - 2); fine[name, n[name]] = $(NF - 1)
    rss[name, n[name]] = $NF
    if (!(name in seen)) { seen[name] = 1; order[++count] = name } }
  function median(a, name, k,   i, j, t, v) {
    for (i = 1; i <= k; i++) v[i] = a[name, i]
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2 }
  END {
    for (o = 1; o <= count; o++) {
      name = order[o]; k = n[name]
      mf[name] = median(first, name, k); mc[name] = median(cpu, name, k); mr[name] = median(rss, name, k)
      mn[name] = median(fine, name, k)
      printf "%-28s first window %5d ms   idle CPU %5.2f %% (run time %6.3f %%)   resident %6.1f MB\n", name, mf[name],
        mc[name], mn[name], mr[name] / 1024 }
    for (o = 1; o <= count; o++) {
      name = order[o]; if (name == "crimson") continue
      printf "%s against crimson: memory %.2f x (goal <= 1.5), first window %+d ms (goal <= 0), idle CPU %+.2f points, run time %+.3f points (goal <= 0)\n",
        name, mr[name] / mr["crimson"], mf[name] - mf["crimson"], mc[name] - mc["crimson"], mn[name] - mn["crimson"] }
  }' "$VK_WORK/figures"
