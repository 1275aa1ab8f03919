#!/usr/bin/env bash
# Options and files the game refuses: each row must exit with status 2 and say
# why on stderr, at once (no run that never ends, no abort).
#   refused_options.sh ROADWEND SCRATCH_DIR
set -u
game="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/folder" "$scratch/data" "$scratch/assets"

echo '{"duration": 1e300, "keys": [{"time": 0, "throttle": 1}]}' >"$scratch/long.json"
echo '{"keys": [{"time": 1e300, "throttle": 1}]}' >"$scratch/late_key.json"
echo '{"keys": [{"time": 0, "throttle": 1e400}]}' >"$scratch/overflow.json"
echo '{"scenes": ["far"]}' >"$scratch/assets/build.json"
echo '{"type": "Scene", "objects": [{"name": "Far", "position": [1e400, 0, 0]}]}' >"$scratch/assets/far.json"

failed=0
# "<expected text on stderr>|<arguments>"
while IFS='|' read -r expect args; do
    [[ -z "$expect" ]] && continue
    eval "set -- $args"
    err="$(ROADWEND_ASSETS="${assets:-}" timeout 20 "$game" "$@" 2>&1 >/dev/null)"
    code=$?
    if [[ $code -ne 2 || "$err" != *"$expect"* ]]; then
        echo "FAIL: roadwend $args: exit $code, stderr: $err"
        failed=1
    fi
done <<ROWS
--seconds expects a number of seconds from 0 to 86400|--headless --seconds inf
--seconds expects a number of seconds from 0 to 86400|--headless --seconds 1e300
--seconds expects a number of seconds from 0 to 86400|--headless --seconds nan
--seconds expects a number of seconds from 0 to 86400|--headless --seconds -1
--seconds expects a number of seconds from 0 to 86400|--headless --seconds 86401
--frames expects a whole number of frames from 0 to|--headless --frames 9223372036854775807
--data-dir expects a folder, got an empty name|--headless --data-dir ''
it is a folder|--headless --data-dir $scratch/data --input-script $scratch/folder
key 'duration': expected a number of seconds from 0 to 86400|--headless --data-dir $scratch/data --input-script $scratch/long.json
key 'keys[0].time': expected a number from 0 to 86400|--headless --data-dir $scratch/data --input-script $scratch/late_key.json
a number out of range|--headless --data-dir $scratch/data --input-script $scratch/overflow.json
ROWS

# A scene with a number beyond double range: the scene check refuses it.
err="$(ROADWEND_ASSETS="$scratch/assets" timeout 20 "$game" --headless --data-dir "$scratch/data" 2>&1 >/dev/null)"
code=$?
if [[ $code -ne 2 || "$err" != *"far.json: not valid JSON: a number out of range"* ]]; then
    echo "FAIL: scene with 1e400: exit $code, stderr: $err"
    failed=1
fi

# A relative --data-dir is the folder under the current one, read and written there.
mkdir -p "$scratch/cwd/d"
echo '{"coins": 40}' >"$scratch/cwd/d/prefs.json"
(cd "$scratch/cwd" && timeout 20 "$game" --headless --frames 2 --data-dir d >/dev/null 2>&1)
if [[ -e "$scratch/cwd/d/d" ]] || ! grep -q '"coins": 40' "$scratch/cwd/d/prefs.json"; then
    echo "FAIL: relative --data-dir d did not use ./d/prefs.json"
    failed=1
fi
exit $failed
