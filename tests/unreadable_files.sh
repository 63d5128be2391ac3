#!/bin/sh
# Named pipes where the game reads a picture, a scene or the player's settings: `check` answers
# at once with one line for each, and the game starts, plays and ends (a pipe once held it for
# good, deaf even to SIGTERM). The test folder is tests/console with its picture shown.
set -u
marbelo=$1
source_set=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME="$dir/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cp -r "$source_set" "$dir/pictures"
sed -i 's|"sprites/none.png", "enabled": false|"sprites/pipe.png", "enabled": true|' "$dir/pictures/scenes/widgets.json"
mkdir -p "$dir/pictures/sprites" "$dir/player"
# The player's own settings lie beside the store the game is given.
mkfifo "$dir/pictures/sprites/pipe.png" "$dir/player/settings.json"
cp -r "$source_set" "$dir/scenes"
rm "$dir/scenes/scenes/widgets.json"
mkfifo "$dir/scenes/scenes/widgets.json"

out=$(timeout -k 5 20 "$marbelo" check --data "$dir/pictures" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "check of a pipe as a picture: status $status"
printf '%s\n' "$out" | grep -qx 'scenes/widgets.json: Picture: sprite.image: cannot load sprites/pipe.png: a named pipe, not a regular file' ||
    fail "check of a pipe as a picture said: $out"

out=$(timeout -k 5 20 "$marbelo" check --data "$dir/scenes" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "check of a pipe as a scene: status $status"
[ "$(printf '%s\n' "$out" | grep -c 'scenes/widgets.json')" -eq 1 ] &&
    printf '%s\n' "$out" | grep -q '(scene): cannot open the file (a named pipe, not a regular file)' ||
    fail "check of a pipe as a scene said: $out"

out=$(timeout -k 5 20 "$marbelo" play --data "$dir/pictures" --store "$dir/player/prefs.sqlite" --frames 3 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the game with a pipe as a picture and as its settings: status $status, said: $out"
printf '%s\n' "$out" | grep -q 'cannot load the sprite sprites/pipe.png: a named pipe, not a regular file (drawn as a box)' ||
    fail "the game did not say why the picture is a box: $out"
printf '%s\n' "$out" | grep -q 'settings.json: cannot read it (a named pipe, not a regular file); the shipped settings are used' ||
    fail "the game did not say why its own settings were not read: $out"
exit $failed
