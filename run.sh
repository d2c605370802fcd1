#!/usr/bin/env bash
# Sets up everything, builds, and runs the main job: a batch export of the example
# reports on the embedded engine into out/. "./run.sh gui" opens the window instead.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [ -x scripts/demo.sh ]; then
  exec scripts/demo.sh "$@"
fi
echo "Built. The embedded engine and vantrel-batch are not there yet; ctest --preset default runs the tests."
