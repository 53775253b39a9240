# The browser build (emcmake, `cmake --preset web`): the libraries built by scripts/web.sh into
# build/web-deps/prefix, the header-only ones from the host, and the targets the rest of the build
# names (the same names find_package and pkg-config give natively).
set(JIACHU_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the web (scripts/web.sh)")
if(NOT EXISTS "${JIACHU_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${JIACHU_WEB_PREFIX}: run scripts/web.sh, which builds them first")
endif()

# Header-only libraries: the host's own headers, one folder each, so that no other host header
# (the C library's) is in reach of the wasm compiler.
set(host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_include}")
foreach(dir nlohmann glm CLI fmt)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_include}/${dir}" SYMBOLIC)
endforeach()

function(jiachu_web_interface name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;LINK;DEFINE")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDE})
  endif()
  if(arg_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LINK})
  endif()
  if(arg_DEFINE)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${arg_DEFINE})
  endif()
endfunction()

set(web_lib "${JIACHU_WEB_PREFIX}/lib")
jiachu_web_interface(nlohmann_json::nlohmann_json INCLUDE "${host_include}")
jiachu_web_interface(glm::glm INCLUDE "${host_include}")
jiachu_web_interface(CLI11::CLI11 INCLUDE "${host_include}")
jiachu_web_interface(fmt::fmt INCLUDE "${host_include}" DEFINE FMT_HEADER_ONLY=1)
jiachu_web_interface(SQLite::SQLite3 INCLUDE "${JIACHU_WEB_PREFIX}/include" LINK "${web_lib}/libsqlite3.a")
jiachu_web_interface(PkgConfig::SDL2 INCLUDE "${JIACHU_WEB_PREFIX}/include/SDL2" LINK "${web_lib}/libSDL2.a")
jiachu_web_interface(PkgConfig::SDL2_IMAGE LINK "${web_lib}/libSDL2_image.a" PkgConfig::SDL2)
jiachu_web_interface(PkgConfig::SDL2_TTF LINK "${web_lib}/libSDL2_ttf.a" "${web_lib}/libfreetype.a" PkgConfig::SDL2)
jiachu_web_interface(PkgConfig::SDL2_MIXER LINK "${web_lib}/libSDL2_mixer.a" PkgConfig::SDL2)

target_compile_definitions(jiachu_flags INTERFACE JIACHU_WEB=1)
# Its C++ library has coroutines only as <experimental/coroutine> (platform/coro.h), which clang 14
# calls deprecated at every coroutine.
target_compile_options(jiachu_flags INTERFACE -Wno-deprecated-experimental-coroutine)
find_program(JIACHU_NODE node REQUIRED)
