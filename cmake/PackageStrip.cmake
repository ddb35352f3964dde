# PackageStrip.cmake — run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged package: splits the
# game's debug information off into the package folder and strips the program as Debian does.
#
# The debug file stays beside the package (package/skytally-VERSION.debug, linked from the
# program by its GNU debuglink and build id) for reading crash reports; it is not shipped.
# CPack's own debug-symbol package is not used: the one CMake 3.25 makes for a component
# install lists its file under a build path in md5sums.
file(GLOB_RECURSE _programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/skytally")
list(FILTER _programs INCLUDE REGEX "/usr/games/skytally$")
if(NOT _programs)
  message(FATAL_ERROR "PackageStrip: no games/skytally under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(_program IN LISTS _programs)
  set(_debug "${CPACK_PACKAGE_DIRECTORY}/skytally-${CPACK_PACKAGE_VERSION}.debug")
  execute_process(COMMAND objcopy --only-keep-debug "${_program}" "${_debug}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
                          "${_program}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND objcopy "--add-gnu-debuglink=${_debug}" "${_program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
