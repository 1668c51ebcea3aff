# Pictures: the PNG sources in art/ become constant GreyPicture data at
# build time.  png_to_grey runs on the build machine for every picture and
# writes one C++ source per picture into generated/; VORLIX_ASSET_SOURCES
# lists them for the game library.

add_executable(png_to_grey tools/png_to_grey.cpp)
target_include_directories(png_to_grey PRIVATE src)
target_link_libraries(png_to_grey PRIVATE PkgConfig::LIBPNG)

# The painter that made the menu pictures in art/.  It is not part of the
# normal build: `ninja -C build/DIR paint_menu && build/DIR/paint_menu art`, run
# in the source folder, remakes the art.
add_executable(paint_menu EXCLUDE_FROM_ALL tools/paint_menu.cpp)
target_link_libraries(paint_menu PRIVATE PkgConfig::LIBPNG)

# picture file (art/<name>.png) and the symbol it defines
set(VORLIX_PICTURES
  menu_left  menuPictureLeft
  menu_right menuPictureRight
  menu_lower menuPictureLower)

set(VORLIX_ASSET_SOURCES "")
list(LENGTH VORLIX_PICTURES vorlix_picture_words)
math(EXPR vorlix_last_picture "${vorlix_picture_words} - 1")
foreach(index RANGE 0 ${vorlix_last_picture} 2)
  math(EXPR symbol_index "${index} + 1")
  list(GET VORLIX_PICTURES ${index} name)
  list(GET VORLIX_PICTURES ${symbol_index} symbol)
  set(input ${CMAKE_CURRENT_SOURCE_DIR}/art/${name}.png)
  set(output ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    # The converter is clean under the sanitizers; leak checking is still
    # switched off so a host without ptrace support can run it at build time.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:png_to_grey> ${input} ${symbol} ${output}
    DEPENDS ${input} png_to_grey
    COMMENT "Converting art/${name}.png"
    VERBATIM)
  list(APPEND VORLIX_ASSET_SOURCES ${output})
endforeach()
