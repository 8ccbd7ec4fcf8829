#!/usr/bin/env bash
# Durability soak: runs the app (joltjar drive) writing stored settings as fast as it answers, kills it
# with SIGKILL at a random moment, starts it again on the same data folder and checks that every write it
# acknowledged as durable is still there (or a later one to the same key), and that the store opened
# without finding its file damaged. Prints cycles, acknowledged writes and losses; exit status 1 on any
# loss or damaged store.
#
#   bash scripts/soak.sh [--cycles N] [--app PATH]      (defaults: 100 cycles, build/joltjar)
#   SOAK_KEEP=DIR   keep the data folder and the answers of each cycle that lost something
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=100
app=build/joltjar
while [ $# -gt 0 ]; do
  case "$1" in
  --cycles) cycles=$2; shift 2 ;;
  --app) app=$2; shift 2 ;;
  *) echo "usage: soak.sh [--cycles N] [--app PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$app" ] || { echo "soak.sh: no app at $app (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
slots=8
declare -a ackInt ackText # per slot: the last value acknowledged as durable (0: none yet)
for ((s = 0; s < slots; s++)); do ackInt[s]=0; ackText[s]=0; done
next=1 writes=0 losses=0 damaged=0

# Endless writes from value $1 on: slot value%8 gets the integer, and every other value also a text.
writes_from() {
  local i=$1
  while :; do
    echo "{\"cmd\":\"prefs\",\"set\":\"Slot$((i % slots))\",\"int\":$i}"
    echo "{\"cmd\":\"prefs\",\"set\":\"Text$((i % slots))\",\"string\":\"v$i\"}"
    i=$((i + 1))
  done
}

for ((cycle = 1; cycle <= cycles; cycle++)); do
  out="$work/answers"
  # Emptied here, not by the redirection: a kill that lands before the new process opens it must not
  # leave the last cycle's answers to be counted again.
  : >"$out"
  writes_from "$next" 2>/dev/null | "$app" drive --data-dir "$data" >"$out" 2>/dev/null &
  pid=$!
  # Anywhere from start-up to a few hundred writes in.
  sleep "$(printf '0.%03d' $((RANDOM % 120)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # Answers come in line order: answer k (from 0) is for value next + k/2, int first, text second. Only
  # whole lines that say durable count as acknowledged.
  k=0
  while IFS= read -r line || { [ -n "$line" ] && false; }; do
    case "$line" in *'"durable":true'*) ;; *) k=$((k + 1)); continue ;; esac
    v=$((next + k / 2))
    if ((k % 2 == 0)); then ackInt[v % slots]=$v; else ackText[v % slots]=$v; fi
    writes=$((writes + 1))
    k=$((k + 1))
  done <"$out"
  # The next cycle writes values above anything this one may have committed unanswered.
  next=$((next + k / 2 + 2))

  check="$work/check"
  for ((s = 0; s < slots; s++)); do
    echo "{\"cmd\":\"prefs\",\"get\":\"Slot$s\"}"
    echo "{\"cmd\":\"prefs\",\"get\":\"Text$s\"}"
  done >"$check"
  echo '{"cmd":"log"}' >>"$check"
  mapfile -t got < <("$app" drive --data-dir "$data" <"$check" 2>/dev/null)
  if [ "${#got[@]}" -ne $((2 * slots + 1)) ]; then
    echo "cycle $cycle: the app did not answer every check (the store may not open)" >&2
    damaged=$((damaged + 1))
    continue
  fi
  case "${got[2 * slots]}" in *SettingsStore*) damaged=$((damaged + 1)); echo "cycle $cycle: ${got[2 * slots]}" >&2 ;; esac
  lost=$losses
  for ((s = 0; s < slots; s++)); do
    int=$(sed -n 's/.*"value":\(-\{0,1\}[0-9]*\).*/\1/p' <<<"${got[2 * s]}")
    text=$(sed -n 's/.*"value":"v\([0-9]*\)".*/\1/p' <<<"${got[2 * s + 1]}")
    if ((${int:-0} < ackInt[s])); then
      losses=$((losses + 1))
      echo "cycle $cycle: Slot$s holds ${int:-nothing}, acknowledged ${ackInt[s]}" >&2
    fi
    if ((${text:-0} < ackText[s])); then
      losses=$((losses + 1))
      echo "cycle $cycle: Text$s holds v${text:-nothing}, acknowledged v${ackText[s]}" >&2
    fi
  done
  if [ "$losses" -ne "$lost" ] && [ -n "${SOAK_KEEP:-}" ]; then
    # The evidence: the data folder as the check found it and the writer's answers.
    mkdir -p "$SOAK_KEEP/cycle-$cycle" && cp -a "$data" "$out" "$SOAK_KEEP/cycle-$cycle/"
    echo "cycle $cycle: $k answers; kept in $SOAK_KEEP/cycle-$cycle" >&2
  fi
done

echo "cycles: $cycles, acknowledged writes: $writes, losses: $losses, damaged stores: $damaged"
[ "$losses" -eq 0 ] && [ "$damaged" -eq 0 ]
