# Helpers shared by every folder of the project.

# Sets OUT to TRUE when FOLDER is part of this build (see ORVANE_COMPONENTS).
function(orvane_folder_enabled folder out)
  if(ORVANE_COMPONENTS STREQUAL "" OR folder IN_LIST ORVANE_COMPONENTS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A library made of every .cpp file of the calling folder (sub-folders included).
# Headers are included by their path from the repository root: "geometry/niPoint3.h".
function(orvane_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest executable registered with CTest.
#   orvane_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [GUI])
# GUI tests link the wx test main (a real wxApp, log to stderr, watchdog) and are
# listed when CTest runs, so that listing needs no display at build time. Each test carries
# the executable's name as its label: `ctest -L '^name$'` runs one executable's tests, and
# tests of executables left unbuilt carry none.
function(orvane_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE orvane_wx_test_main GTest::gtest)
    if(ORVANE_SANITIZE)
      # The test main sets the sanitizer's defaults (no leak check, see WxTestMain.cpp); the
      # sanitizer's shared runtime finds them only among the program's exported symbols.
      target_link_options(${T_NAME} PRIVATE -Wl,--export-dynamic-symbol=__asan_default_options)
    endif()
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Windows of tests that run at the same time overlap on the one virtual screen (there is
  # no window manager): their expose events and pointer input would reach each other, so
  # GUI tests run one at a time while the display-free ones run in parallel.
  set(serial FALSE)
  if(T_GUI)
    set(serial TRUE)
  endif()
  # Listing the tests of a sanitizer build on a busy machine takes longer than the default 5 s.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    # Each property takes one value here: the discovery splits lists apart.
    PROPERTIES ENVIRONMENT "ORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "ORVANE_RUNTIME_DIR=set:${ORVANE_RUNTIME_DIR}"
               RUN_SERIAL ${serial}
               LABELS ${T_NAME})
endfunction()

# Interface targets for the toolkits, created once by whichever folder asks first:
#   orvane_wx  - wxWidgets 3.2 (GTK 3) with gl, aui, html, adv, xml, qa, propgrid
#   orvane_gl  - OpenGL and GLU, with GLX for windows and EGL for contexts without a display
macro(orvane_use_wx)
  if(NOT TARGET orvane_wx)
    find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl aui html adv xml qa propgrid core base)
    add_library(orvane_wx INTERFACE IMPORTED GLOBAL)
    target_include_directories(orvane_wx INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(orvane_wx INTERFACE ${wxWidgets_DEFINITIONS})
    target_compile_options(orvane_wx INTERFACE ${wxWidgets_CXX_FLAGS})
    target_link_libraries(orvane_wx INTERFACE ${wxWidgets_LIBRARIES})
  endif()
endmacro()

macro(orvane_use_gl)
  if(NOT TARGET orvane_gl)
    set(OpenGL_GL_PREFERENCE GLVND)
    find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX EGL)
    add_library(orvane_gl INTERFACE IMPORTED GLOBAL)
    target_link_libraries(orvane_gl INTERFACE OpenGL::GL OpenGL::GLU OpenGL::GLX OpenGL::EGL)
  endif()
endmacro()

# Headers under <folder>/detail/ belong to that library and its own tests: configuring fails
# when any other folder includes one, since the project root is everyone's include path.
function(orvane_keep_detail_private folder)
  set(others)
  foreach(other IN LISTS ARGN)
    if(NOT other STREQUAL folder)
      list(APPEND others ${other} tests/${other})
    endif()
  endforeach()
  foreach(other IN LISTS others)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${other}/*.cpp ${PROJECT_SOURCE_DIR}/${other}/*.h)
    foreach(file IN LISTS files)
      file(STRINGS ${file} hits REGEX "#include [\"<]${folder}/detail/")
      if(hits)
        message(FATAL_ERROR "${file} includes a private header of ${folder}/: ${hits}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Strict warnings for the project's own sources: every target of DIR and its sub-folders gets
# them on the files that live in the source tree. Generated files (embedded pictures, Qt's
# moc output) and the toolkits' headers (included as system headers) keep the normal set.
function(orvane_strict_sources dir)
  set(flags -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor -Werror)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_tree)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE in_build)
      get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
      if(in_tree AND NOT in_build AND NOT generated)
        set_property(SOURCE ${path} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${flags})
      endif()
    endforeach()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    orvane_strict_sources(${child})
  endforeach()
endfunction()
