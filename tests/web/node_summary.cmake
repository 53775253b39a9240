# The browser build plays the same game: for each seed the bot's headless run under node prints the
# same summary, byte for byte, as the native program. Skipped (CTest reads the "skipped" line) without a web build.
# -DJIACHU=native program -DNODE_JS=jiachu_node.js -DNODE=node -DASSETS=... -DGENERATED=... -DWORK=...
if(NOT EXISTS "${NODE_JS}" OR NOT NODE)
  message("web build missing at ${NODE_JS} (scripts/web.sh makes it): skipped")
  return()
endif()

function(last_line text out)
  string(STRIP "${text}" text)
  string(REGEX REPLACE ".*\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(seed 1 2 3)
  set(args --headless --seconds 300 --seed ${seed} --bot)
  file(REMOVE_RECURSE "${WORK}/native-${seed}" "${WORK}/node-${seed}")
  execute_process(COMMAND "${JIACHU}" ${args} --data-dir "${WORK}/native-${seed}"
                  RESULT_VARIABLE native_rc OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "JIACHU_GENERATED_ASSETS=${GENERATED}"
                          "${NODE}" --no-experimental-fetch "${NODE_JS}" ${args} --assets "${ASSETS}"
                          --data-dir "${WORK}/node-${seed}"
                  RESULT_VARIABLE node_rc OUTPUT_VARIABLE node_out ERROR_VARIABLE node_err)
  if(NOT native_rc EQUAL 0 OR NOT node_rc EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: native exit ${native_rc}, node exit ${node_rc}\n${native_err}\n${node_err}")
  endif()
  last_line("${native_out}" native)
  last_line("${node_out}" node)
  if(NOT native STREQUAL node)
    message(FATAL_ERROR "seed ${seed}: the summaries differ\nnative: ${native}\nnode:   ${node}")
  endif()
  if(NOT native MATCHES "\"fights_won\":[1-9]")
    message(FATAL_ERROR "seed ${seed}: the bot never won a fight, so the runs show little: ${native}")
  endif()
  message("seed ${seed}: ${native}")
endforeach()
