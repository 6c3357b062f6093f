#!/usr/bin/env bash
# The monkey soak (./dev soak [MINUTES]): every level, from several seeds, played for MINUTES of
# game time each by the sanitizer build with random taps, drags, presses of every button and
# toggle, and focus changes. Reports sanitizer findings, errors in the trace (other than a press
# of a button that is not on screen, which a monkey does all the time) and stuck states, while
# input keeps arriving: no state change for STUCK_SECONDS of game time, or one level in the
# gameplay state for PLAY_SECONDS (pauses not counted) without a result.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-5}
seeds=(${SOAK_SEEDS:-11 23 37})
stuck_after=${STUCK_SECONDS:-90}
play_limit=${PLAY_SECONDS:-120}  # game time in the gameplay state from one level's start to its result
runner=build/asan/digit-runner
work=build/soak
rm -rf "$work"; mkdir -p "$work"

seconds=$(awk -v m="$minutes" 'BEGIN { s = m * 60; if (s < 5) s = 5; printf "%.3f", s }')
levels=$(grep -c '"Levels/' "assets/Level Settings.json")
buttons=$(grep -rhoE '"name": *"[A-Za-z]+(Button|Toggle)"' assets/UI | sed -E 's/.*"([A-Za-z]+)"$/\1/' | sort -u | tr '\n' ' ')
echo "soak: $levels levels x ${#seeds[@]} seeds, ${seconds} s of game time each; buttons: $buttons"

# One random script: an input every 0.1 to 0.8 s of game time, on the 720x1280 screen.
monkey() {
    awk -v seed="$1" -v until="$2" -v buttons="$3" 'BEGIN {
        srand(seed); n = split(buttons, names, " ");
        for (t = 1.0; t < until; t += 0.1 + rand() * 0.7) {
            r = rand(); x = int(rand() * 720); y = int(rand() * 1280);
            if (r < 0.35) printf "%.3f tap %d %d\n", t, x, y;
            else if (r < 0.55) printf "%.3f drag %d %.2f\n", t, int(rand() * 800) - 400, 0.1 + rand() * 0.6;
            else if (r < 0.85) printf "%.3f press %s\n", t, names[1 + int(rand() * n)];
            else if (r < 0.90) { printf "%.3f focus false\n", t; printf "%.3f focus true\n", t + 0.05; }
            else if (r < 0.95) { printf "%.3f down %d %d\n", t, x, y; printf "%.3f move %d %d\n", t + 0.05, 720 - x, y; }
            else printf "%.3f up\n", t;
        }
    }'
}

# One level from one seed; says what it found on standard error, or what it saw on standard output.
play() {
    local level=$1 seed=$2
    local name="level$level-seed$seed"
    local home="$work/$name"
    mkdir -p "$home"
    # Coins enough for the upgrade buttons to do something.
    printf '{"version":1,"entries":{"levelindex":{"type":"int","value":%d},"myCoin":{"type":"int","value":100000}}}\n' \
        "$level" > "$home/prefs.json"
    monkey "$((seed * 1000 + level))" "$seconds" "$buttons" > "$home/script.txt"
    local status=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$runner" --headless --home "$home" --seed "$seed" --script "$home/script.txt" \
        --trace "$home/trace.jsonl" --until "$seconds" >/dev/null 2>"$home/stderr.txt" || status=$?
    local found=()
    if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$home/stderr.txt" || [ "$status" -ne 0 ]; then
        found+=("sanitizer report or exit $status")
    fi
    local errors
    errors=$(grep -E '"kind":"error"|"level":"error"' "$home/trace.jsonl" | grep -Evc '"(message|text)":"press: ' || true)
    [ "$errors" -gt 0 ] && found+=("$errors errors in the trace")
    local stuck
    stuck=$(awk -v until="$seconds" -v limit="$stuck_after" -v play_limit="$play_limit" '
        function time_of(line) { match(line, /"t":[0-9.e+-]+/); return substr(line, RSTART + 4, RLENGTH - 4) + 0 }
        /"kind":"state"/ {
            t = time_of($0)
            if (t - last > worst) { worst = t - last; at = last }
            last = t
            if ($0 ~ /"event":"entered","state":"GamePlayState"/) { playing = 1; since = t }
            if ($0 ~ /"event":"exited","state":"GamePlayState"/ && playing) { played += t - since; playing = 0 }
        }
        /"kind":"analytics"/ {
            t = time_of($0)
            if (playing) { played += t - since; since = t }
            if (played > play_limit && !stuck) stuck = sprintf("a level in play for %.0f s before %.1f s", played, t)
            played = 0
        }
        END {
            if (until - last > worst) { worst = until - last; at = last }
            if (playing) played += until - since
            if (played > play_limit && !stuck) stuck = sprintf("a level in play for %.0f s at the end", played)
            if (worst > limit) stuck = sprintf("%.0f s without a state change from %.1f s", worst, at)
            printf "%s", stuck
        }' "$home/trace.jsonl")
    [ -n "$stuck" ] && found+=("stuck: $stuck")
    if [ ${#found[@]} -gt 0 ]; then
        echo "soak $name: ${found[*]} (see $home)" >&2
        return 1
    fi
    echo "soak $name: $(grep -c '"kind":"state"' "$home/trace.jsonl") state changes," \
         "$(grep -c '"kind":"analytics"' "$home/trace.jsonl") progression events, nothing found"
}

# Runs side by side, as many as there are processors unless SOAK_JOBS says fewer (a shared machine).
jobs_max=${SOAK_JOBS:-$(nproc)}
for ((level = 0; level < levels; ++level)); do
    for seed in "${seeds[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
        { play "$level" "$seed" > "$work/result-$level-$seed.txt" 2>&1 || touch "$work/failed-$level-$seed"; } &
    done
done
wait
cat "$work"/result-*.txt
problems=$(find "$work" -maxdepth 1 -name 'failed-*' | wc -l)
if [ "$problems" -eq 0 ]; then
    echo "soak: nothing found"
else
    echo "soak: $problems runs with findings" >&2
    exit 1
fi
