#!/usr/bin/env bash
# Installs what is missing, builds the release preset, runs every test, then runs each fuzz target
# for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
bash scripts/fuzz.sh 15
