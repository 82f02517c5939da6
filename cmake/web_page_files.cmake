# Copies the page's own files next to the module and stamps the service
# worker with a version made from everything it keeps offline.
file(GLOB sources "${PAGE_SOURCES}/*")
foreach(f ${sources})
  get_filename_component(name "${f}" NAME)
  if(NOT name STREQUAL "sw.js")
    configure_file("${f}" "${PAGE_DIR}/${name}" COPYONLY)
  endif()
endforeach()
# The page's own texts (an error before the game runs) come from the game's texts file.
configure_file("${TEXTS}" "${PAGE_DIR}/LStrings.xml" COPYONLY)
set(stamp "")
foreach(name index.html shell.js manifest.webmanifest icon.svg LStrings.xml nitrolanes.js nitrolanes.wasm nitrolanes.data)
  file(SHA256 "${PAGE_DIR}/${name}" sum)
  string(APPEND stamp "${sum}")
endforeach()
string(SHA256 version "${stamp}")
string(SUBSTRING "${version}" 0 16 NL_PAGE_VERSION)
configure_file("${PAGE_SOURCES}/sw.js" "${PAGE_DIR}/sw.js" @ONLY)
