# The web page: the game as a WebAssembly module with our own host page,
# web app manifest and service worker, laid out in <build>/page ready to be
# served. The font and the texts file are packed into the module's file
# system at build time (nitrolanes.data), where the game looks for them.
set(NL_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is (fonts-dejavu-core)")
set(NL_PAGE_DIR "${CMAKE_BINARY_DIR}/page")

add_executable(nitrolanes web_main.cpp)
target_link_libraries(nitrolanes PRIVATE launcher engine_web)
set_target_properties(nitrolanes PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${NL_PAGE_DIR}")
set(NL_PACKED_FILES
  "${PROJECT_SOURCE_DIR}/assets/localized_texts/LStrings.xml"
  "${NL_FONT_DIR}/DejaVuSans.ttf"
  "${NL_FONT_DIR}/DejaVuSans-Bold.ttf")
target_link_options(nitrolanes PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_nl_send,_nl_console,_nl_stats,_nl_page_focus,_nl_key,_nl_audio_pull,_nl_audio_running,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/localized_texts/LStrings.xml@/assets/localized_texts/LStrings.xml"
  "SHELL:--preload-file ${NL_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${NL_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET nitrolanes APPEND PROPERTY LINK_DEPENDS ${NL_PACKED_FILES})

# The page's own files, copied beside the module; the service worker's list
# of files to keep offline carries a version made from the module's and the
# page's contents, so a new build replaces the old cache.
file(GLOB NL_PAGE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
set(NL_TEXTS "${PROJECT_SOURCE_DIR}/assets/localized_texts/LStrings.xml")
add_custom_command(OUTPUT "${NL_PAGE_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DPAGE_SOURCES=${PROJECT_SOURCE_DIR}/web -DPAGE_DIR=${NL_PAGE_DIR} -DTEXTS=${NL_TEXTS}
          -P ${PROJECT_SOURCE_DIR}/cmake/web_page_files.cmake
  DEPENDS nitrolanes ${NL_PAGE_SOURCES} ${NL_TEXTS} ${PROJECT_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMENT "Laying out the web page in ${NL_PAGE_DIR}")
add_custom_target(web_page ALL DEPENDS "${NL_PAGE_DIR}/sw.js")
