# Pictures: the PNG sources in art/ become constant data at build time.
# png_to_grey turns the screen pictures into GreyPicture data, png_to_ink
# the icons into InkBitmaps; both run on the build machine for every picture
# and write one C++ source per picture into generated/.
# VORLIX_ASSET_SOURCES lists them for the game library.

# A cross build takes both converters, built for the build machine, from
# cmake/host_tools.cmake instead.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(png_to_grey tools/png_to_grey.cpp)
  target_include_directories(png_to_grey PRIVATE src)
  target_link_libraries(png_to_grey PRIVATE PkgConfig::LIBPNG)

  add_executable(png_to_ink tools/png_to_ink.cpp)
  target_link_libraries(png_to_ink PRIVATE PkgConfig::LIBPNG)
endif()

# The painters that made the PNGs in art/.  They are not part of the game:
# `ninja -C build/DIR paint_menu paint_screens paint_icons`, then
# `build/DIR/paint_menu art` (and likewise the other two), run in the source
# folder, remake the art.  The test suite builds them and checks that they
# remake art/ byte for byte; they are optimised in every build so that the
# check stays quick (their pictures are the same at any level).  The browser
# build has no libpng of its own: it leaves them out.
if(NOT EMSCRIPTEN)
  foreach(painter paint_menu paint_screens paint_icons)
    add_executable(${painter} EXCLUDE_FROM_ALL tools/${painter}.cpp)
    target_link_libraries(${painter} PRIVATE PkgConfig::LIBPNG)
    target_compile_options(${painter} PRIVATE -O2)
  endforeach()
endif()

# Screen pictures: file (art/<name>.png) and the symbol it defines.
set(VORLIX_PICTURES
  menu_left   menuPictureLeft
  menu_right  menuPictureRight
  menu_lower  menuPictureLower
  setup       setupPicture
  settings    settingsPicture
  story       storyPicture
  shop_banner shopBanner)

# Icons: file and symbol.  A PNG with transparency gets a mask.
set(VORLIX_BITMAPS
  icon_gun                weaponIconGun
  icon_barrell            weaponIconBarrell
  icon_grenade            weaponIconGrenade
  icon_napalm             weaponIconNapalm
  icon_magnetoid          weaponIconMagnetoid
  icon_gigamagnetoid      weaponIconGigamagnetoid
  icon_plazmoseed         weaponIconPlazmoseed
  icon_blazer             weaponIconBlazer
  icon_deadrain           weaponIconDeadrain
  icon_pluk               weaponIconPluk
  icon_nuke               weaponIconNuke
  icon_tachion_canon      weaponIconTachionCanon
  icon_last_hope          weaponIconLastHope
  crate                   crateIcon
  crate_barrell           crateWeaponBarrell
  crate_grenade           crateWeaponGrenade
  crate_napalm            crateWeaponNapalm
  crate_magnetoid         crateWeaponMagnetoid
  crate_gigamagnetoid     crateWeaponGigamagnetoid
  crate_plazmoseed        crateWeaponPlazmoseed
  crate_blazer            crateWeaponBlazer
  crate_deadrain          crateWeaponDeadrain
  crate_pluk              crateWeaponPluk
  runner_right            runnerRight
  runner_left             runnerLeft
  wind_left               windArrowLeft
  wind_right              windArrowRight)

set(VORLIX_ASSET_SOURCES "")

# Adds a build step that runs `tool` on every (file, symbol) pair of `pairs`.
function(vorlix_convert_art tool pairs)
  set(sources "")
  list(LENGTH pairs words)
  math(EXPR last "${words} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR symbol_index "${index} + 1")
    list(GET pairs ${index} name)
    list(GET pairs ${symbol_index} symbol)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/art/${name}.png)
    set(output ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
      # The converters are clean under the sanitizers; leak checking is
      # still switched off so a host without ptrace support can run them at
      # build time.
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:${tool}> ${input} ${symbol} ${output}
      DEPENDS ${input} ${tool}
      COMMENT "Converting art/${name}.png"
      VERBATIM)
    list(APPEND sources ${output})
  endforeach()
  set(VORLIX_ASSET_SOURCES ${VORLIX_ASSET_SOURCES} ${sources} PARENT_SCOPE)
endfunction()

vorlix_convert_art(png_to_grey "${VORLIX_PICTURES}")
vorlix_convert_art(png_to_ink "${VORLIX_BITMAPS}")
