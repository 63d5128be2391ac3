#!/bin/sh
# A level built in the workshop and saved is a scene file `marbelo check FILE` accepts; a level
# that would not load is not saved at all.
set -u
marbelo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$marbelo" script - >/dev/null <<SCRIPT || fail "building and saving the level"
edit new
edit place ball -6.5 -3.2
edit place wall 0 -2
edit place key_door -3 2 90
edit place wind_area 4 1
edit set Wind_dedect.target [2.7,1.8]
edit place bomb 2 -3
edit place star -4 -1.2
edit place heart 6 3
edit place hole 4.6 -2.2
edit name en Checked
edit name tr Denetli
edit save $dir/level.json
SCRIPT
"$marbelo" check "$dir/level.json" >/dev/null || fail "check refuses the saved level"

"$marbelo" script - >/dev/null 2>"$dir/refused.txt" <<SCRIPT && fail "a level without a hole was saved"
edit new
edit place ball -6.5 -3.2
edit place star -4 -1.2
edit save $dir/no_hole.json
SCRIPT
grep -q "edit save: no hole" "$dir/refused.txt" || fail "the refusal names the missing hole: $(cat "$dir/refused.txt")"
[ ! -e "$dir/no_hole.json" ] || fail "a refused level left a file"
exit $failed
