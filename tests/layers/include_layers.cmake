# Fails when a file under SRC includes a folder that sits above its own in the layers of
# docs/architecture.md (keep the two lists alike). Run: cmake -DSRC=<folder> -P include_layers.cmake
cmake_minimum_required(VERSION 3.25)

# Lowest first. A folder includes its own folder and the layers below it; folders on one line sit
# side by side and do not include each other.
set(layers
    "platform"
    "util"
    "config audio"
    "core"
    "ui"
    "kitchen fight meta"
    "app")
# Beside the game: on the engine alone, and included by the top layer only.
set(beside "frontend")
# Files allowed to point up, each with its reason in the file.
set(allowed_upward
    "core/game_manager.cpp"  # the start-up order wires the screens together
)

if(NOT SRC)
  message(FATAL_ERROR "give the source folder: -DSRC=<folder>")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(rank 0)
foreach(line IN LISTS layers)
  string(REPLACE " " ";" folders "${line}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
list(GET layers -1 top)
foreach(folder IN LISTS beside)
  set(rank_${folder} 1)
endforeach()

set(problems 0)
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SRC}" "${SRC}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SRC}/${entry}" AND NOT DEFINED rank_${entry})
    message(SEND_ERROR "src/${entry}/ has no place in the layers")
    math(EXPR problems "${problems} + 1")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
foreach(source IN LISTS sources)
  if(source IN_LIST allowed_upward)
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" from "${source}")
  if(NOT DEFINED rank_${from})
    continue()  # a file directly under src/, reported above if its folder is missing
  endif()
  file(STRINGS "${SRC}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" to "${target}")
    if(to STREQUAL from OR NOT DEFINED rank_${to})
      continue()  # its own folder, or not one of ours
    endif()
    if(to IN_LIST beside AND NOT from STREQUAL top)
      set(why "only ${top} includes ${to}")
    elseif(rank_${to} LESS rank_${from})
      continue()
    elseif(rank_${to} EQUAL rank_${from})
      set(why "${from} and ${to} sit side by side")
    else()
      set(why "${to} sits above ${from}")
    endif()
    message(SEND_ERROR "src/${source} includes \"${target}\": ${why}")
    math(EXPR problems "${problems} + 1")
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) against the layers")
endif()
list(LENGTH sources count)
message(STATUS "${count} files follow the layers")
