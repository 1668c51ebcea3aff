#!/bin/sh
# screenshots.sh - remakes the screenshots in docs/ with the headless host:
# the main menu, the player setup, a battle, the arsenal shop and a story
# page, each as the e-ink panel shows it, and an animated picture of one
# shot, a Nuke and the computer's reply, frame by frame as the panel shows
# them.
#
#   tools/screenshots.sh [HEADLESS] [FOLDER]
#
# HEADLESS is the headless host (default build/test/vorlix-headless), FOLDER
# where the PNGs go (default docs).  The runs use fresh storage folders and a
# fixed clock, so the same build always gives the same pictures.  The
# animation needs ImageMagick's convert (to cut the frames to the field) and
# apngasm (to join them into an animated PNG); make test installs both.
set -eu
host=$(realpath "${1:-build/test/vorlix-headless}")
out=${2:-docs}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/shots"

# Runs the host on the script $1 with the storage folder $2 and the further
# options after them.  A script's pictures go into $work/shots.
run() {
    script=$1 storage=$2
    shift 2
    (cd "$work/shots" && "$host" --clock 7 --storage "$storage" "$@" "$script" > /dev/null)
}

# Four players, the second and the fourth played by the computer; the humans
# fire straight up with the gun until "Sudden Death" ends the round, the
# computers fight it out, and the shop opens with the first player.
{
    echo "shot menu.png"
    printf 'key 18\nkey 20\nkey 20\nkey 17\nkey 10\n'                 # four players, "Старт"
    printf 'key 18\nkey 20\nkey 18\nkey 18\nkey 20\n'                 # players 2 and 4: computers
    echo "shot setup.png"
    printf 'key 18\nkey 10\n'                                         # "Начать бой"
    for i in 1 2 3 4 5; do printf 'key 10\nkey 10\n'; done            # five turns of the humans
    echo "shot battle.png"
    printf 'key 8\nkey 18\nkey 18\nkey 18\nkey 10\n'                  # pause menu, "Sudden Death"
    for i in 1 2 3 4; do printf 'key 10\nkey 10\n'; done              # the humans fall
    printf 'key 10\n'                                                 # "Да": watch the computers
    printf 'key 10\n'                                                 # the banner gives way to the shop
    echo "shot shop.png"
} > "$work/game.txt"
run "$work/game.txt" "$work/game"

{
    printf 'key 18\nkey 18\nkey 18\nkey 10\n'                         # "Предыстория"
    echo "shot story.png"
} > "$work/story.txt"
run "$work/story.txt" "$work/story"

for picture in menu setup battle shop story; do cp "$work/shots/$picture.png" "$out/"; done

# --- The animation -------------------------------------------------------
# A first start writes the four data files; the saved game among them is
# then given two Nukes for player1 and a computer for player2, and loaded
# from the player setup.  Save-file tokens: six numbers, 800 heights, then
# 23 for each tank: its name, isComputer and the 13 ammunition counts, ...
: > "$work/empty.txt"
run "$work/empty.txt" "$work/nuke"
save="$work/nuke/system/vorlix/vorlix.sav"
tank1=807 tank2=830 nuke=11
tr ' ' '\n' < "$save" | awk -v nukes=$((tank1 + 1 + nuke)) -v computer=$((tank2 + 1)) \
    'NF { if (NR == nukes) $0 = 2; if (NR == computer) $0 = 1; printf "%s ", $0 }' > "$work/save"
mv "$work/save" "$save"
cp -R "$work/nuke" "$work/nuke-aimed"

# "Старт", "Загрузить игру", the Nuke (left from the Gun), then angle 42 and
# power 490, which reach player2 on this landscape in this wind.
{
    printf 'key 10\nkey 18\nkey 18\nkey 18\nkey 10\n'
    printf 'key 19\nkey 10\n'
    for i in 1 2 3 4; do echo 'repeat 20'; done
    for i in 1 2 3 4 5 6 7 8; do echo 'key 20'; done
    for i in 1 2 3; do echo 'repeat 17'; done
    for i in 1 2 3 4; do echo 'key 17'; done
} > "$work/aim.txt"
{ cat "$work/aim.txt"; echo 'key 10'; } > "$work/fire.txt"       # fire; the computer replies
run "$work/aim.txt" "$work/nuke-aimed" --frames "$work/aimed"
run "$work/fire.txt" "$work/nuke" --frames "$work/frames"

# The frames from the aimed tank on, cut to the field.  Each stays as long
# as the panel takes for its kind of refresh (a black-and-white one 0.12 s, a
# grey one 0.3 s, a full one 0.6 s); one that looks like the frame before it
# is left out and its time given to that one.  The aimed tank stays a
# second, the end two and a half.
aimed=$(ls "$work/aimed" | wc -l)
ls "$work/frames" | tail -n +"$aimed" > "$work/shot-frames"
mkdir "$work/field" "$work/apng"
(cd "$work/frames" && convert $(cat "$work/shot-frames") -crop 800x545+0+55 +repage -depth 8 \
    "$work/field/%04d.pgm")
# The frames kept go into $work/kept-frames; apngasm reads the time of frame
# N from N.txt beside N.png.
index=0 previous= kept=0 delay=0
for frame in $(cat "$work/shot-frames"); do
    case $frame in
    *-PartialUpdateBW-*) time=12 ;;
    *-FullUpdate-*) time=60 ;;
    *) time=30 ;;
    esac
    field="$work/field/$(printf %04d $index).pgm"
    if [ -n "$previous" ] && cmp -s "$field" "$previous"; then
        delay=$((delay + time))
    else
        if [ $kept -gt 0 ]; then echo "delay=$delay/100" > "$work/apng/$(printf %04d $kept).txt"; fi
        kept=$((kept + 1))
        echo "$field" >> "$work/kept-frames"
        delay=$time
        if [ $kept = 1 ]; then delay=100; fi
    fi
    previous=$field index=$((index + 1))
done
echo "delay=250/100" > "$work/apng/$(printf %04d $kept).txt"
convert $(cat "$work/kept-frames") -scene 1 -strip "$work/apng/%04d.png"
apngasm "$work/nuke.png" "$work/apng"/*.png -z0 > /dev/null
cp "$work/nuke.png" "$out/"
echo "screenshots written to $out/"
