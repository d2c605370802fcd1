#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds, and runs every test this machine can run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

# The Windows leg: the cross build and its tests under Wine.
if [ -x tests/windows/run.sh ] && [ "${VANTREL_SKIP_WINDOWS:-0}" != 1 ]; then
  tests/windows/run.sh
fi

ctest --preset default
