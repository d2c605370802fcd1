#!/usr/bin/env bash
# Times one vantrel-batch job of N small reports (10 rows each, one query per report) beside
# a shell loop running the sqlite3 shell on the same N queries, in the same run, and prints
# a Markdown table with the time per report and the ratio (target: at most 0.15 of the
# loop's time). Each figure is the fastest of RUNS runs (default 3), with that run's peak.
# Usage: [RUNS=n] [BATCH=vantrel-batch] bench/small/run.sh [N [FORMAT...]]; FORMAT defaults
# to TXT and Excel; BATCH times another build, such as an older one.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/measure.sh

runs=${RUNS:-3}
count=${1:-1000}
shift || true
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(TXT Excel)

for tool in /usr/bin/time sqlite3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install time sqlite3)" >&2; exit 1; }
done
start_run

sqlite3 "$work/shop.sqlite" <<SQL
CREATE TABLE rows (id INTEGER PRIMARY KEY, item TEXT, region TEXT, day TEXT, units INTEGER,
                   amount REAL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10 * $count + 10)
INSERT INTO rows
SELECT i, 'Item ' || (i % 997), CASE i % 4 WHEN 0 THEN 'North' WHEN 1 THEN 'South'
       WHEN 2 THEN 'East' ELSE 'West' END,
       date('2024-01-01', '+' || (i % 730) || ' days'), i % 100, round(i * 1.37, 2)
FROM n;
SQL

# Report i reads the 10 rows after id 10 * i; the loop runs the same queries one by one.
: >"$work/queries.txt"
for ((i = 0; i < count; i++)); do
  query="SELECT id, item, region, day, units, amount FROM rows WHERE id > $((10 * i)) ORDER BY id LIMIT 10"
  printf 'database = "../shop.sqlite"\nquery = "%s"\n' "$query" >"$work/reports/R$i.rep"
  echo "$query" >>"$work/queries.txt"
done
cat >"$work/loop.sh" <<LOOP
i=0
while IFS= read -r query; do
  sqlite3 -separator "\$(printf '\t')" -header "$work/shop.sqlite" "\$query" >"$work/other/R\$i.txt"
  i=\$((i + 1))
done <"$work/queries.txt"
LOOP

echo "sqlite3 loop ..." >&2
read -r lt lm < <(measure sh "$work/loop.sh")
per() { awk -v t="$1" -v n="$count" 'BEGIN { printf "%.2f", t * 1000 / n }'; }

rows=()
for format in "${formats[@]}"; do
  echo "$format ..." >&2
  rm -rf "$work/out" && mkdir -p "$work/out"
  read -r vt vm < <(measure "$batch" --engine local --profile "$work/profile" \
    --logon FreehandSQL --source "$work/reports" --target "$work/out" --format "$format")
  made=$(find "$work/out" -type f | wc -l)
  [ "$made" -eq "$count" ] || echo "$format: $made of $count outputs" >&2
  ratio=$(awk -v a="$vt" -v b="$lt" 'BEGIN { printf "%.2f", a / b }')
  rows+=("| $format | $count | $vt s | $(per "$vt") ms | $vm MB | $lt s | $(per "$lt") ms | $ratio | at most 0.15 |")
done
if [ "$(wc -l <"$work/other/R0.txt")" -ne 11 ]; then echo "sqlite3: wrong row count" >&2; fi

echo
echo "| Format | Reports | vantrel-batch | a report | peak | sqlite3 loop | a query | Ratio | Target |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
printf '%s\n' "${rows[@]}"
