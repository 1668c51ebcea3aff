// paint_icons.cpp - writes the game's small pictures as PNG files for the
// build-time converter png_to_ink: the thirteen weapon icons
// (icon_<weapon>.png), the bonus crate (crate.png), the nine pictures shown
// over an opened crate (crate_<weapon>.png), the runner (runner_right.png,
// runner_left.png) and the wind arrows (wind_right.png, wind_left.png).
//
//   paint_icons [FOLDER]        (default: art)
//
// The pictures are drawn by hand, pixel by pixel, in the tables below; the
// same tables always give the same files.  One character a pixel, in the
// four levels the bitmaps hold:
//   '#' black   '+' dark grey (0x55)   ':' light grey (0xAA)   '.' white
//   ' ' white in a weapon icon; in a masked picture a pixel not drawn.
// The panel refreshes the icons in black and white, where the dark grey
// shows black and the light grey white, and it inverts an icon to mark the
// chosen weapon, which swaps those two greys; the drawings read the same in
// all these ways.
//
// Weapon icons are written as plain grey PNGs, which the converter turns
// into bitmaps without a mask.  Masked pictures are written with an alpha
// channel.  The pictures over an opened crate are the icons of "Barrell" ..
// "Pluk" without their blank surroundings and with a one-pixel white rim,
// so that they stand out over the black ground as well as over the sky.
// The left-running runner and the left wind arrow are mirror images.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "paint_canvas.h"

namespace {

using Drawing = std::vector<std::string>;

// ---------------------------------------------------------------------------
// The drawings, one string a row; kept as drawn, not reflowed.
// clang-format off

// "Gun": a plain shell in flight, with speed lines behind it.
const Drawing gunIcon = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "    ##                        ",
    "    ##################        ",
    "    ###.........++....##      ",
    "### ###.........++......##    ",
    "    ###.........++........#   ",
    "    ###.........++.........#  ",
    "##  ###.........++..........# ",
    "##  ###.........++..........# ",
    "    ###.........++.........#  ",
    "    ###:::::::::++::::....#   ",
    "### ###:::::::::++::::..##    ",
    "    ###:::::::::++::::##      ",
    "    ##################        ",
    "    ##                        ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
};

// "Barrell": an explosive drum with hoops and a warning sign.
const Drawing barrellIcon = {
    "                              ",
    "                              ",
    "                              ",
    "        ##############        ",
    "       ################       ",
    "       #..............#       ",
    "       ################       ",
    "       #...........:::#       ",
    "       #...........:::#       ",
    "       ################       ",
    "       ################       ",
    "       #...........:::#       ",
    "       #......##...:::#       ",
    "       #......##...:::#       ",
    "       #.....####..:::#       ",
    "       #.....#..#..:::#       ",
    "       #....######.:::#       ",
    "       #...##.##.##:::#       ",
    "       #...#..##..#:::#       ",
    "       #..##......##::#       ",
    "       #..#...##...#::#       ",
    "       #.############:#       ",
    "       #...........:::#       ",
    "       #...........:::#       ",
    "       ################       ",
    "       ################       ",
    "       #...........:::#       ",
    "       ################       ",
    "        ##############        ",
    "                              ",
};

// "Grenade": the segmented body, the fuse head, the lever and the ring.
const Drawing grenadeIcon = {
    "                              ",
    "                              ",
    "                              ",
    "       ##                     ",
    "     ##  ##                   ",
    "     #    #                   ",
    "    #      ############       ",
    "    #     ##++++++######      ",
    "     #    ##++++++#    #      ",
    "     ##  ##########     #     ",
    "       ## ##..#..##     #     ",
    "         ##...#....#    #     ",
    "        #.#...#....##   #     ",
    "       ###############  #     ",
    "       #..#...#....#:#  #     ",
    "      #...#...#....#::#       ",
    "      #...#...#....#::#       ",
    "      #...#...#....#::#       ",
    "      #################       ",
    "      #...#...#....#::#       ",
    "      #...#...#....#::#       ",
    "      #...#...#....#::#       ",
    "       #..#...#....#:#        ",
    "       ###############        ",
    "        #.#...#....##         ",
    "         ##...#....#          ",
    "          ##..#..##           ",
    "            #####             ",
    "                              ",
    "                              ",
};

