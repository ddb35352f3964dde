# Windows.cmake — the Windows build's extras: skytally.exe as a GUI program (no console window)
# with its icon, application manifest and version information as resources, and
# skytally-windows.zip for players:
#   Skytally/skytally.exe
#   Skytally/README.txt    (packaging/windows/README.txt)
#   Skytally/LICENSE.txt
# Both text files get Windows line ends (Notepad of older Windows shows nothing else right).
if(NOT TARGET skytally)
  return()
endif()

set(_sky_win_dir ${CMAKE_BINARY_DIR}/windows)
set(_sky_ico ${_sky_win_dir}/skytally.ico)
add_custom_command(
  OUTPUT ${_sky_ico}
  COMMAND ${SKY_ASSETGEN_COMMAND} --windows-icon ${_sky_ico}
  DEPENDS ${SKY_ASSETGEN_DEPENDS}
  COMMENT "Drawing the Windows icon"
  VERBATIM)
# The .exe is made in another folder than this command, so it waits on a target, not the file.
add_custom_target(sky_windows_icon DEPENDS ${_sky_ico})
set(SKY_WINDOWS_ICON ${_sky_ico})
set(SKY_WINDOWS_MANIFEST ${_sky_win_dir}/skytally.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/skytally.manifest ${SKY_WINDOWS_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/skytally.rc.in ${_sky_win_dir}/skytally.rc @ONLY)
set_source_files_properties(${_sky_win_dir}/skytally.rc PROPERTIES OBJECT_DEPENDS "${_sky_ico};${SKY_WINDOWS_MANIFEST}")
target_sources(skytally PRIVATE ${_sky_win_dir}/skytally.rc)
add_dependencies(skytally sky_windows_icon)
set_target_properties(skytally PROPERTIES WIN32_EXECUTABLE ON)
# The symbols would be a third of the file players download.
target_link_options(skytally PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

# The zip, made from a staging folder so it holds exactly these three files.
set(_sky_stage ${_sky_win_dir}/zip)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${_sky_win_dir}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${_sky_win_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
set(_sky_zip ${CMAKE_BINARY_DIR}/skytally-windows.zip)
add_custom_command(
  OUTPUT ${_sky_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_sky_stage} ${_sky_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_sky_stage}/Skytally
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:skytally> ${_sky_win_dir}/README.txt
          ${_sky_win_dir}/LICENSE.txt ${_sky_stage}/Skytally/
  COMMAND ${CMAKE_COMMAND} -E chdir ${_sky_stage} ${CMAKE_COMMAND} -E tar cf ${_sky_zip} --format=zip Skytally
  DEPENDS skytally ${_sky_win_dir}/README.txt ${_sky_win_dir}/LICENSE.txt
  COMMENT "Packing skytally-windows.zip"
  VERBATIM)
add_custom_target(skytally-zip ALL DEPENDS ${_sky_zip})
