# The browser build: configured with emcmake (make web), it writes the page
# into web/ of the build folder: index.html, the page's script and style,
# the game as vorlix.js and vorlix.wasm, and the glyph table
# vorlix-glyphs.bin.gz.  The picture converters, the glyph-table writer
# and the maths-table writer are build-machine programs of a native build
# beside it (cmake/host_tools.cmake), so the tables hold the desktop's
# FreeType pixels and its C library's roundings.

# The sines, cosines and tangents of the GNU library (maths_web.cpp): the
# table of its roundings is written by a build-machine tool, and every
# program of the browser build reaches them through --wrap.
set(VORLIX_MATHS_ROUNDINGS ${CMAKE_BINARY_DIR}/generated/maths_roundings.cpp)
add_custom_command(
  OUTPUT ${VORLIX_MATHS_ROUNDINGS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND $<TARGET_FILE:vorlix-maths-table> ${VORLIX_MATHS_ROUNDINGS}
  DEPENDS vorlix-maths-table
  COMMENT "Writing the table of the C library's roundings"
  VERBATIM)

add_library(vorlix_platform STATIC ${VORLIX_PLATFORM_COMMON} src/platform/glyphs_table.cpp
  src/platform/rand_web.cpp src/platform/maths_web.cpp ${VORLIX_MATHS_ROUNDINGS})
target_include_directories(vorlix_platform PUBLIC src)
target_link_options(vorlix_platform INTERFACE
  -Wl,--wrap=sin,--wrap=cos,--wrap=tan,--wrap=sinf,--wrap=cosf,--wrap=sincos,--wrap=sincosf)

set(VORLIX_WEB_DIR ${CMAKE_BINARY_DIR}/web CACHE PATH "The folder of the page's files")

# Asyncify lets the game's pauses and the refresh times yield to the
# browser; the page hands the glyph table over through the file system.
set(VORLIX_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_WebScreenMemory,_WebPanelImage,_WebRefreshLog,_WebRecordingFile,_WebWriteState)

add_executable(vorlix-web src/platform/web_host.cpp)
target_link_libraries(vorlix-web PRIVATE vorlix_game vorlix_platform)
target_link_options(vorlix-web PRIVATE ${VORLIX_WEB_LINK_OPTIONS})
set_target_properties(vorlix-web PROPERTIES OUTPUT_NAME vorlix SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VORLIX_WEB_DIR})

# The glyph table, written by the desktop's renderer and packed with gzip;
# the page unpacks it with the browser's own DecompressionStream.
add_custom_command(
  OUTPUT ${VORLIX_WEB_DIR}/vorlix-glyphs.bin.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLIX_WEB_DIR}
  COMMAND $<TARGET_FILE:vorlix-font-table> ${CMAKE_BINARY_DIR}/vorlix-glyphs.bin
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/vorlix-glyphs.bin > ${VORLIX_WEB_DIR}/vorlix-glyphs.bin.gz
  DEPENDS vorlix-font-table
  COMMENT "Writing the glyph table"
  VERBATIM)

set(VORLIX_WEB_PAGE_FILES index.html vorlix-page.js vorlix-page.css)
set(VORLIX_WEB_PAGE_OUTPUTS "")
foreach(file ${VORLIX_WEB_PAGE_FILES})
  add_custom_command(
    OUTPUT ${VORLIX_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${VORLIX_WEB_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file}
    VERBATIM)
  list(APPEND VORLIX_WEB_PAGE_OUTPUTS ${VORLIX_WEB_DIR}/${file})
endforeach()
add_custom_target(vorlix-web-page ALL DEPENDS ${VORLIX_WEB_PAGE_OUTPUTS} ${VORLIX_WEB_DIR}/vorlix-glyphs.bin.gz)
add_dependencies(vorlix-web vorlix-web-page)

# The glyph census on the browser's glyph source, run by Node.js in a folder
# holding the table: the browser test compares it with the native census.
add_executable(vorlix-glyph-census-web tests/device/glyph_census.cpp)
target_link_libraries(vorlix-glyph-census-web PRIVATE vorlix_platform)
target_link_options(vorlix-glyph-census-web PRIVATE -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB)
set_target_properties(vorlix-glyph-census-web PROPERTIES SUFFIX .js)

# The maths census on the browser's maths, run by Node.js: the browser test
# compares it with the native census.
add_executable(vorlix-maths-census-web tests/web/maths_census.cpp)
target_link_libraries(vorlix-maths-census-web PRIVATE vorlix_game vorlix_platform)
target_link_options(vorlix-maths-census-web PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH)
set_target_properties(vorlix-maths-census-web PROPERTIES SUFFIX .js)
