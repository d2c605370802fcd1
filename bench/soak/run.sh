#!/usr/bin/env bash
# A soak run of vantrel-batch on the embedded engine: N small reports, every 33rd one broken,
# with one retry each, checked outputs and a JSON summary; prints the time and the peak
# memory for 1,000 and 10,000 reports, which should stay flat as N grows.
# Usage: [BATCH=vantrel-batch] bench/soak/run.sh [N...]
set -euo pipefail
cd "$(dirname "$0")/../.."

batch=${BATCH:-build/src/cli/vantrel-batch}
[ -x "$batch" ] || { echo "build vantrel-batch first (./run.sh or cmake --build --preset default)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sqlite3 "$work/shop.sqlite" "CREATE TABLE items(name TEXT, price REAL);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
  INSERT INTO items SELECT 'Item ' || i, i * 1.25 FROM n;"

echo "| reports | exported | failed | wall time | peak memory |"
echo "|---:|---:|---:|---:|---:|"
for n in "${counts[@]}"; do
  src="$work/src-$n" out="$work/out-$n"
  mkdir -p "$src" "$out"
  for ((i = 0; i < n; i++)); do
    if ((i % 33 == 32)); then query="SELECT nothing FROM nowhere"; else query="SELECT name, price FROM items WHERE price > $((i % 40))"; fi
    printf 'database = "../shop.sqlite"\nquery = "%s"\n' "$query" > "$src/R$i.rep"
  done
  /usr/bin/time -v "$batch" --engine local --profile "$work" --logon FreehandSQL \
    --source "$src" --target "$out" --format TXT --retries 1 \
    --summary-json "$work/summary-$n.json" > "$work/log-$n.txt" 2> "$work/err-$n.txt" || true
  summary=$(grep -m1 '^Exported' "$work/err-$n.txt")
  exported=$(echo "$summary" | sed -E 's/Exported ([0-9]+) of.*/\1/')
  failed=$(echo "$summary" | sed -E 's/.*, ([0-9]+) failed.*/\1/')
  wall=$(grep 'Elapsed (wall clock)' "$work/err-$n.txt" | awk '{print $NF}')
  peak=$(grep 'Maximum resident' "$work/err-$n.txt" | awk '{printf "%.1f MB", $NF / 1024}')
  echo "| $n | $exported | $failed | $wall | $peak |"
done
