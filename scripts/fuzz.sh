#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (+ ASan, UBSan) into
# build-fuzz/ and runs each for RUNS inputs (default 10 million), JOBS at a
# time (default 2). Corpora grow in build-fuzz/corpus/<target>; crashes land in
# build-fuzz/crashes/. Without clang, the CTest short forms (the seeded fuzz
# loop) are what runs.
#   scripts/fuzz.sh [RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-10000000}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(ground_data store_read store_file uri_escape net_json script)
JOBS="${JOBS:-2}"
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is not installed" >&2; exit 2; }
# ASan and UBSan everywhere; tools/CMakeLists.txt adds the coverage feedback
# to the readers under test.
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -g -O1"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBL_FUZZ=ON -DBL_BUILD_BENCH=OFF -DBL_PCH=OFF \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

seed_corpus() {
  case "$1" in
    ground_data) echo data ;;
    store_read|store_file) echo tools/fuzz/corpus/store ;;
    *) echo "tools/fuzz/corpus/$1" ;;
  esac
}
mkdir -p build-fuzz/crashes
run_one() {
  local t="$1" corpus="build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  cp -rn "$(seed_corpus "$t")"/. "$corpus"/ 2>/dev/null || true
  local start=$SECONDS
  if build-fuzz/tools/fuzz_"$t" -runs="$RUNS" -max_len=65536 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/crashes/"$t"- "$corpus" >build-fuzz/"$t".log 2>&1; then
    echo "fuzz_$t: $RUNS inputs, no crash ($((SECONDS - start)) s)"
  else
    echo "fuzz_$t: FAILED after $((SECONDS - start)) s; see build-fuzz/$t.log and build-fuzz/crashes/"
    return 1
  fi
}
export -f run_one seed_corpus
export RUNS
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
