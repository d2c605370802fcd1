# Sourced by the whole-run benchmarks from the source folder: timing of commands under
# /usr/bin/time -v, the fastest of $runs runs.

# Sets $batch to vantrel-batch (BATCH, else the build's, built when missing) and $work to a
# scratch folder with reports/, out/, other/ and profile/, removed on exit.
start_run() {
  batch=${BATCH:-build/src/cli/vantrel-batch}
  if [ ! -x "$batch" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j4 --target vantrel-batch
  fi
  batch=$(realpath "$batch")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/reports" "$work/out" "$work/other" "$work/profile"
}

# Runs a command RUNS times under /usr/bin/time -v; prints "seconds peak-MB" of the fastest.
measure() {
  local best="" line
  for _ in $(seq "$runs"); do
    line=$(measure_once "$@") || return 1
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

measure_once() {
  local report=$work/time.txt
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>"$work/stderr.txt" || {
    echo "failed: $*" >&2
    cat "$work/stderr.txt" >&2
    return 1
  }
  awk -F': ' '
    /Elapsed \(wall clock\)/ {
      n = split($2, p, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + p[i]
    }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.2f %.1f\n", s, kb / 1024 }' "$report"
}
