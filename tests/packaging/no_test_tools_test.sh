#!/usr/bin/env bash
# The two programs build with only SDL2 and libpng: no GoogleTest, no tests.
set -euo pipefail
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target VESKA2 TIRMOL >/dev/null
[ -x "$dir/VESKA2" ] && [ -x "$dir/TIRMOL" ] || { echo "the programs were not built"; exit 1; }
[ ! -e "$dir/tests" ] || { echo "tests were configured"; exit 1; }
echo "built without the test tools"
