# The web build (configured with emcmake): the libraries the desktop takes
# from Debian's -dev packages are compiled here from Debian's source
# packages, which scripts/web-sources fetches into the build folder.
# Only the parts the game uses are built: Bullet's LinearMath,
# BulletCollision and BulletDynamics, and pugixml's one source file.
# Coroutines live in <experimental/coroutine> in this toolchain (platform/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emscripten's linker runs JavaScript tools that need Debian's node modules
# (node-acorn); a Node.js from elsewhere does not look in Debian's folder.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(NL_WEB_SOURCES "${CMAKE_BINARY_DIR}/sources" CACHE PATH "Where the Debian source packages of the web build are unpacked")
if(NOT EXISTS "${NL_WEB_SOURCES}/bullet/.unpacked" OR NOT EXISTS "${NL_WEB_SOURCES}/pugixml/.unpacked")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/web-sources" "${NL_WEB_SOURCES}" RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "scripts/web-sources could not fetch the source packages into ${NL_WEB_SOURCES}")
  endif()
endif()

set(BULLET_SRC "${NL_WEB_SOURCES}/bullet/src")
file(GLOB WEB_BULLET_SOURCES
  ${BULLET_SRC}/LinearMath/*.cpp
  ${BULLET_SRC}/BulletCollision/BroadphaseCollision/*.cpp
  ${BULLET_SRC}/BulletCollision/CollisionDispatch/*.cpp
  ${BULLET_SRC}/BulletCollision/CollisionShapes/*.cpp
  ${BULLET_SRC}/BulletCollision/NarrowPhaseCollision/*.cpp
  ${BULLET_SRC}/BulletDynamics/ConstraintSolver/*.cpp
  ${BULLET_SRC}/BulletDynamics/Dynamics/*.cpp
  ${BULLET_SRC}/BulletDynamics/Vehicle/*.cpp
  ${BULLET_SRC}/BulletDynamics/Character/*.cpp)
add_library(web_bullet STATIC ${WEB_BULLET_SOURCES})
target_include_directories(web_bullet SYSTEM PUBLIC ${BULLET_SRC})
# Third-party code: its warnings are not ours to fix.
target_compile_options(web_bullet PRIVATE -w -O2)
add_library(PkgConfig::BULLET ALIAS web_bullet)

add_library(web_pugixml STATIC "${NL_WEB_SOURCES}/pugixml/src/pugixml.cpp")
target_include_directories(web_pugixml SYSTEM PUBLIC "${NL_WEB_SOURCES}/pugixml/src")
target_compile_options(web_pugixml PRIVATE -w -O2)
add_library(PkgConfig::PUGIXML ALIAS web_pugixml)

# The page has no threads (no cross-origin isolation needed to host it).
add_library(Threads::Threads INTERFACE IMPORTED)
