# The browser app (scripts/web.sh): joltjar.js and joltjar.wasm, the fonts in joltjar.data, and the page.
# -o with .html is avoided: Debian's emscripten fails minifying its own page at -O2, and the page is ours.
add_executable(joltjar-web app/WebMain.cpp)
set_target_properties(joltjar-web PROPERTIES OUTPUT_NAME joltjar SUFFIX .js)
target_link_libraries(joltjar-web PRIVATE jj_app jj_window)
# The test page (scripts/web.sh --dev) also exports the drive interface and the bot's planned swipe; the
# release page leaves them out, since whoever has the page could set their own coins through the drive.
option(JJ_WEB_DEV "Export the drive interface and the planned swipe to the page (tests, tools)" OFF)
if(JJ_WEB_DEV)
  target_compile_definitions(joltjar-web PRIVATE JJ_WEB_DEV=1)
endif()
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(joltjar-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sENVIRONMENT=web,node
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  # SDL 2.26 calls into emscripten's library by names 3.1.6 does not include by itself
  # (read from a file: the names begin with a $, which no shell may see)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,ENV,addRunDependency,removeRunDependency"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSansMono.ttf@${fonts}/DejaVuSansMono.ttf")
set_property(TARGET joltjar-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
foreach(file index.html manifest.webmanifest sw.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
# The manifest's icons, drawn by the program itself under node.
add_custom_command(TARGET joltjar-web POST_BUILD
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} joltjar.js --write-icons ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
