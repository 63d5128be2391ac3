#!/bin/sh
# A script without --store plays on a fresh store of its own, in a folder made new and private,
# even when someone made the folder a script once used (marbelo-script-<pid>) beforehand, with a
# store of theirs in it. `exec` gives the script the pid the folder was made for.
set -u
marbelo=$1
dir=$(mktemp -d)
trap 'chmod -R u+rwx "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
export TMPDIR="$dir"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

printf 'pref star_score int 99\n' > "$dir/plant.txt"
printf 'expect pref int star_score = 0\n' > "$dir/fresh.txt"
out=$(sh -c '
    planted="$TMPDIR/marbelo-script-$$"
    mkdir -p "$planted" && chmod 777 "$planted" &&
    "$1" script "$2" --store "$planted/prefs.sqlite" >/dev/null &&
    exec "$1" script "$3"' sh "$marbelo" "$dir/plant.txt" "$dir/fresh.txt" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the script read a store someone planted for it (status $status): $out"

# Its folder is private while it runs (the script waits for its lines on a pipe meanwhile), and
# gone after it.
rm -rf "$dir"/marbelo-script-*
mkfifo "$dir/input"
"$marbelo" script - < "$dir/input" > "$dir/output" 2>&1 &
pid=$!
exec 3> "$dir/input"
made=""
for i in $(seq 100); do
    made=$(find "$dir" -maxdepth 1 -type d -name 'marbelo-script-*' | head -n 1)
    [ -n "$made" ] && [ -e "$made/prefs.sqlite" ] && break
    sleep 0.1
done
if [ -z "$made" ]; then
    fail "no folder of the script's own appeared"
else
    mode=$(stat -c %a "$made")
    [ "$mode" = 700 ] || fail "the script's folder $made has mode $mode"
fi
echo 'expect pref int star_score = 0' >&3
exec 3>&-
wait $pid || fail "the script failed: $(cat "$dir/output")"
[ -z "$made" ] || [ ! -e "$made" ] || fail "the script left $made behind"
exit $failed
