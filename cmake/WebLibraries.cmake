# The browser build's libraries, built by scripts/web-libs.sh into JJ_WEB_PREFIX, under the target names the
# desktop build gets from Debian's packages; all linked statically (a page loads no shared libraries).
if(NOT JJ_WEB_PREFIX OR NOT EXISTS ${JJ_WEB_PREFIX}/.built)
  message(FATAL_ERROR "JJ_WEB_PREFIX must name the libraries scripts/web-libs.sh built")
endif()
set(P ${JJ_WEB_PREFIX})

function(jj_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM L_INCLUDES PREPEND ${P}/include/)
  list(PREPEND L_INCLUDES ${P}/include)
  list(TRANSFORM L_LIBS PREPEND ${P}/lib/)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

jj_web_library(nlohmann_json::nlohmann_json)
jj_web_library(pugixml::pugixml LIBS libpugixml.a)
jj_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
jj_web_library(PkgConfig::BULLET INCLUDES bullet
 LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
jj_web_library(PkgConfig::TURBOJPEG LIBS libturbojpeg.a)
jj_web_library(PNG::PNG LIBS libpng16.a libz.a)
jj_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS libSDL2.a)
jj_web_library(PkgConfig::SDL2TTF INCLUDES SDL2 LIBS libSDL2_ttf.a libfreetype.a libz.a)
# Requests go through the browser's fetch: no curl (its name stays for the include list below).
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Routines resume each other by symmetric transfer, which needs wasm tail calls (so no ASYNCIFY: the
# browser drives the frames); the code reports some errors by exceptions.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
