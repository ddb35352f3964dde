# Link settings of the browser game: one script and one wasm file, the assets inside the wasm.
#
# The page (index.html, page.js) loads skytally.js (with access.js, the page's keyboard, gamepad
# and screen reader support, ahead of the game; it reads the platform's values, skyPlatform, that
# scripts/web.sh puts at the top of page.js), which runs main() once the save folder has
# been read back from IndexedDB (webRuntime.js). The browser drives the message loop, so the
# runtime stays alive after main; the game's end exits it, which runs the static tear-down
# (the sound engine's destructor closes the audio device) just as a process exit would.
function(sky_web_link_options target)
  set(_web ${CMAKE_SOURCE_DIR}/platform/web)
  # The browser's own code is held to warnings as errors whatever the rest of the build uses.
  target_compile_options(${target} PRIVATE -Werror)
  target_compile_options(sky_platform_web PRIVATE -Werror)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME skytally SUFFIX ".js")
  # The build id (SKY_BUILD_ID, set by scripts/web.sh) is compiled into one small file of the web
  # backend only (webBuild.cpp), so a new id costs one compile and the link.
  set(SKY_BUILD_ID "dev" CACHE STRING "The browser game's build id, compiled into the wasm")
  set_source_files_properties(${_web}/webBuild.cpp TARGET_DIRECTORY sky_platform_web PROPERTIES
    COMPILE_DEFINITIONS "SKY_BUILD_ID=\"${SKY_BUILD_ID}\"")
  # The link optimises the whole wasm for size once more (-Oz after the build type's -Os): some
  # 5 KB less to download, gzipped.
  target_link_options(${target} PRIVATE
    -Oz
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=16777216"
    "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s TOTAL_STACK=1048576"
    "SHELL:-s FILESYSTEM=1"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_skyDump','_skyInput','_skyAudioDone','_skyBackBuffer','_skyBuildId','_skyPreferredLanguage']"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['UTF8ToString']"
    "SHELL:-s INCOMING_MODULE_JS_API=['preRun','onExit','print','printErr','locateFile','onAbort','onRuntimeInitialized']"
    -lidbfs.js
    "SHELL:--pre-js ${_web}/webRuntime.js"
    "SHELL:--pre-js ${_web}/access.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_web}/webRuntime.js ${_web}/access.js)
  # Debian's Emscripten finds its JavaScript tools' packages only through NODE_PATH.
  if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs)
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  endif()
endfunction()
