#!/usr/bin/env bash
# Installs what is missing, builds the release preset, runs each fuzz target for a short bounded
# time, then runs every test. The tests run last so that ctest's summary is where the output ends;
# a failing fuzz run still fails the script, once the tests have run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs"
fuzz=0
bash scripts/fuzz.sh 15 || fuzz=$?
ctest --preset release -j "$jobs"
exit "$fuzz"
