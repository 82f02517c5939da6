# Include roots: each library publishes only its own folder, so that a file
# can include a header only of the libraries its own library links. A root is
# a folder in the build tree holding symbolic links to the source folders
# (build/include/<library>/<folder> -> <source>/<folder>); every source still
# spells its includes from the project root ("run/Game.h",
# "platform/scene.h"), and an include of a folder the library does not link
# fails to compile. scripts/check-layers checks the same lines by reading
# the sources, and also catches what a root cannot (a test of the tree
# without a build, third-party headers in the system include path).

# nl_publish_folder(TARGET FOLDER): TARGET's dependents (and TARGET itself)
# see FOLDER, a path below the project root such as "run" or "platform/gl".
function(nl_publish_folder target folder)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  nl_link_into_root("${root}" "${folder}")
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# nl_publish_engine_headers(TARGET FOLDERS): the engine's own headers, the
# files at the top of platform/ and its own folders below it (FOLDERS, such
# as ui), without the backend folders.
function(nl_publish_engine_headers target folders)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(GLOB headers RELATIVE "${PROJECT_SOURCE_DIR}" CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/*.h")
  foreach(header IN LISTS headers)
    nl_link_into_root("${root}" "${header}")
  endforeach()
  foreach(folder IN LISTS folders)
    nl_link_into_root("${root}" "platform/${folder}")
  endforeach()
  target_include_directories(${target} INTERFACE "${root}")
endfunction()

function(nl_link_into_root root path)
  set(link "${root}/${path}")
  if(IS_SYMLINK "${link}" OR EXISTS "${link}")
    return()
  endif()
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${link}" SYMBOLIC)
endfunction()

# nl_game_library(NAME FOLDER LOWER...): the game folder FOLDER as the
# static library NAME, which sees its own folder and what the libraries
# LOWER publish (and they in turn what theirs do).
function(nl_game_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  add_library(${name} STATIC ${sources})
  nl_publish_folder(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