// "Napalm": a tall flame with a hot core.
const Drawing napalmIcon = {
    "                              ",
    "                              ",
    "              ##              ",
    "              ##              ",
    "              ###             ",
    "             #####            ",
    "            #######           ",
    "           #########          ",
    "          #####.#####         ",
    "          ####..######        ",
    "         #####..######        ",
    "         #####...######       ",
    "      #  #####...#######      ",
    "     ########.....#######     ",
    "     ########......#######    ",
    "    ######.##.......######    ",
    "    #####.....::....######    ",
    "    #####.....::....######    ",
    "    #####....::::....#####    ",
    "    #####....::::....#####    ",
    "    #####....::::....#####    ",
    "    #####....::::...######    ",
    "     #####...::::...#####     ",
    "     #####...:::....####      ",
    "      #####...:....#####      ",
    "       ######....######       ",
    "        ##############        ",
    "           ########           ",
    "                              ",
    "                              ",
};

// "Magnetoid": a horseshoe magnet with dark pole pieces and a few sparks.
const Drawing magnetoidIcon = {
    "             #   #            ",
    "             #   #            ",
    "          #  #   #  #         ",
    "           #       #          ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #######          #######   ",
    "   #.....#          #.::::#   ",
    "   #.....#          #.::::#   ",
    "   #.....#          #.::::#   ",
    "   #.....#          #.::::#   ",
    "   #.....#          #.::::#   ",
    "    #....#          #.:::#    ",
    "    #....#          #.:::#    ",
    "    #....#          #.:::#    ",
    "    #.....#        #..:::#    ",
    "     #.....##    ##...::#     ",
    "     #.......####.....::#     ",
    "      #...........:::::#      ",
    "       #..........::::#       ",
    "        #.........:::#        ",
    "         ###......###         ",
    "            ######            ",
    "                              ",
    "                              ",
    "                              ",
};

// "Gigamagnetoid": a heavy black magnet throwing lightning from its poles.
const Drawing gigamagnetoidIcon = {
    "                              ",
    "   ##                     ##  ",
    "    ##                   ##   ",
    "     ##                 ##    ",
    "     ###     #   #     ###    ",
    "   ###      ### ###      ###  ",
    "    ###    ## ### ##    ###   ",
    "      ##   #   #   #   ##     ",
    "                              ",
    "    #######        ########   ",
    "    #.....#        ##.....    ",
    "    #.....#        ##.....    ",
    "    #.....#        ##.....    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    #######        #######    ",
    "    ####### .      #######    ",
    "    #######  .     #######    ",
    "     ####### .    #######     ",
    "     #########..#########     ",
    "     ####################     ",
    "      ##################      ",
    "       ################       ",
    "        ##############        ",
    "         ############         ",
    "           ########           ",
};

// "Plazmoseed": a glowing seed that has dived into the ground and burrows
// on at the end of its winding tunnel.
const Drawing plazmoseedIcon = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "   ##                         ",
    "                              ",
    "                              ",
    "     ##                       ",
    "                              ",
    "                              ",
    "       ##                     ",
    "                              ",
    "                              ",
    "         ##                   ",
    "                              ",
    "                              ",
    "############..################",
    "++++++++++++..++++++++++++++++",
    "++++++++++++..+++++.+++.++++++",
    "+++++++++++++..++++.+++.++++++",
    "+++++++++++++..+++++++++++++++",
    "++++++++++++++.....+...+++++++",
    "+++++++++++++++..+......++..++",
    "++++++++++++++++++..:....+++++",
    "++++++++++++++++++...:...+++++",
    "++++++++++++++++++.......+++++",
    "+++++++++++++++..++.....++..++",
    "++++++++++++++++++++...+++++++",
    "++++++++++++++++++++++++++++++",
    "+++++++++++++++++++.+++.++++++",
};

