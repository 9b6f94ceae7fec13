#!/bin/bash
# Two "bench_generation init" at once on one new program folder, ROUNDS times (20 unless given): each
# round copies the program into a fresh folder beside a settings file without a key, starts both inits
# together, then opens both new databases with the key the settings hold. Prints the rounds in which a
# database does not open with that key (the key split from the file), then the count.
#
#     bench/init_race.sh build/bin/bench_generation [ROUNDS]
set -u
program=${1:?the bench_generation program}
rounds=${2:-20}
template=$(dirname "$0")/../src/data/VaviDizer.ini.in
split=0
for round in $(seq 1 "$rounds"); do
    folder=$(mktemp -d)
    cp "$program" "$folder/bench_generation"
    cp "$template" "$folder/VaviDizer.ini"
    "$folder/bench_generation" init "$folder/a.db" >/dev/null 2>"$folder/a.err" &
    "$folder/bench_generation" init "$folder/b.db" >/dev/null 2>"$folder/b.err" &
    wait
    bad=""
    for db in a b; do
        if ! "$folder/bench_generation" synthetic "$folder/$db.db" --classes 2 --teachers 4 --days 5 \
            --periods 6 --share 0.5 --seed 1 >/dev/null 2>"$folder/$db.open"; then
            bad="$bad $db: $(cat "$folder/$db.err" "$folder/$db.open" | tr '\n' ' ')"
        fi
    done
    if [ -n "$bad" ]; then
        split=$((split + 1))
        echo "round $round:$bad"
    fi
    rm -rf "$folder"
done
echo "key split from a database in $split of $rounds rounds"
