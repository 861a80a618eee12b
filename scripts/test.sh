#!/usr/bin/env bash
# Installs what is missing, checks the tree's habits (includes follow the layers of
# docs/ARCHITECTURE.md, sources are clang-formatted), builds the check preset (the release build's
# optimisation without debug information, which halves the compile time, and warnings as errors),
# runs each fuzz target for a short bounded time, then runs every test. The tests run last
# so that ctest's summary is where the output ends; a failing fuzz run still fails the script, once
# the tests have run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check_layers.py
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: every tracked source is formatted"
jobs=$(nproc)
cmake --preset check
cmake --build --preset check -j "$jobs"
fuzz=0
bash scripts/fuzz.sh 15 || fuzz=$?
ctest --preset check -j "$jobs"
exit "$fuzz"