// "Blazer": a spiral drill bit boring down into the ground, clods flying.
const Drawing blazerIcon = {
    "            ######            ",
    "            #++++#            ",
    "            #++++#            ",
    "            ######            ",
    "             ####             ",
    "             ####             ",
    "        ##############        ",
    "        #............#        ",
    "         ##.........#         ",
    "         #.##.......#         ",
    "         #...##.....#         ",
    "  ##     #.....##...# ##      ",
    "  ##  ## #......:##.# ##  ##  ",
    "      ##  #......::#      ##  ",
    "          #........#          ",
    "    ##    ###......#    ##    ",
    "    ##    #..##....#    ##    ",
    "        ## #...##.#  ##       ",
    "        ## #....:##  ##       ",
    "############.....:############",
    "::::::::::::#....#::::::::::::",
    "::::::::::::#....#::::::::::::",
    "::::::::::::###..#:::::::+::::",
    "::+:::::::::#..###::::::::::::",
    ":::::::::::::#..#:::::::::::::",
    ":::::::::::::#..#::::::+::::::",
    "::::::+::::::#..#:::::::::::::",
    "::::::::::::::##:::::::::::+::",
    "::::+:::::::::##::::::::::::::",
    "::::::::::::::::::::::::::::::",
};

// "Deadrain": a dark cloud dropping three bombs.
const Drawing deadrainIcon = {
    "            #######           ",
    "           #########          ",
    "         ######++#####        ",
    "      ####+##++##########     ",
    "     ###++################    ",
    "     ##+##################    ",
    "     #####################    ",
    "    #######################   ",
    "    #######################   ",
    "    #######################   ",
    "    #######################   ",
    "    #######################   ",
    "         ##########  #        ",
    "       #   #######     #      ",
    "              #               ",
    "     #   #     #     #   #    ",
    "     #####           #####    ",
    "     #####     #     #####    ",
    "     #:###           #:###    ",
    "     #:###   #   #   #:###    ",
    "     #####   #####   #####    ",
    "     #####   #####   #####    ",
    "      ###    #:###    ###     ",
    "       #     #:###     #      ",
    "             #####            ",
    "             #####            ",
    "              ###             ",
    "               #              ",
    "                              ",
    "                              ",
};

// "Pluk": five shells fanning out from one mortar on their trails.
const Drawing plukIcon = {
    "                              ",
    "                              ",
    "                              ",
    "              ##              ",
    "        ##   ####   ##        ",
    "       ####  ####  ####       ",
    "  #    ####  ####  ####    #  ",
    "  ###  ####  ####  ####  ###  ",
    "  ####  #### #### ####  ####  ",
    "  ####  ###        ###  ####  ",
    "  #####        #       #####  ",
    "   ###    #    #    #   ###   ",
    "          #    #    #         ",
    "      #    #   #   #    #     ",
    "       #   #   #   #   #      ",
    "       #   #   #   #   #      ",
    "        #   #  #  #   #       ",
    "        #   #  #  #   #       ",
    "         #  #  #  #  #        ",
    "          #  # # #  #         ",
    "          #  # # #  #         ",
    "           #       #          ",
    "                              ",
    "                              ",
    "           #########          ",
    "            #+++++#           ",
    "            #+++++#           ",
    "            #+++++#           ",
    "            #+++++#           ",
    "            #######           ",
};

// "Nuke": the radiation sign in a ring.
const Drawing nukeIcon = {
    "           #######            ",
    "        #############         ",
    "       ###         ###        ",
    "     ###    #####    ###      ",
    "    ###  ###########  ###     ",
    "   ##    ###########    ##    ",
    "   ##     #########     ##    ",
    "  ##      #########      ##   ",
    " ##        #######        ##  ",
    " ##         #####         ##  ",
    " #          #   #          #  ",
    "##                         ## ",
    "##           ###           ## ",
    "##          #####          ## ",
    "## #######  #####  ####### ## ",
    "## #######  #####  ####### ## ",
    "## ########  ###  ######## ## ",
    "##  ########     ########  ## ",
    " #  ########     ########  #  ",
    " ## ########     ######## ##  ",
    " ##  ######       ######  ##  ",
    "  ##  ####         ####  ##   ",
    "   ##  ###         ###  ##    ",
    "   ##   #           #   ##    ",
    "    ###               ###     ",
    "     ###             ###      ",
    "       ###         ###        ",
    "        #############         ",
    "           #######            ",
    "                              ",
};

