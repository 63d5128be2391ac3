#!/bin/sh
# The Debian package as a player gets it: built from the build tree with CPack, unpacked into a
# scratch root with dpkg-deb, and run from there with the source tree (and the build tree in it)
# out of reach, so that every file the game reads must come from the package. A scratch root is
# also an installation moved away from its prefix: the program must find its files from its own
# path. Exits 77 (skipped) without dpkg-deb.
#   package_install.sh BUILD_DIR SOURCE_DIR VERSION "ICON_SIZES"
set -u
build=$1 source=$2 version=$3 icon_sizes=$4
if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIP: dpkg-deb is missing, the package cannot be unpacked"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
deb=$(ls "$scratch"/out/marbelo_*.deb)
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
prefix="$root/usr"

# The control fields a package manager reads.
[ "$(dpkg-deb -f "$deb" Package)" = marbelo ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libc6 libstdc++6; do
    printf '%s' "$depends" | grep -q "$needed" || fail "Depends lacks $needed: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
dpkg-deb -f "$deb" Description | grep -q "ball-rolling" || fail "no description"

# The layout: program, module, assets, desktop entry, icons, metainfo, man page, copyright.
for file in games/marbelo lib/marbelo/marbelo-loopback.so share/marbelo/build.json \
            share/marbelo/sprites/ball.png share/applications/marbelo.desktop \
            share/metainfo/com.marbelo.game.metainfo.xml share/man/man6/marbelo.6.gz \
            share/doc/marbelo/copyright share/doc/marbelo/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "the package lacks /usr/$file"
done
for size in $icon_sizes; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/marbelo.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dims"
done
grep -q '^Categories=Game;ArcadeGame;$' "$prefix/share/applications/marbelo.desktop" || fail "desktop entry's categories"
for key in 'Name\[tr\]' 'Comment\[tr\]' Name Comment; do
    grep -q "^$key=" "$prefix/share/applications/marbelo.desktop" || fail "desktop entry lacks $key"
done
# A debug or sanitizer build names its source files for its messages; none may name the
# source tree's data.
for data in "$source/assets" "$source/tests"; do
    grep -aq "$data" "$prefix/games/marbelo" && fail "the installed program names $data"
done

# What runs from the installed files. The store, log and settings land in the scratch root.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
cat >"$scratch/level.txt" <<'SCRIPT'
fresh
open Level_1
tick 30
expect exists ball = true
expect text Canvas/Button_pups_2/Count = "0"
pref star_score int 7
print pref int star_score
screenshot shot.png
SCRIPT
cat >"$scratch/run.sh" <<'RUN'
set -u
cd "$1" || exit 1
bin="$1/root/usr/games/marbelo"
"$bin" check >check.out 2>&1 || { echo "FAIL: marbelo check:"; cat check.out; exit 1; }
"$bin" script level.txt >script.out 2>&1 || { echo "FAIL: marbelo script:"; cat script.out; exit 1; }
"$bin" --frames 5 --store "$1/player/prefs.sqlite" >play.out 2>&1 || { echo "FAIL: marbelo --frames 5:"; cat play.out; exit 1; }
RUN
mkdir -p "$scratch/player"
# A store that is not SQLite: the game sets it aside, puts a fresh one in its place and says so
# in the log, which a --store run keeps beside that store.
echo "not a store" >"$scratch/player/prefs.sqlite"
hidden=""
if unshare -rm true 2>/dev/null; then
    # The source tree (and a build tree inside it) hidden under an empty folder.
    hide="mount -t tmpfs none '$source'"
    case "$build" in "$source"/*) ;; *) hide="$hide && mount -t tmpfs none '$build'" ;; esac
    unshare -rm sh -c "$hide && sh '$scratch/run.sh' '$scratch'" || failed=1
    hidden=yes
else
    echo "note: no private mount namespace here: the source tree stays readable, only checked unnamed"
    sh "$scratch/run.sh" "$scratch" || failed=1
fi
if [ -f "$scratch/check.out" ] && ! grep -Eq '^([0-9]+) of \1 scenes are valid$' "$scratch/check.out"; then
    fail "marbelo check said: $(cat "$scratch/check.out")"
fi
if [ -f "$scratch/script.out" ]; then
    grep -q '"print":"pref int star_score","value":7' "$scratch/script.out" || fail "script said: $(cat "$scratch/script.out")"
    [ -s "$scratch/shot.png" ] || fail "the script's screenshot was not saved"
fi
grep -qi "store" "$scratch/player/marbelo.log" 2>/dev/null || fail "no store line in the --store run's own log: $(cat "$scratch/player/marbelo.log" 2>&1)"
[ -e "$XDG_DATA_HOME/marbelo/marbelo.log" ] && fail "the --store run wrote the default folder's log"

# The validators, where the machine has them.
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/marbelo.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$prefix/share/metainfo/com.marbelo.game.metainfo.xml" >"$scratch/appstream.out" 2>&1 ||
        fail "appstreamcli validate: $(cat "$scratch/appstream.out")"
fi
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error "$deb" >"$scratch/lintian.out" 2>&1 || fail "lintian: $(cat "$scratch/lintian.out")"
fi
[ -n "$hidden" ] && echo "ran with the source tree hidden"
exit $failed
