#!/bin/sh
# A level is built in the workshop, won in a test play with every star and exported; the saved
# level passes `marbelo check`; the export is imported into a fresh player's folder, where its
# proof is played again, and the level is listed and played under its own keys only.
set -u
marbelo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$marbelo" script --store "$dir/author/prefs.sqlite" - >"$dir/author.txt" 2>&1 <<SCRIPT || fail "building, proving and exporting the level: $(cat "$dir/author.txt")"
edit new
edit place ball -6 -3.2
edit place wall 0 0
edit length 4
edit place bouncer 3 2.5
edit place obstacle -4 2.5
edit place trampoline 0 3.2
edit place star -4 -3.2
edit place star -2 -3.2
edit place star 0 -3.2
edit place hole 4 -3.2
edit name en First Proof
edit name tr İlk Kanıt
edit test
tick
axes 1 0
wait 6
expect active Canvas/Panel_Win_2 = true
print edit
edit save $dir/level.json
edit export $dir/level.marbelo
# any change clears the proof, and an unproven level is not exported
edit select 3 2.5
edit move 0 -0.5
print edit
SCRIPT
grep -q '"proven":true' "$dir/author.txt" || fail "the win with every star does not prove the level"
grep -q '"limits":\[3,5,1000000000\]' "$dir/author.txt" || fail "the limits do not come from the author's time: $(grep proven "$dir/author.txt")"
[ "$(grep -c '"proven":false' "$dir/author.txt")" = 1 ] || fail "a change keeps the proof"
"$marbelo" check "$dir/level.json" >/dev/null || fail "check refuses the saved level"

"$marbelo" import "$dir/level.marbelo" --store "$dir/player/prefs.sqlite" >"$dir/import.txt" || fail "the import is refused: $(cat "$dir/import.txt")"
key=$(sed -n 's/^imported \(l[0-9a-f]*\): First Proof$/\1/p' "$dir/import.txt")
[ -n "$key" ] || fail "the import names no key: $(cat "$dir/import.txt")"
grep -q "^  $key  First Proof / İlk Kanıt$" "$dir/import.txt" || fail "My levels does not list it: $(cat "$dir/import.txt")"
"$marbelo" check "$dir/player/levels/$key.json" >/dev/null || fail "check refuses the imported level's scene"

"$marbelo" script --store "$dir/player/prefs.sqlite" - >"$dir/play.txt" 2>&1 <<SCRIPT || fail "playing the imported level: $(cat "$dir/play.txt")"
open Level_Scene
tick
press Canvas/Button_my_levels
tick
expect text Canvas/My_Levels/Row_1/Name = "First Proof"
expect active Canvas/My_Levels/Row_2 = false
press Canvas/My_Levels/Row_1
tick 2
axes 1 0
wait 6
expect active Canvas/Panel_Win_2 = true
expect pref int my_level_stars_$key = 3
expect pref int my_level_point_$key > 0
expect pref int scene = 0
expect pref int 1 = 0
expect pref int point_for_3 = 0
SCRIPT

# A changed level keeps no old proof: the level file's star moved, the proof is refused.
sed "s/\"x\": -2.0,/\"x\": -2.5,/" "$dir/level.marbelo" >"$dir/changed.marbelo"
cmp -s "$dir/level.marbelo" "$dir/changed.marbelo" && fail "the test did not change the level"
"$marbelo" import "$dir/changed.marbelo" --store "$dir/other/prefs.sqlite" >"$dir/changed.txt" && fail "a changed level was imported"
grep -q "refused: its proof run does not win: the level has changed since it was recorded" "$dir/changed.txt" ||
    fail "the refusal does not say the level changed: $(cat "$dir/changed.txt")"
[ ! -e "$dir/other/levels" ] || fail "a refused import left files"
exit $failed
