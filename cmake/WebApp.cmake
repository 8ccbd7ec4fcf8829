# The browser app (scripts/web.sh): joltjar.js and joltjar.wasm, the fonts in joltjar.data, and the page.
# -o with .html is avoided: Debian's emscripten fails minifying its own page at -O2, and the page is ours.
# Two pages from one compile of the libraries: the release page (joltjar-web) in the build folder, and the
# test page (joltjar-web-dev), which also exports the drive interface and the bot's planned swipe, in a folder
# beside it (JJ_WEB_DEV_DIR), so the folder published never holds it: whoever has the test page could set
# their own coins through the drive. Only app/WebMain.cpp is compiled twice.
set(JJ_WEB_DEV_DIR "${CMAKE_BINARY_DIR}-dev" CACHE PATH "Where the test page goes (scripts/web.sh --dev)")
set(fonts /usr/share/fonts/truetype/dejavu)
function(jj_web_page target dir dev)
  add_executable(${target} app/WebMain.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME joltjar SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${dir})
  target_link_libraries(${target} PRIVATE jj_app jj_window)
  if(dev)
    target_compile_definitions(${target} PRIVATE JJ_WEB_DEV=1)
    # The test page skips binaryen's whole-program passes at the link (50 s at -O3, 2 s at -O1; the
    # WebAssembly is 11% larger). Its code is the release page's, compiled at -O3 like it.
    target_link_options(${target} PRIVATE -O1)
  endif()
  target_link_options(${target} PRIVATE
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
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
  foreach(file index.html manifest.webmanifest sw.js)
    configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${dir}/${file} COPYONLY)
  endforeach()
  # The manifest's icons, drawn by the program itself under node.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} joltjar.js --write-icons ${dir}
    WORKING_DIRECTORY ${dir} VERBATIM)
endfunction()
jj_web_page(joltjar-web ${CMAKE_BINARY_DIR} OFF)
jj_web_page(joltjar-web-dev ${JJ_WEB_DEV_DIR} ON)
