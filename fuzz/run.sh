#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (./dev fuzz [SECONDS]) and says how many inputs each
# tried and whether anything was found. The corpus each target grows is kept in build/fuzz/corpus
# between runs; it starts from the shipped files. Findings go to build/fuzz/findings.
# FUZZ_SEED fixes libFuzzer's random seed (CI does, so that its short run tries the same inputs
# each time); FUZZ_FORK=N runs N processes per target for long campaigns.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build/fuzz/fuzz
work=build/fuzz
mkdir -p "$work/findings"

# Seeds: the files the game ships or its tests keep, by reader.
seed() {
    local name=$1; shift
    local dir="$work/seeds/$name"
    rm -rf "$dir"; mkdir -p "$dir" "$work/corpus/$name"
    local n=0
    while IFS= read -r -d '' file; do
        cp "$file" "$dir/$n"; n=$((n + 1))
    done < <(find "$@" -type f -print0 2>/dev/null)
}
seed data assets -name '*.json'
seed prefs tests/data/engine/prefs -name '*.json'
seed script tests/data/app -name '*.txt'
seed play tests/data/app tests/data/designer -name '*.txt'
seed wav assets -name '*.wav'
seed model assets/Models tests/data/engine/Models -name '*.gl*'
# Hot reload: a byte naming the replaced file (its index in HotReloadFuzz.cpp's list), then its text.
reload_files=("Levels/Templates/Level_1" "Levels/Level_1" "Level Settings" "Track/NumberGate" "Player/Player"
              "Enemy/Boss" "Obstacles/Hammer" "Track/ClampZone" "Animations/Player/Machines/Digit"
              "Animations/Player/Clips/DigitRun" "Sounds/SoundDatas/Coin" "Levels/Materials/Ground")
rm -rf "$work/seeds/reload"; mkdir -p "$work/seeds/reload" "$work/corpus/reload"
for i in "${!reload_files[@]}"; do
    { printf "\\$(printf '%03o' "$i")"; cat "assets/${reload_files[$i]}.json"; } > "$work/seeds/reload/$i"
done

# The data dictionary: every field and key name the shipped files use, and the JSON tokens.
{
    grep -rhoE '"[A-Za-z_][A-Za-z0-9_ ]*" *:' assets --include='*.json' | sed -E 's/ *:$//' | sort -u
    printf '%s\n' '"{"' '"}"' '"["' '"]"' '":"' '","' '"true"' '"false"' '"null"' '"1e999"' '"-1"' \
        '"18446744073709551615"' '"2147483647"'
} > "$work/data.dict"
# Scripts played in the game: the script's words, the names of the shipped objects (buttons and
# toggles among them) and of the operations a call can make.
{
    cat fuzz/script.dict
    grep -rhoE '"name": *"[A-Za-z_][A-Za-z0-9_]*"' assets --include='*.json' | sed -E 's/.*("[^"]+")$/\1/' | sort -u
    grep -rhoE 'Operation\("[A-Za-z_]+"' core gameplay ui fight services engine/src | sed -E 's/.*("[^"]+")$/\1/' | sort -u
} > "$work/play.dict"

status=0
for name in data prefs script wav model reload play; do
    case $name in
        data | reload) dict="$work/data.dict" ;;
        play) dict="$work/play.dict" ;;
        *) dict="fuzz/$name.dict" ;;
    esac
    log="$work/$name.log"
    # -rss_limit_mb guards against inputs that make the reader hoard memory; -timeout against hangs.
    if "$bin/fuzz-$name" -max_total_time="$seconds" -dict="$dict" -print_final_stats=1 -close_fd_mask=1 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/findings/$name-" \
        ${FUZZ_SEED:+-seed="$FUZZ_SEED"} ${FUZZ_FORK:+-fork="$FUZZ_FORK"} \
        "$work/corpus/$name" "$work/seeds/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        # With -fork the parent reports its running total instead.
        [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
        echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, nothing found"
    else
        echo "fuzz $name: FOUND a fault; see $log and $work/findings/" >&2
        grep -m5 -E 'ERROR|SUMMARY|deadly|runtime error|uncaught' "$log" >&2 || true
        status=1
    fi
done
exit $status
