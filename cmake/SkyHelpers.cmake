# sky_folder_library(NAME [DEPS...]): a static library of every .cpp file in the current folder.
# Adding a file to a folder needs no change here.
function(sky_folder_library name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_link_libraries(${name} PUBLIC sky_platform_api ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE sky_platform_api ${ARGN})
  endif()
endfunction()

# sky_folder_tests(NAME [DEPS...]): one GoogleTest executable of every .cpp in the current
# folder, registered with CTest. Tests find the shared test data through the SKY_SHARED_DIR
# environment variable (../shared beside the checkout); the macros SKY_SOURCE_DIR_DEFAULT,
# SKY_BUILD_DIR_DEFAULT and SKY_SHARED_DIR_DEFAULT name the folders of this build.
function(sky_folder_tests name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  # sky_platform_api: every test includes from the top of the tree, like the code it tests.
  target_link_libraries(${name} PRIVATE sky_platform_api ${ARGN} GTest::gtest GTest::gtest_main)
  # The folders a test may need, built in (a ctest environment list cannot carry several).
  target_compile_definitions(${name} PRIVATE
    SKY_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}"
    SKY_BUILD_DIR_DEFAULT="${CMAKE_BINARY_DIR}"
    SKY_SHARED_DIR_DEFAULT="${SKY_SHARED_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SKY_SHARED_DIR=${SKY_SHARED_DIR}")
endfunction()
