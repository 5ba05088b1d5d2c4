# The Windows program, cross-compiled with cmake/mingw-w64-x86_64.cmake (scripts/build-windows
# drives it). Two parts: quartzmoth_windows_libraries(VAR) before the show library is made,
# quartzmoth_windows_program(TARGET) once the program is.
#
# The libraries are the static builds scripts/build-windows puts in QUARTZMOTH_WINDOWS_PREFIX.
# The program links everything statically (the C++ runtime and winpthreads too), so
# quartzmoth.exe needs no other file. It is a GUI program (no console window of its own when
# double-clicked); it attaches to the console it was started from at run time. Its resources
# hold the show's icon, drawn by the host build's make_icon (QUARTZMOTH_MAKE_ICON), the
# manifest and the version.

# Sets VAR to what the show library links against on Windows.
function(quartzmoth_windows_libraries var)
  # SDL2's static target: its pkg-config file would rename main and force the GUI subsystem.
  find_package(SDL2 REQUIRED CONFIG)
  find_package(PNG REQUIRED)
  find_path(OPENMPT_INCLUDE_DIR libopenmpt/libopenmpt.h REQUIRED)
  find_library(OPENMPT_LIBRARY NAMES libopenmpt.a REQUIRED)
  add_library(quartzmoth_openmpt INTERFACE)
  target_include_directories(quartzmoth_openmpt INTERFACE ${OPENMPT_INCLUDE_DIR})
  # Its Windows parts use COM and RPC (see Libs.private of its libopenmpt.pc).
  target_link_libraries(quartzmoth_openmpt INTERFACE ${OPENMPT_LIBRARY} ole32 rpcrt4)
  set(${var} SDL2::SDL2-static quartzmoth_openmpt PNG::PNG opengl32 glu32 PARENT_SCOPE)
endfunction()

# Makes TARGET a static GUI program with the show's icon, manifest and version.
function(quartzmoth_windows_program target)
  if(NOT QUARTZMOTH_MAKE_ICON)
    message(FATAL_ERROR "QUARTZMOTH_MAKE_ICON must name the host build's make_icon, which "
      "draws the program's icon (scripts/build-windows passes it)")
  endif()
  set(resources ${CMAKE_BINARY_DIR}/windows-resources)
  set(QUARTZMOTH_ICON_FILE ${resources}/quartzmoth.ico)
  set(QUARTZMOTH_MANIFEST_FILE ${resources}/quartzmoth.manifest)
  set(QUARTZMOTH_FILE_VERSION ${PROJECT_VERSION}.0)
  string(REPLACE "." "," QUARTZMOTH_FILE_VERSION_COMMAS ${QUARTZMOTH_FILE_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quartzmoth.manifest.in
    ${QUARTZMOTH_MANIFEST_FILE} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quartzmoth.rc.in
    ${resources}/quartzmoth.rc @ONLY)
  add_custom_command(OUTPUT ${QUARTZMOTH_ICON_FILE}
    COMMAND ${QUARTZMOTH_MAKE_ICON} --ico ${QUARTZMOTH_ICON_FILE}
    DEPENDS ${QUARTZMOTH_MAKE_ICON} VERBATIM)
  set_source_files_properties(${resources}/quartzmoth.rc PROPERTIES
    OBJECT_DEPENDS "${QUARTZMOTH_ICON_FILE};${QUARTZMOTH_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${resources}/quartzmoth.rc ${QUARTZMOTH_ICON_FILE})
  target_link_options(${target} PRIVATE -static -mwindows -s)
endfunction()
