#!/bin/sh
# screenshots.sh - remakes the screenshots in docs/ with the headless host:
# the main menu, the player setup, a battle, the arsenal shop and a story
# page, each as the e-ink panel shows it.
#
#   tools/screenshots.sh [HEADLESS] [FOLDER]
#
# HEADLESS is the headless host (default build/test/vorlix-headless), FOLDER
# where the PNGs go (default docs).  The run uses a fresh storage folder and
# a fixed clock, so the same build always gives the same pictures.
set -eu
host=${1:-build/test/vorlix-headless}
out=${2:-docs}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Four players, the second and the fourth played by the computer; the humans
# fire straight up with the gun until "Sudden Death" ends the round, the
# computers fight it out, and the shop opens with the first player.
{
    echo "shot $out/menu.png"
    printf 'key 18\nkey 20\nkey 20\nkey 17\nkey 10\n'                 # four players, "Старт"
    printf 'key 18\nkey 20\nkey 18\nkey 18\nkey 20\n'                 # players 2 and 4: computers
    echo "shot $out/setup.png"
    printf 'key 18\nkey 10\n'                                         # "Начать бой"
    for i in 1 2 3 4 5; do printf 'key 10\nkey 10\n'; done            # five turns of the humans
    echo "shot $out/battle.png"
    printf 'key 8\nkey 18\nkey 18\nkey 18\nkey 10\n'                  # pause menu, "Sudden Death"
    for i in 1 2 3 4; do printf 'key 10\nkey 10\n'; done              # the humans fall
    printf 'key 10\n'                                                 # "Да": watch the computers
    printf 'key 10\n'                                                 # the banner gives way to the shop
    echo "shot $out/shop.png"
} > "$work/game.txt"
"$host" --clock 7 --storage "$work/game" "$work/game.txt" > /dev/null

{
    printf 'key 18\nkey 18\nkey 18\nkey 10\n'                         # "Предыстория"
    echo "shot $out/story.png"
} > "$work/story.txt"
"$host" --clock 7 --storage "$work/story" "$work/story.txt" > /dev/null
echo "screenshots written to $out/"
