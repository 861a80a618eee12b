#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 15 s), starting from
# the corpus kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
cmake --preset fuzz > /dev/null
targets=$(sed -n 's/^add_executable(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
cmake --build --preset fuzz -j "$(nproc)" --target $targets
for target in $targets; do
  echo "fuzz: $target for ${seconds}s"
  # New inputs go to the build's corpus; the repository's corpus (fuzz/corpus/TARGET) seeds every run.
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus" "fuzz/corpus/$target"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="build/fuzz/$target-" \
    "$corpus" "fuzz/corpus/$target" 2>&1 |
    tail -n 3
done
