#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds, and runs every test this machine can run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

# The fuzz targets, built with clang, each run briefly over its seeds as a smoke test.
if command -v clang++ >/dev/null && [ "${VANTREL_SKIP_FUZZ:-0}" != 1 ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_BUILD_FUZZ=ON -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF \
    -DVANTREL_BUILD_GUI=OFF >/dev/null
  cmake --build build-fuzz -j "$(nproc)" --target fuzz_cms_keys fuzz_report_file fuzz_job_file \
    fuzz_toml_bounds
  mkdir -p build-fuzz/corpus/cms_keys build-fuzz/corpus/report_file build-fuzz/corpus/job_file \
    build-fuzz/corpus/toml_bounds
  build-fuzz/fuzz/fuzz_cms_keys -runs=20000 build-fuzz/corpus/cms_keys tests/env/fixtures/cms
  # The TOML targets may grow inputs past the bounds (a 300 KB key), with TOML's tokens.
  toml_fuzz=(-runs=5000 -max_total_time=10 -max_len=400000 -dict=fuzz/toml.dict)
  build-fuzz/fuzz/fuzz_report_file "${toml_fuzz[@]}" build-fuzz/corpus/report_file examples/reports
  build-fuzz/fuzz/fuzz_job_file "${toml_fuzz[@]}" build-fuzz/corpus/job_file fuzz/seeds/job
  build-fuzz/fuzz/fuzz_toml_bounds "${toml_fuzz[@]}" build-fuzz/corpus/toml_bounds \
    examples/reports fuzz/seeds/job
fi

# The Windows leg: the cross build and its tests under Wine.
if [ -x tests/windows/run.sh ] && [ "${VANTREL_SKIP_WINDOWS:-0}" != 1 ]; then
  tests/windows/run.sh
fi

ctest --preset default

# The Linux package, made from the default build; its files listed.
rm -f build/vantrel_*.deb
(cd build && cpack -G DEB >/dev/null)
echo "== Linux package =="
dpkg-deb -c build/vantrel_*.deb | sed -E 's/^([^ ]+ +){5}/  /' | grep -v '/$'
