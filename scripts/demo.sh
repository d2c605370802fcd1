#!/usr/bin/env bash
# The demo ./run.sh runs after building: the main job on the embedded engine, every example
# report exported to PDF into out/ and once to each other format into out/<format>/.
#   scripts/demo.sh            the demo
#   scripts/demo.sh gui        opens the window instead
#   scripts/demo.sh ARGS...    runs vantrel-batch with these arguments alone
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = gui ]; then
  shift
  if [ -x build/src/ui/vantrel ]; then
    exec build/src/ui/vantrel --engine local --profile examples/profile --source examples/reports "$@"
  fi
  echo "The window (build/src/ui/vantrel) is not built yet." >&2
  exit 1
fi

batch=build/src/cli/vantrel-batch
if [ ! -x "$batch" ]; then
  echo "vantrel-batch is not built yet (expected at $batch); ./run.sh builds it." >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  exec "$batch" "$@"
fi

out=out
mkdir -p "$out"
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
# The example profile configures the CMS "DemoCMS"; the embedded engine takes any password.
common=(--engine local --profile examples/profile --source examples/reports
        --logon Universe --cms DemoCMS --user demo)
worst=0

# Runs one job, showing its log; remembers the worst exit status.
job() {
  local title=$1
  shift
  echo
  echo "== $title"
  echo "\$ vantrel-batch ${common[*]} $*"
  local status=0
  "$batch" "${common[@]}" "$@" || status=$?
  echo "(exit status $status)"
  [ "$status" -gt "$worst" ] && worst=$status
  return 0
}

job "Every example report to PDF, into $out/" --target "$out" --format PDF
for format in Excel RTF TXT; do
  dir="$out/$(echo "$format" | tr '[:upper:]' '[:lower:]')"
  mkdir -p "$dir"
  case $format in
    Excel) job "Every example report to Excel, into $dir/" --target "$dir" --format Excel ;;
    RTF) job "Every example report to RTF with yesterday's date before the name, into $dir/" \
           --target "$dir" --format RTF --affix Date ;;
    TXT) job "Every example report to TXT with the run's date and time after the name, and the \
region prompt answered, into $dir/" --target "$dir" --format TXT --affix DateTime --affix-after \
           --prompt "Enter region:=South" ;;
  esac
done

echo
echo "== The exported files"
find "$out" -type f \( -name '*.pdf' -o -name '*.xls' -o -name '*.rtf' -o -name '*.txt' \) \
  -newer "$stamp" -print | sort
echo
echo "PDF files are in $out/, the other formats in $out/excel, $out/rtf and $out/txt."
exit "$worst"
