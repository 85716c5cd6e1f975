#!/usr/bin/env bash
# Crash safety soak: plays the game headless with the autopilot on one data folder and kills it
# with SIGKILL at a random moment, KILLS times (default 100). The autopilot gives each race up
# after a few seconds of riding, so races end (and are stored) between kills, and a kill can land
# anywhere: mid-race, on the game-over screen, in the menu. Just before each kill it reads what
# the store holds (anything another process can read is committed); after the kill the store must
# open without a "damaged" line and keep all of it: RACES, TSCORE, BESTSCORE, TFLIPS and the
# unlock counts never go down, bought items stay bought in both records (the carousels' protected
# buy_item/buy_theme and the pages' BIKEPURCHASED/THEMEPURCHASED), an item bought during the soak
# is in both, the selected bike and theme still decode, and GEMS reads the same on every open
# until the next run and only goes down by 250 for each item bought (a purchase is all or nothing).
# The autopilot shops whenever it has 250 gems, on the carousels and the pages in turn, so kills
# land in purchases too.
#
#   scripts/soak.sh [KILLS]
#   MOTOFLIP=path/to/motoflip   the game (default build/motoflip; use a release build)
#   SOAK_SEED=N                 repeat the kill moments and game seeds of an earlier soak
#   SOAK_DIR=DIR                data folder to use (default: a new temporary one, removed when
#                               nothing was lost)
#
# Prints the seed first and "kills: K losses: L" last; exits non-zero on any loss, and when ten
# or more kills saw no race end (then the soak tested nothing of what a race stores).
set -uo pipefail

kills=${1:-100}
if ! [[ $kills =~ ^[0-9]+$ ]] || ((kills < 1)); then
    echo "usage: scripts/soak.sh [KILLS]  (KILLS: a whole number from 1, got \"$kills\")" >&2
    exit 2
fi
game=${MOTOFLIP:-$(dirname "$0")/../build/motoflip}
if [[ ! -x $game ]]; then
    echo "soak: no game binary at $game (build it or set MOTOFLIP)" >&2
    exit 2
