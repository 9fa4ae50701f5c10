#!/usr/bin/env bash
# Rendering on many machines, side by side with a local render in one run: a
# book of CHAPTERS chapters (default 24) of WORDS words (default 400) through
# render-plan, then every task with GNU parallel (`parallel -j 2 -N 4
# quillomat-cli render-task`, four tasks a job as the plan's README says; also
# one task a job), then render-collect, against `render --jobs 2` of the same
# book. Prints both, their ratio (goal <= 1.10 on 2 cores), the cost of one
# chapter's task and, from it, what a cluster would do. Two cases: the book's
# audio made again (each replaces the other's audio, whose disk space is
# freed on the way) and the book's first audio (no audio yet on either side:
# a catalogue rendered for the first time).
# Usage: bench/farm.sh BUILD_DIR [WORDS] [CHAPTERS]   (run.sh calls it)
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-400}
CHAPTERS=${3:-24}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
need parallel python3 /usr/bin/time

bash "$HERE/make_book.sh" "$CLI" "$WORDS" "$CHAPTERS" >/dev/null
LAST=$((CHAPTERS - 1))

# Column 12 of a chapter line is its text file, 14 its audio file.
remove_audio() {
    "$CLI" list | awk -F'\t' '$1 == "C" { print $14 }' | while read -r audio; do
        rm -f "$audio" "$audio".*
    done
    sync
}

# farm_round SUFFIX TASKS_A_JOB [first] : plan, tasks and collect, each timed
# under LABEL+SUFFIX; with "first" the library has no audio when they collect.
farm_round() {
    rm -rf "$WORK/work-folder"
    sync
    run "plan$1" "$CLI" render-plan 0 --out "$WORK/work-folder"
    run "tasks$1" parallel -j 2 -N "$2" "$CLI" render-task "$WORK/work-folder" ::: $(seq 0 "$LAST")
    [ -z "${3:-}" ] || remove_audio
    run "collect$1" "$CLI" render-collect "$WORK/work-folder"
}

for round in $(seq "$REPEAT"); do
    run local "$CLI" render 0 --jobs 2
    farm_round "" 4
    run local-one "$CLI" render 0 --jobs 2
    farm_round -one 1
    # What the scheduler itself costs: as many empty jobs.
    run parallel-alone parallel -j 2 true ::: $(seq 0 "$LAST")
done
for round in $(seq "$REPEAT"); do
    remove_audio
    run local-first "$CLI" render 0 --jobs 2
    remove_audio
    farm_round -first 4 first
done

python3 - "$WORK" "$CHAPTERS" "$WORDS" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import statistics, sys
work, chapters, words, cores, load = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
def rows(label):
    return [[float(x) for x in line.split()] for line in open(f"{work}/{label}") if line.strip()]
def median(label, column):
    return statistics.median(r[column] for r in rows(label))
def cpu(label):
    return statistics.median(r[2] + r[3] for r in rows(label))
print(f"{chapters} chapters of {words} words, {cores} cores, load {load}")
for suffix, title in (("", "audio made again, four tasks a job"), ("-first", "the book's first audio, four tasks a job"),
                      ("-one", "audio made again, one task a job")):
    local = median("local" + suffix, 0)
    parts = {label: median(label + suffix, 0) for label in ("plan", "tasks", "collect")}
    farm = sum(parts.values())
    peak = max(r[1] for label in ("plan", "tasks", "collect") for r in rows(label + suffix)) / 1024
    farm_cpu = sum(cpu(label + suffix) for label in ("plan", "tasks", "collect"))
    print(f"  {title}:")
    print(f"    {'render --jobs 2':<50} {local:8.2f} s wall {cpu('local' + suffix):8.2f} s cpu")
    print(f"    {'plan + parallel -j 2 render-task + collect':<50} {farm:8.2f} s wall {farm_cpu:8.2f} s cpu "
          f"{peak:8.1f} MB")
    print(f"      plan {parts['plan']:.2f} s, tasks {parts['tasks']:.2f} s, collect {parts['collect']:.2f} s")
    print(f"    {'farm / local (goal <= 1.10)':<50} {farm / local:8.2f} x wall")
print(f"  {'GNU parallel alone, ' + str(chapters) + ' empty jobs':<52} {median('parallel-alone', 0):8.2f} s wall "
      f"{cpu('parallel-alone'):8.2f} s cpu")
# One chapter's task on one core (one task a job, as a job array runs them): wall time from the tasks' run on `cores`
# cores (inflated when other work shares the machine), and processor time,
# which is what a dedicated node spends, the speech being bound by it.
per_chapter_wall = median("tasks-one", 0) * min(cores, 2) / chapters
per_chapter = cpu("tasks-one") / chapters
print(f"  one chapter's task: {per_chapter_wall:.2f} core-seconds wall, {per_chapter:.2f} s cpu")
books, nodes, per_node = 10000, 100, 2
total = books * chapters
for label, cost in (("cpu", per_chapter), ("wall", per_chapter_wall)):
    hours = total * cost / (nodes * per_node) / 3600
    print(f"  on paper ({label}): {books:,} books of {chapters} such chapters on {nodes} two-core nodes: "
          f"{total:,} tasks, {hours:.2f} h ({nodes * per_node * 3600 / cost:,.0f} chapters an hour)")
PY
