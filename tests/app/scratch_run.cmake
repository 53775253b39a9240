# Shared by the scripts that play the real executable in a scratch folder of their own:
#   set(scratch_name NAME) before include() gives `dir` (removed by `fail` and by the script's end),
#   `data` (the data folder inside it), `fail(why)`, and `run(args...)` (the executable; its standard
#   output in `out`, a non-zero exit fails the test).
string(RANDOM LENGTH 8 suffix)
set(dir "$ENV{TMPDIR}")
if(NOT dir)
  set(dir "/tmp")
endif()
set(dir "${dir}/jiachu-${scratch_name}-${suffix}")
set(data "${dir}/data")

function(fail why)
  file(REMOVE_RECURSE "${dir}")
  message(FATAL_ERROR "${why}")
endfunction()

function(run)
  execute_process(COMMAND "${JIACHU}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    fail("jiachu ${ARGN} exited ${code}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
