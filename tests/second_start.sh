#!/bin/sh
# A second start on a save file that a running game holds says the game is already running,
# exits with status 1 and writes nothing; once the first has gone the same start runs.
# flock(1) holds the lock beside the store the way a running game does.
set -u
marbelo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/prefs.sqlite"
export XDG_DATA_HOME="$dir/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
failed=0

for start in "play" "script /dev/null" "demo 1 --headless"; do
    out=$(flock "$store.lock" timeout 20 "$marbelo" $start --store "$store" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || ! printf '%s' "$out" | grep -q "Marbelo is already running with this save file."; then
        echo "FAIL: marbelo $start beside a running game: status $status, said: $out"
        failed=1
    fi
    if [ -e "$store" ] || [ -e "$dir/data/marbelo/marbelo.log" ]; then
        echo "FAIL: marbelo $start beside a running game wrote a file"
        failed=1
    fi
done

# Another name for the same save file is the same game.
ln -s prefs.sqlite "$dir/other.sqlite"
out=$(flock "$store.lock" timeout 20 "$marbelo" script /dev/null --store "$dir/other.sqlite" 2>&1)
status=$?
if [ "$status" -ne 1 ] || [ -e "$store" ]; then
    echo "FAIL: a script through a link to a running game's save file: status $status, said: $out"
    failed=1
fi
rm "$dir/other.sqlite"

# The lock file stays behind; nobody holds it now.
if ! out=$(timeout 60 "$marbelo" script /dev/null --store "$store" 2>&1) || [ ! -s "$store" ]; then
    echo "FAIL: with no game running the script did not run on the store: $out"
    failed=1
fi
exit $failed
