# Two bot runs of the real executable into one data folder with a small log cap: no file passes the
# cap, one earlier file is kept beside the current one (the first run's last), and no line names the data folder's
# absolute path or the home folder (the second run's export-path line is written "PlayerData.json").
string(RANDOM LENGTH 8 suffix)
set(data_dir "$ENV{TMPDIR}")
if(NOT data_dir)
  set(data_dir "/tmp")
endif()
set(data_dir "${data_dir}/jiachu-log-${suffix}")
set(cap 5000)

function(fail why)
  file(REMOVE_RECURSE "${data_dir}")
  message(FATAL_ERROR "${why}")
endfunction()

# The first run fills many files; the second, short, starts a file of its own and reaches the main
# scene, where the player record is read. The first stops while the bot is still in the tutorial's
# fight, so the new-player marker is still set for the second.
foreach(seconds 8 4)
  execute_process(COMMAND "${JIACHU}" --headless --seconds ${seconds} --seed 1 --bot --data-dir "${data_dir}"
                          --log-max-bytes ${cap}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    fail("the run of ${seconds} s exited ${code}: ${err}")
  endif()
endforeach()

foreach(name jiachu.log jiachu.1.log)
  if(NOT EXISTS "${data_dir}/${name}")
    fail("no ${name} after two runs")
  endif()
  file(SIZE "${data_dir}/${name}" size)
  if(size GREATER cap)
    fail("${name} has ${size} bytes, over the cap of ${cap}")
  endif()
  file(READ "${data_dir}/${name}" text)
  string(FIND "${text}" "${data_dir}" at)
  if(NOT at EQUAL -1)
    fail("${name} names the data folder ${data_dir}")
  endif()
  if(NOT "$ENV{HOME}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "/")
    string(FIND "${text}" "$ENV{HOME}" at)
    if(NOT at EQUAL -1)
      fail("${name} names the home folder $ENV{HOME}")
    endif()
  endif()
endforeach()
if(EXISTS "${data_dir}/jiachu.2.log")
  fail("more than one earlier log file is kept")
endif()

# The second run found the first-run marker and wrote the export path, relative to the folder.
file(READ "${data_dir}/jiachu.log" current)
string(REGEX MATCH "\\[info\\] PlayerData\\.json\n" found "${current}")
if(NOT found)
  fail("no \"[info] PlayerData.json\" line in the second run's log")
endif()
file(REMOVE_RECURSE "${data_dir}")
