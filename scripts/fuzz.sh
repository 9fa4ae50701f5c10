#!/bin/bash
# Runs each libFuzzer target for a while, one after another, at the lowest
# priority, seeded with the files the tests read.
#   scripts/fuzz.sh BUILD_DIR [SECONDS_EACH] [TARGET...]
# Crashes go to BUILD_DIR/fuzz-findings, the grown corpora stay in
# BUILD_DIR/fuzz-corpus for the next run. Exit 1 when any target found one.
set -u
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_EACH] [TARGET...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_library_data fuzz_rules fuzz_configuration fuzz_book fuzz_work_folder fuzz_word_times fuzz_voice_catalogue)
fi
corpora="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$findings"

# Seeds: the test data of each kind; book files get the byte that picks their
# ending (its place in BookFuzzer.cpp's list) in front.
seed() {
    local target=$1
    local corpus="$corpora/$target"
    mkdir -p "$corpus"
    case $target in
    fuzz_library_data) cp -n "$root"/tests/library/data/*.dat "$corpus"/ ;;
    fuzz_configuration) cp -n "$root"/tests/library/data/*.cnf "$corpus"/ ;;
    fuzz_rules | fuzz_work_folder | fuzz_word_times | fuzz_voice_catalogue) cp -n "$root/fuzz/seeds/${target#fuzz_}"/* "$corpus"/ ;;
    fuzz_book)
        local endings=(epub html xhtml pdf docx odt fb2 md mobi azw3 htm txt kepub)
        local file ending i
        while IFS= read -r -d '' file; do
            ending=${file##*.}
            for i in "${!endings[@]}"; do
                if [ "${endings[$i]}" = "$ending" ]; then
                    { printf "\\x$(printf %02x "$i")"; cat "$file"; } > "$corpus/seed-$(basename "$file")"
                fi
            done
        done < <(find "$root/tests/bookimport/data" -type f -size -2M -print0)
        ;;
    esac
}

# Libraries' own process-lifetime caches are not leaks of ours.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
for target in "${targets[@]}"; do
    seed "$target"
    echo "== $target for ${seconds}s"
    start=$(date +%s)
    # -rss_limit_mb: a parser that takes more than this for a small input is a finding too.
    nice -n 19 "$build/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpora/$target" \
        2> "$findings/$target.log"
    result=$?
    echo "   ran $(($(date +%s) - start))s, exit $result; $(grep -E '^stat::number_of_executed_units' "$findings/$target.log" | tail -1)"
    [ $result -eq 0 ] || { status=1; grep -E 'ERROR|SUMMARY' "$findings/$target.log" | head -5; }
done
exit $status
