#!/usr/bin/env bash
# Times one vantrel-batch job of N small reports (10 rows each) at 1, 2 and 4 workers
# (--jobs) and prints a Markdown table with the throughput and its ratio to one worker
# (target: at least 3.2 at 4 workers on a machine with 4 cores or more). Each figure is the
# fastest of RUNS runs (default 5), timed by the wall clock around the whole process.
# Usage: [RUNS=n] [BATCH=vantrel-batch] bench/workers/run.sh [N [FORMAT]]; FORMAT defaults
# to Excel.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/measure.sh

runs=${RUNS:-5}
count=${1:-1000}
format=${2:-Excel}
command -v sqlite3 >/dev/null || { echo "needs sqlite3 (apt-get install sqlite3)" >&2; exit 1; }
start_run

make_small_rows "$count"
for ((i = 0; i < count; i++)); do
  printf 'database = "../shop.sqlite"\nquery = "SELECT id, item, region, day, units, amount FROM rows WHERE id > %d ORDER BY id LIMIT 10"\n' \
    $((10 * i)) >"$work/reports/R$i.rep"
done

# Prints the seconds of the fastest run of one job at this many workers.
fastest() {
  local best="" start end seconds
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    start=$(date +%s%N)
    "$batch" --engine local --profile "$work/profile" --logon FreehandSQL --source "$work/reports" \
      --target "$work/out" --format "$format" --jobs "$1" >/dev/null 2>"$work/stderr.txt" || {
      cat "$work/stderr.txt" >&2
      return 1
    }
    end=$(date +%s%N)
    made=$(find "$work/out" -type f | wc -l)
    [ "$made" -eq "$count" ] || echo "--jobs $1: $made of $count outputs" >&2
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
    fi
  done
  echo "$best"
}

echo "| Workers | Reports | Format | Time | Reports/s | Ratio to one worker |"
echo "|---:|---:|---|---:|---:|---:|"
one=""
for workers in 1 2 4; do
  echo "--jobs $workers ..." >&2
  seconds=$(fastest "$workers")
  [ -n "$one" ] || one=$seconds
  awk -v w="$workers" -v n="$count" -v f="$format" -v s="$seconds" -v o="$one" \
    'BEGIN { printf "| %d | %d | %s | %.3f s | %.0f | %.2f |\n", w, n, f, s, n / s, o / s }'
done
