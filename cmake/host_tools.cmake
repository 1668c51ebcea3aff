# Build-time tools of a cross build.  The picture converters run while the
# game is built, so they must be programs of the build machine, not of the
# target: a native build of this same project, configured without a
# toolchain file in host-tools/, makes them, and the cross build uses them
# as imported programs.  Making the pictures thus needs no emulator.  The
# tools land in the cross build's own folder, beside the headless host, as
# they do in a native build.
include(ExternalProject)

# A build may name more tools in VORLIX_HOST_TOOLS before it includes this.
list(APPEND VORLIX_HOST_TOOLS png_to_grey png_to_ink)
set(VORLIX_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)

set(vorlix_host_tool_files "")
foreach(tool ${VORLIX_HOST_TOOLS})
  list(APPEND vorlix_host_tool_files ${CMAKE_BINARY_DIR}/${tool})
endforeach()

ExternalProject_Add(vorlix_host_tools
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}
  BINARY_DIR ${VORLIX_HOST_TOOLS_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  # The build machine's own compiler and libraries: the target's
  # pkg-config search path must not leak into this configure.
  CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH ${CMAKE_COMMAND}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${CMAKE_BINARY_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VORLIX_HOST_TOOLS_DIR} --target ${VORLIX_HOST_TOOLS}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${vorlix_host_tool_files}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

foreach(tool ${VORLIX_HOST_TOOLS})
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/${tool})
  add_dependencies(${tool} vorlix_host_tools)
endforeach()
