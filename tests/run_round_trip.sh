#!/bin/sh
# Every shipped level's solution, recorded by the demo and played back by `marbelo replay`,
# ends bit for bit where the demo's run ended: the same ball place, time and score.
set -u
marbelo="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
SDL_VIDEODRIVER=dummy "$marbelo" demo --headless --record "$dir" > "$dir/demo.txt" || { cat "$dir/demo.txt"; exit 1; }
failed=0
levels=0
# The demo's rows: level, name (one or more words), result, stars, time, score, ...
while read -r level rest; do
    case "$level" in ''|*[!0-9]*) continue ;; esac
    score=$(echo "$rest" | awk '{print $(NF-2)}')
    levels=$((levels + 1))
    out=$("$marbelo" replay "$dir/$level.run")
    case "$out" in
        *"$score points"*"as recorded") ;;
        *) echo "level $level (demo score $score): $out"; failed=1 ;;
    esac
done < "$dir/demo.txt"
[ "$levels" -gt 0 ] || { echo "the demo played no level"; exit 1; }
# A run cut short is refused with its reason and exit code 1, never played.
head -c 100 "$dir/1.run" > "$dir/cut.run"
out=$("$marbelo" replay "$dir/cut.run")
status=$?
if [ $status -ne 1 ] || [ "$out" != "$dir/cut.run: refused: the file is cut short" ]; then
    echo "a cut run: exit $status, $out"
    failed=1
fi
exit $failed
