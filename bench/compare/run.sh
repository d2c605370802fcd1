#!/usr/bin/env bash
# Times whole vantrel-batch runs of one report per format beside what a user would run
# instead, on the same generated rows in the same run, and prints a Markdown table.
#   TXT,   1,000,000 rows: sqlite3 -separator TAB            (target: at most 2x its time)
#   Excel,   100,000 rows: LibreOffice converting a CSV to xls (target: at least 10x faster)
#   PDF,     100,000 rows: LibreOffice converting a CSV to pdf (target: at least 20x faster)
#   RTF,     100,000 rows: LibreOffice opening the RTF that vantrel-batch wrote, converting
#                          it to text once, every row read back (target: at most 60 s)
# Peak memory and wall time come from /usr/bin/time -v; each figure is the fastest of RUNS
# runs (default 3), with that run's peak.
# Usage: [RUNS=n] [BATCH=vantrel-batch] bench/compare/run.sh [TXT_ROWS [OFFICE_ROWS]]; OFFICE_ROWS 0 times TXT alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/measure.sh

runs=${RUNS:-3}
txt_rows=${1:-1000000}
office_rows=${2:-100000}

# The measuring tools are needed by this script only.
need=()
[ -x /usr/bin/time ] || need+=(time)
if [ "$office_rows" -gt 0 ]; then
  command -v soffice >/dev/null || need+=(libreoffice-calc)
  # The word processor, which converts the RTF.
  compgen -G "/usr/lib/libreoffice/program/libswlo.so" >/dev/null || need+=(libreoffice-writer)
fi
command -v sqlite3 >/dev/null || need+=(sqlite3)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${need[*]}" >&2
  # Waits for another installation on this machine rather than failing on its lock.
  apt=(apt-get -o DPkg::Lock::Timeout=900)
  DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" install -y -qq --no-install-recommends "${need[@]}"
fi

start_run

echo "Generating $txt_rows rows in $work/rows.sqlite ..." >&2
sqlite3 "$work/rows.sqlite" <<SQL
CREATE TABLE rows (id INTEGER PRIMARY KEY, item TEXT, region TEXT, day TEXT, units INTEGER,
                   amount REAL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $txt_rows)
INSERT INTO rows
SELECT i, 'Item ' || (i % 997), CASE i % 5 WHEN 0 THEN 'North' WHEN 1 THEN 'South'
       WHEN 2 THEN 'East' WHEN 3 THEN 'West' ELSE 'Südwest' END,
       date('2024-01-01', '+' || (i % 730) || ' days'), i % 100, round((i % 100000) * 1.37, 2)
FROM n;
SQL

txt_query="SELECT id, item, region, day, units, amount FROM rows ORDER BY id"
office_query="$txt_query LIMIT $office_rows"
cat >"$work/reports/Rows.rep" <<REP
name = "Rows"
title = "Generated rows"
database = "../rows.sqlite"
query = "$txt_query"
REP
cat >"$work/reports/Office Rows.rep" <<REP
name = "Office Rows"
title = "Generated rows"
database = "../rows.sqlite"
query = "$office_query"
REP
sqlite3 -csv -header "$work/rows.sqlite" "$office_query" >"$work/other/rows.csv"

vantrel() {
  local format=$1 report=$2
  measure "$batch" --engine local --profile "$work/profile" --logon FreehandSQL \
    --source "$work/reports" --report "$report" --target "$work/out" --format "$format"
}

office_profile="file://$work/office-profile"
office() {
  local to=$1
  measure soffice "-env:UserInstallation=$office_profile" --headless --norestore \
    --infilter="CSV:44,34,76,1" --convert-to "$to" --outdir "$work/other" "$work/other/rows.csv"
}

if [ "$office_rows" -gt 0 ]; then
  # LibreOffice builds its profile on its first start; a user's would exist already.
  head -3 "$work/other/rows.csv" >"$work/other/warmup.csv"
  soffice "-env:UserInstallation=$office_profile" --headless --norestore --convert-to pdf \
    --outdir "$work/other" "$work/other/warmup.csv" >/dev/null 2>&1 || true
fi

rows=()
# One table row: format, rows, vantrel figures, alternative's name and figures, ratio, target.
with() { case $1 in *[0-9]*) echo "$1 $2" ;; *) echo "$1" ;; esac; }
row() {
  rows+=("| $1 | $2 | $(with "$3" s) | $(with "$4" MB) | $5 | $(with "$6" s) | $(with "$7" MB) | $8 | $9 |")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.1f", a / b; else print "-" }'; }

echo "TXT ..." >&2
read -r vt vm < <(vantrel TXT Rows.rep)
read -r at am < <(measure sh -c "sqlite3 -separator \"\$(printf '\t')\" -header \
  '$work/rows.sqlite' '$txt_query' > '$work/other/rows.txt'")
[ "$(wc -l <"$work/out/Rows.txt")" -eq $((txt_rows + 1)) ] || echo "TXT: wrong row count" >&2
row TXT "$txt_rows" "$vt" "$vm" "sqlite3 -separator TAB" "$at" "$am" \
  "$(ratio "$vt" "$at")x its time" "at most 2x its time"

if [ "$office_rows" -gt 0 ]; then
  echo "Excel ..." >&2
  read -r vt vm < <(vantrel Excel "Office Rows.rep" || echo "failed -")
  read -r at am < <(office xls)
  row Excel "$office_rows" "$vt" "$vm" "soffice --convert-to xls" "$at" "$am" \
    "$(ratio "$at" "$vt")x faster" "at least 10x faster"

  echo "PDF ..." >&2
  read -r vt vm < <(vantrel PDF "Office Rows.rep")
  read -r at am < <(office pdf)
  row PDF "$office_rows" "$vt" "$vm" "soffice --convert-to pdf" "$at" "$am" \
    "$(ratio "$at" "$vt")x faster" "at least 20x faster"

  echo "RTF ..." >&2
  read -r vt vm < <(vantrel RTF "Office Rows.rep")
  # What a person opening the file waits for; once, since it takes long. Each cell becomes a
  # line of the text, and each row has one item.
  read -r at am < <(measure_once soffice "-env:UserInstallation=$office_profile" --headless \
    --norestore --convert-to "txt:Text (encoded):UTF8" --outdir "$work/other" \
    "$work/out/Office Rows.rtf")
  read_back=$(grep -c '^Item ' "$work/other/Office Rows.txt" || true)
  [ "$read_back" -eq "$office_rows" ] || echo "RTF: $read_back of $office_rows rows read back" >&2
  row RTF "$office_rows" "$vt" "$vm" "soffice opening it" "$at" "$am" \
    "$read_back rows read back" "at most 60 s"
fi

echo
echo "| Format | Rows | vantrel-batch | peak | Instead | time | peak | Ratio | Target |"
echo "|---|---:|---:|---:|---|---:|---:|---:|---|"
printf '%s\n' "${rows[@]}"