fi
seed=${SOAK_SEED:-$(((($$ << 8) ^ $(date +%s)) & 32767))}
RANDOM=$seed
dir=${SOAK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/motoflip-soak.XXXXXX")}
mkdir -p "$dir"
echo "soak: seed $seed, $kills kills, data in $dir, game $game"

counter_keys=(RACES TSCORE BESTSCORE TFLIPS UNLOCKEDBIKES UNLOCKEDTHEMES)
plain_keys=("${counter_keys[@]}" GEMS)
buy_keys=()
page_keys=()
for n in 0 1 2 3 4 5 6 7; do
    buy_keys+=("buy_item$n" "buy_theme$n")
    page_keys+=("BIKEPURCHASED$n" "THEMEPURCHASED$n")
done
price=250

losses=0
lose() {
    echo "LOSS (kill $kill): $*"
    losses=$((losses + 1))
}

# Runs a prefs command; its output goes to $out. Fails on a non-zero status other than a missing
# key, and on any line saying the store is damaged.
out=""
prefs() {
    local status
    out=$("$game" prefs "$@" --data-dir "$dir" 2>&1)
    status=$?
    if grep -qi damaged <<<"$out"; then
        lose "prefs $*: $out"
        return 1
    fi
    if ((status != 0)) && [[ $out != *"no key"* ]]; then
        lose "prefs $* failed ($status): $out"
        return 1
    fi
    ((status == 0))
}

# The plain ints of one dump, as "KEY VALUE" lines (values are stored as text in the dump).
dump_ints() {
    awk '/^  "[^"]+": \{/ { key = $1; gsub(/[":]/, "", key) }
         /"value":/ { v = $2; gsub(/"/, "", v); print key, v }' <<<"$1"
}

declare -A before=()  # committed values read just before the kill
declare -A after=()   # values read after the last kill (or at the start)
declare -A bought=()  # buy and page purchase keys that read 1 so far
declare -A owned_at_start=()

# Reads every checked key into "after": the plain ones from one dump, the protected ones one by
# one; buy and purchase keys that read 1 join "bought".
read_store() {
    local key value names
    names=$(IFS='|' && echo "${plain_keys[*]}|${page_keys[*]}")
    after=()
    prefs dump || return
    while read -r key value; do
        after[$key]=$value
    done < <(dump_ints "$out" | grep -E "^($names) ")
    for key in "${plain_keys[@]}" "${page_keys[@]}"; do
        [[ -n ${after[$key]:-} && ! ${after[$key]} =~ ^-?[0-9]+$ ]] && lose "$key reads \"${after[$key]}\""
    done
    for key in "${buy_keys[@]}" curr_item curr_theme; do
        if prefs get-protected "$key"; then
            after[$key]=$out
        fi
    done
    for key in "${buy_keys[@]}" "${page_keys[@]}"; do
        [[ ${after[$key]:-} == 1 ]] && bought[$key]=1
    done
}

# The page's purchase key of a carousel buy key: buy_item3 -> BIKEPURCHASED3.
page_key() {
    local key=$1
    [[ $key == buy_item* ]] && echo "BIKEPURCHASED${key#buy_item}" || echo "THEMEPURCHASED${key#buy_theme}"
}

# Skip the tutorial, and own a bike and a theme from the start so there is something to keep.
for setting in "set FIRSTLAUNCH int 1" "set-protected buy_item2 bool 1" \
    "set-protected buy_theme5 bool 1"; do
    # shellcheck disable=SC2086  # the words of one command
    prefs $setting >/dev/null || exit 1
done
read_store
races_at_start=${after[RACES]:-0}
for key in "${!bought[@]}"; do owned_at_start[$key]=1; done
start=$SECONDS
for ((kill = 1; kill <= kills; kill++)); do
    delay_ms=$((300 + RANDOM % 4700))
    "$game" --headless --autopilot --race-seconds 6 --frames 100000000 --seed "$RANDOM" \
        --data-dir "$dir" --check-invariants \
        >"$dir/run.log" 2>&1 &
    pid=$!
    sleep "$((delay_ms / 1000)).$(printf %03d $((delay_ms % 1000)))"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        lose "the game ended on its own with status $? after ${delay_ms} ms (log: $dir/run.log)"
        break
    fi
    snapshot=$("$game" prefs dump --data-dir "$dir" 2>&1)
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    grep -q "invariant broken" "$dir/run.log" && lose "$(grep -m1 "invariant broken" "$dir/run.log")"
    grep -qi damaged "$dir/run.log" && lose "the game reported a damaged store: $(grep -i damaged "$dir/run.log")"
    grep -qi damaged <<<"$snapshot" && lose "dump during the run: $snapshot"
    before=()
    while read -r key value; do before[$key]=$value; done < <(dump_ints "$snapshot")
    for key in "${buy_keys[@]}"; do
        grep -q "^  \"$key\": {" <<<"$snapshot" && before[$key]=present
    done

    declare -A last=()
    for key in "${!after[@]}"; do last[$key]=${after[$key]}; done
    declare -A had=()
    for key in "${buy_keys[@]}"; do had[$key]=${bought[$key]:-}; done
    read_store
    purchased=0  # items bought since the last check
    for key in "${buy_keys[@]}"; do
        [[ -n ${bought[$key]:-} && -z ${had[$key]:-} ]] && purchased=$((purchased + 1))
    done

    for key in "${counter_keys[@]}"; do
        for seen in "${before[$key]:-}" "${last[$key]:-}"; do
            [[ -z $seen ]] && continue
            if [[ -z ${after[$key]:-} ]]; then
                lose "$key is gone (was $seen)"
            elif ((after[$key] < seen)); then
                lose "$key went back from $seen to ${after[$key]}"
            fi
        done
    done
    for key in "${buy_keys[@]}" "${page_keys[@]}"; do
        if [[ -n ${bought[$key]:-} && ${after[$key]:-} != 1 ]]; then
            lose "$key was bought and now reads \"${after[$key]:-missing}\""
        elif [[ -n ${before[$key]:-} && -z ${after[$key]:-} ]]; then
            lose "$key was stored and is gone"
        fi
    done
    # A purchase writes both records at once: an item bought during the soak is in both.
    for key in "${buy_keys[@]}"; do
        [[ -n ${owned_at_start[$key]:-} || ${key: -1} == 0 ]] && continue
        page=$(page_key "$key")
        if [[ ${after[$key]:-} == 1 && ${after[$page]:-} != 1 ||
            ${after[$key]:-} != 1 && ${after[$page]:-} == 1 ]]; then
            lose "half a purchase: $key reads \"${after[$key]:-missing}\", $page \"${after[$page]:-missing}\""
        fi
    done
    for key in curr_item curr_theme; do
        [[ -n ${last[$key]:-} && -z ${after[$key]:-} ]] && lose "$key no longer decodes"
    done
    gems=${after[GEMS]:-}
    if [[ -z $gems && -n ${before[GEMS]:-}${last[GEMS]:-} ]]; then
        lose "GEMS is gone"
    else
        # Gems go down only by the price of what was bought since.
        for seen in "${before[GEMS]:-}" "${last[GEMS]:-}"; do
            [[ -n $seen && -n $gems ]] && ((gems < seen - price * purchased)) &&
                lose "GEMS went down from $seen to $gems with $purchased item(s) bought"
        done
    fi
    # A second open must read the same balance as the first one after the kill.
    if [[ -n $gems ]] && prefs get GEMS && [[ $out != "$gems" ]]; then
        lose "GEMS read $gems right after the kill, then $out"
    fi
    ((losses > 0)) && break
done
kill=$((kill > kills ? kills : kill))

echo "kills: $kill losses: $losses time: $((SECONDS - start)) s" \
    "(RACES ${after[RACES]:-0}, TSCORE ${after[TSCORE]:-0}, BESTSCORE ${after[BESTSCORE]:-0}," \
    "GEMS ${after[GEMS]:-0}, bought ${#bought[@]} records)"
if ((losses == 0 && kill >= 10 && ${after[RACES]:-0} == races_at_start)); then
    echo "soak: no race ended in $kill runs: nothing a race stores was put to the test"
    losses=1
fi
if ((losses > 0)); then
    echo "soak: repeat with SOAK_SEED=$seed; the data folder is kept in $dir"
    exit 1
fi
[[ -z ${SOAK_DIR:-} ]] && rm -rf "$dir"
exit 0
