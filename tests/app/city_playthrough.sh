#!/bin/sh
# The shipped City play-through, headless: the start countdown, then control,
# then the driving score paid into money. Usage: city_playthrough.sh ROADWEND ASSETS DATADIR
set -eu
game="$1"; assets="$2"; data="$3"
rm -rf "$data"
out=$("$game" --headless --scene 1 --data-dir "$data" --input-script "$assets/scripts/city_playthrough.json" --report)
echo "$out" | grep -v "money changed" | head -n 20
echo "$out" | grep -q "state=Countdown" || { echo "no countdown"; exit 1; }
echo "$out" | grep -q "state=Started" || { echo "the game never started"; exit 1; }
first=$(echo "$out" | grep -o 'money=[0-9-]*' | head -n 1 | cut -d= -f2)
last=$(echo "$out" | grep -o 'money=[0-9-]*' | tail -n 1 | cut -d= -f2)
echo "money: $first -> $last"
[ "$last" -gt "$first" ] || { echo "the driving score was not paid into money"; exit 1; }