// "Tachion canon": a coiled emitter throwing a straight beam to the edge.
const Drawing tachionCanonIcon = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                #     #     # ",
    " ##########  #  #     #     # ",
    " #.#.#.#.:#   # #     #     # ",
    " #.#.#.#.:###                 ",
    " #.#.#.#.:####################",
    " #.#.#.#.:###.................",
    " #.#.#.#.:###:::::::::::::::::",
    " #.#.#.#.:###:::::::::::::::::",
    " #.#.#.#.:###.................",
    " #.#.#.#.:####################",
    " #.#.#.#.:###                 ",
    " #.#.#.#.:#   # #     #     # ",
    " ##########  #  #     #     # ",
    "    ####        #     #     # ",
    "    ####                      ",
    " ##########                   ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
};

// The bonus crate: a framed box with a question mark, 20 columns wide
// (5..24) so that the game's 20-column erase box covers it, its bottom on
// row 24, the row above the ground it stands on.
const Drawing cratePicture = {
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "     ####################     ",
    "     #++++++++++++++++++#     ",
    "     #+##############:#+#     ",
    "     #+#.............##+#     ",
    "     #+#.....####.....#+#     ",
    "     #+#....##::##....#+#     ",
    "     #+#....##..##....#+#     ",
    "     #+:::::::::##::::#+#     ",
    "     #+#.......##.....#+#     ",
    "     #+#......##......#+#     ",
    "     #+#......##......#+#     ",
    "     #+#..............#+#     ",
    "     #+:::::::##:::::::+#     ",
    "     #+#......##......#+#     ",
    "     #+#..............#+#     ",
    "     #+#..............#+#     ",
    "     #+##.............#+#     ",
    "     #+################+#     ",
    "     #++++++++++++++++++#     ",
    "     ####################     ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
    "                              ",
};

// The "Last hope" runner, running to the right with his bomb, its fuse
// burning; his feet reach the bottom row.  He is also the weapon's icon.
const Drawing runnerPicture = {
    "                              ",
    "                              ",
    "                         #    ",
    "                       # # #  ",
    "            ########    ###   ",
    "            ########     #    ",
    "           ##########    #    ",
    "             ######       #   ",
    "             ######       #   ",
    "             #####       #    ",
    "             ####      ##     ",
    "       ##   #######  #..###   ",
    "       ###############.####   ",
    "        ########  ##########  ",
    "         #######    ########  ",
    "           ####      ######   ",
    "           ####      ######   ",
    "          #####        ##     ",
    "          #######             ",
    "         ##########           ",
    "        ####  ######          ",
    "       ####     ####          ",
    "      ####      ###           ",
    "     ####       ###           ",
    "    ####        ###           ",
    "   ####         ###           ",
    "   ###          ###           ",
    "   ###          ###           ",
    "                 #####        ",
    "                 #####        ",
};

// The wind arrow, pointing right.
const Drawing windArrowPicture = {
    "                            ##      ",
    "##                          ####    ",
    "##################################  ",
    "####################################",
    "##################################  ",
    "##                          ####    ",
    "                            ##      ",
};
// clang-format on

// ---------------------------------------------------------------------------
// Pictures and files

struct Picture {
    int width = 0, height = 0;
    bool masked = false;
    std::vector<std::uint8_t> grey, alpha;  // rows from the top
};

// The picture a table draws; false with a message when the table is ragged
// or holds an unknown character.
bool FromDrawing(const Drawing& drawing, bool masked, Picture& picture, const char* name) {
    picture = Picture();
    picture.height = static_cast<int>(drawing.size());
    picture.width = drawing.empty() ? 0 : static_cast<int>(drawing[0].size());
    picture.masked = masked;
    for (const std::string& row : drawing) {
        if (static_cast<int>(row.size()) != picture.width) {
            std::fprintf(stderr, "paint_icons: %s: rows of different lengths\n", name);
            return false;
        }
        for (char c : row) {
            int level;
            switch (c) {
                case '#': level = 0; break;
                case '+': level = 1; break;
                case ':': level = 2; break;
                case '.':
                case ' ': level = 3; break;
                default: std::fprintf(stderr, "paint_icons: %s: unknown pixel '%c'\n", name, c); return false;
            }
            picture.grey.push_back(static_cast<std::uint8_t>(level * 85));
            picture.alpha.push_back(masked && c == ' ' ? 0 : 255);
        }
    }
    return picture.width > 0;
}

