# Plays the real executable headless with the bot and checks what the summary says happened.
# -DJIACHU=<exe> -DARGS="<options>" -DEXPECT="key>value;key=value;..."
# With -DBEFORE="<options>" a run with those options plays first in the same data folder (an
# earlier day, say); only the second run's summary is checked.
string(RANDOM LENGTH 8 suffix)
set(data_dir "$ENV{TMPDIR}")
if(NOT data_dir)
  set(data_dir "/tmp")
endif()
set(data_dir "${data_dir}/jiachu-bot-${suffix}")
separate_arguments(args UNIX_COMMAND "${ARGS}")

if(DEFINED BEFORE)
  separate_arguments(before UNIX_COMMAND "${BEFORE}")
  execute_process(COMMAND "${JIACHU}" --headless ${before} --data-dir "${data_dir}"
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    file(REMOVE_RECURSE "${data_dir}")
    message(FATAL_ERROR "jiachu --headless ${BEFORE} exited ${code}: ${err}")
  endif()
endif()

execute_process(COMMAND "${JIACHU}" --headless ${args} --data-dir "${data_dir}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${data_dir}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "jiachu --headless ${ARGS} exited ${code}: ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX REPLACE ".*\n" "" last "${out}")
message(STATUS "${last}")

foreach(check ${EXPECT})
  if(NOT check MATCHES "^([a-z_]+)(>|=)(.*)$")
    message(FATAL_ERROR "bad check ${check}")
  endif()
  set(key "${CMAKE_MATCH_1}")
  set(op "${CMAKE_MATCH_2}")
  set(want "${CMAKE_MATCH_3}")
  string(JSON value ERROR_VARIABLE bad GET "${last}" ${key})
  if(bad)
    message(FATAL_ERROR "the summary has no \"${key}\": ${last}")
  endif()
  if(op STREQUAL ">" AND NOT value GREATER want)
    message(FATAL_ERROR "${ARGS}: ${key} is ${value}, expected more than ${want}")
  elseif(op STREQUAL "=" AND NOT value STREQUAL want)
    message(FATAL_ERROR "${ARGS}: ${key} is ${value}, expected ${want}")
  endif()
endforeach()
