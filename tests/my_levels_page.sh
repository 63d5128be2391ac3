#!/bin/sh
# "My levels" on the level map: levels made in the workshop and exported are dropped on the
# window (the console's `drop`), listed eight to a page with their names, stars and fastest win,
# and played from there under their own keys: the shipped levels' keys, "scene" and the coins stay
# as they were, and the win's "back" comes back to My levels. Every file that is no level is
# refused with its one-line reason, and nothing is added.
set -u
marbelo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Nine levels, each proven by winning it: the same board under nine names.
{
    echo "edit new"
    echo "edit place ball -6 -3.2"
    echo "edit place wall 0 0"
    echo "edit place star -4 -3.2"
    echo "edit place star -2 -3.2"
    echo "edit place star 0 -3.2"
    echo "edit place hole 4 -3.2"
    for n in 1 2 3 4 5 6 7 8 9; do
        echo "edit name en Roll $n"
        echo "edit name tr Yuvarlan $n"
        echo "edit test"
        echo "tick"
        echo "axes 1 0"
        echo "wait 6"
        echo "axes 0 0"
        echo "expect active Canvas/Panel_Win_2 = true"
        echo "edit export $dir/roll_$n.marbelo"
    done
    # a test play is none of the player's levels: its win goes back to the workshop, not My levels
    echo "press Canvas/Panel_Win_2/Button_map"
    echo "tick 2"
    echo 'expect scene = {"name": "Workshop", "index": 26}'
} | "$marbelo" script --store "$dir/author/prefs.sqlite" - >"$dir/author.txt" 2>&1 || fail "making the levels: $(cat "$dir/author.txt")"

# Files that are no level, each refused with its reason; nothing is added.
mkdir "$dir/folder"
echo "hello" >"$dir/words.marbelo"
head -c 300 "$dir/roll_1.marbelo" >"$dir/cut.marbelo"
sed 's/"x": -2.0,/"x": -2.5,/' "$dir/roll_1.marbelo" >"$dir/moved.marbelo"
cmp -s "$dir/roll_1.marbelo" "$dir/moved.marbelo" && fail "the test did not move the star"
script=$dir/refused.txt
: >"$script"
while IFS='|' read -r language file notice; do
    echo "pref language string $language" >>"$script"
    echo "drop $dir/$file" >>"$script"
    echo "expect notice = \"$notice\"" >>"$script"
done <<CASES
en|words.marbelo|Not added: words.marbelo: not a level file: not JSON, or cut short
en|cut.marbelo|Not added: cut.marbelo: not a level file: not JSON, or cut short
en|folder|Not added: folder: a folder, not a regular file
en|moved.marbelo|Not added: moved.marbelo: its proof run does not win: the level has changed since it was recorded
en|missing.marbelo|Not added: missing.marbelo: no such file
tr|words.marbelo|Eklenmedi: words.marbelo: not a level file: not JSON, or cut short
CASES
cat >>"$script" <<SCRIPT
open Level_Scene
tick
press Canvas/Button_my_levels
tick
expect active Canvas/My_Levels/Empty = true
expect active Canvas/My_Levels/Row_1 = false
SCRIPT
"$marbelo" script --store "$dir/refused/prefs.sqlite" "$script" >"$dir/refused.out" 2>&1 || fail "a refusal: $(cat "$dir/refused.out")"
[ -z "$(ls -A "$dir/refused/levels" 2>/dev/null)" ] || fail "a refused file left a level: $(ls "$dir/refused/levels")"

# The player: some progress of the shipped levels, then nine levels dropped on the map.
"$marbelo" script --store "$dir/player/prefs.sqlite" - >"$dir/player.txt" 2>&1 <<SCRIPT || fail "My levels: $(cat "$dir/player.txt")"
pref scene int 4
pref 1 int 2
pref point_for_3 int 15000
pref g_coin int 7
pref theme_1 int 5
open Level_Scene
tick
press Canvas/Button_my_levels
tick
expect active Canvas/My_Levels = true
expect active Canvas/Levels = false
expect active Canvas/Button_back = false
drop $dir/roll_1.marbelo
expect notice = "Added to My levels: Roll 1"
pref language string tr
drop $dir/roll_2.marbelo
expect notice = "Bölümlerime eklendi: Yuvarlan 2"
pref language string en
drop $dir/roll_3.marbelo
drop $dir/roll_4.marbelo
drop $dir/roll_5.marbelo
drop $dir/roll_6.marbelo
drop $dir/roll_7.marbelo
drop $dir/roll_8.marbelo
drop $dir/roll_9.marbelo
tick
expect active Canvas/My_Levels/Empty = false
expect active Canvas/My_Levels/Row_8 = true
expect text Canvas/My_Levels/Page_label = "1 / 2"
press Canvas/My_Levels/Next
tick
expect text Canvas/My_Levels/Page_label = "2 / 2"
expect active Canvas/My_Levels/Row_1 = true
expect active Canvas/My_Levels/Row_2 = false
expect text Canvas/My_Levels/Row_1/Stars = "☆☆☆"
expect text Canvas/My_Levels/Row_1/Time = "Not won yet"
# the keys: the page opened empty, its focus on the way back; Down reaches the row, Enter plays it
key tab
expect focus = "Canvas/My_Levels/Button_worlds"
key down
expect focus = "Canvas/My_Levels/Row_1"
key enter
tick 2
expect active Canvas/Panel_Win_2 = false
axes 1 0
wait 6
axes 0 0
expect active Canvas/Panel_Win_2 = true
press Canvas/Panel_Win_2/Button_map
tick 2
expect scene = {"name": "Level_Scene", "index": 23}
expect active Canvas/My_Levels = true
expect text Canvas/My_Levels/Page_label = "2 / 2"
expect text Canvas/My_Levels/Row_1/Stars = "★★★"
print text Canvas/My_Levels/Row_1/Name
print text Canvas/My_Levels/Row_1/Time
# back to the worlds: the map as it was
back
tick
expect active Canvas/My_Levels = false
expect active Canvas/Levels = true
expect active Canvas/Button_back = true
expect pref int scene = 4
expect pref int 1 = 2
expect pref int point_for_3 = 15000
expect pref int g_coin = 7
expect pref int theme_1 = 5
print keys
SCRIPT
grep -q '"value":"Roll 9"' "$dir/player.txt" || fail "page 2 does not list the ninth level: $(grep Name "$dir/player.txt")"
grep -q '"value":"Best [0-9]*\.[0-9][0-9] s"' "$dir/player.txt" || fail "no best time: $(grep Time "$dir/player.txt")"
[ "$(ls "$dir/player/levels" | grep -c '\.level$')" = 9 ] || fail "not nine levels kept: $(ls "$dir/player/levels")"
# Only the level's own keys are new: no shipped level's key changed or came.
keys=$(sed -n 's/.*"print":"keys","value":\(.*\)}$/\1/p' "$dir/player.txt")
echo "$keys" | grep -q '"my_level_time_l[0-9a-f]*":' || fail "no best time stored: $keys"
echo "$keys" | tr -d '{}' | tr ',' '\n' | grep -E '^"?(point_for_|[0-9]+"|scene|g_coin|theme_)' | sort >"$dir/shipped.txt"
printf '"1":2\n"g_coin":7\n"point_for_3":15000\n"scene":4\n"theme_1":5\n' | sort >"$dir/want.txt"
cmp -s "$dir/shipped.txt" "$dir/want.txt" || fail "the shipped levels' keys changed: $(cat "$dir/shipped.txt")"
exit $failed