Picture Mirrored(const Picture& picture) {
    Picture mirror = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            size_t from = static_cast<size_t>(y) * picture.width + x;
            size_t to = static_cast<size_t>(y) * picture.width + (picture.width - 1 - x);
            mirror.grey[to] = picture.grey[from];
            mirror.alpha[to] = picture.alpha[from];
        }
    return mirror;
}

// Every hidden pixel next to a drawn one (also diagonally) becomes a drawn
// white pixel.
Picture WithWhiteRim(const Picture& picture) {
    Picture rimmed = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            size_t at = static_cast<size_t>(y) * picture.width + x;
            if (picture.alpha[at]) continue;
            bool nearDrawn = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height &&
                        picture.alpha[static_cast<size_t>(ny) * picture.width + nx])
                        nearDrawn = true;
                }
            if (nearDrawn) {
                rimmed.grey[at] = 255;
                rimmed.alpha[at] = 255;
            }
        }
    return rimmed;
}

// A plain picture as an 8-bit grey PNG, a masked one with an alpha channel.
bool WritePng(const std::string& path, const Picture& picture) {
    const int channels = picture.masked ? 2 : 1;
    std::vector<png_byte> pixels;
    pixels.reserve(static_cast<size_t>(picture.width) * picture.height * channels);
    for (size_t i = 0; i < picture.grey.size(); ++i) {
        pixels.push_back(picture.grey[i]);
        if (picture.masked) pixels.push_back(picture.alpha[i]);
    }
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * picture.width * channels;
    return WriteRows("paint_icons", path, picture.width, picture.height,
                     picture.masked ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, rows);
}

// The weapons in catalogue order: file name part and drawing.
struct WeaponDrawing {
    const char* name;
    const Drawing* drawing;
};
const WeaponDrawing weapons[] = {
    {"gun", &gunIcon},
    {"barrell", &barrellIcon},
    {"grenade", &grenadeIcon},
    {"napalm", &napalmIcon},
    {"magnetoid", &magnetoidIcon},
    {"gigamagnetoid", &gigamagnetoidIcon},
    {"plazmoseed", &plazmoseedIcon},
    {"blazer", &blazerIcon},
    {"deadrain", &deadrainIcon},
    {"pluk", &plukIcon},
    {"nuke", &nukeIcon},
    {"tachion_canon", &tachionCanonIcon},
    {"last_hope", &runnerPicture},
};
// The weapons a crate can hold: "Barrell" (index 1) .. "Pluk" (index 9).
const int FirstCrateWeapon = 1, LastCrateWeapon = 9;

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "art";
    bool ok = true;
    Picture picture;
    for (int i = 0; i < static_cast<int>(sizeof weapons / sizeof weapons[0]); ++i) {
        const WeaponDrawing& weapon = weapons[i];
        if (!FromDrawing(*weapon.drawing, false, picture, weapon.name)) return 1;
        ok = WritePng(folder + "/icon_" + weapon.name + ".png", picture) && ok;
        if (i >= FirstCrateWeapon && i <= LastCrateWeapon) {
            if (!FromDrawing(*weapon.drawing, true, picture, weapon.name)) return 1;
            ok = WritePng(folder + "/crate_" + weapon.name + ".png", WithWhiteRim(picture)) && ok;
        }
    }
    if (!FromDrawing(cratePicture, true, picture, "crate")) return 1;
    ok = WritePng(folder + "/crate.png", picture) && ok;
    if (!FromDrawing(runnerPicture, true, picture, "runner")) return 1;
    ok = WritePng(folder + "/runner_right.png", picture) && ok;
    ok = WritePng(folder + "/runner_left.png", Mirrored(picture)) && ok;
    if (!FromDrawing(windArrowPicture, true, picture, "wind arrow")) return 1;
    ok = WritePng(folder + "/wind_right.png", picture) && ok;
    ok = WritePng(folder + "/wind_left.png", Mirrored(picture)) && ok;
    return ok ? 0 : 1;
}
