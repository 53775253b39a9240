# Kills a headless run with SIGKILL while the kitchen cuts and cooks, starts the game again on the
# same data folder and checks that no cabbage and no gold went missing on the way.
# -DJIACHU=<exe> -DASSETS=<assets folder>
#
# The bag holds more than the runs can cut. A new player cooks only the first dish, so everything the cabbages became can be counted in
# cabbages: those in the bag, those the kitchen holds (cut or on the board), the dishes at the
# pots, and the gold paid or still to pay, one dish's worth per dish.
string(RANDOM LENGTH 8 suffix)
set(data_dir "$ENV{TMPDIR}")
if(NOT data_dir)
  set(data_dir "/tmp")
endif()
set(data_dir "${data_dir}/jiachu-kill-${suffix}")

file(READ "${ASSETS}/Design/EnumData.json" design)
string(JSON pieces GET "${design}" FoodEnumData 0 NeedFoodData 0 _NeedNum)
string(JSON dish_gold GET "${design}" FoodEnumData 0 EnumGold)
string(JSON food GET "${design}" FoodEnumData 0 NeedFoodData 0 foodData FoodID)

function(fail text)
  file(REMOVE_RECURSE "${data_dir}")
  message(FATAL_ERROR "${text}")
endfunction()

# Runs the game for `seconds` and puts the summary line into `out_var`.
function(play seconds seed out_var)
  execute_process(COMMAND "${JIACHU}" --headless --seconds ${seconds} --seed ${seed} ${ARGN} --data-dir "${data_dir}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    fail("headless run exited ${code}: ${err}")
  endif()
  string(STRIP "${out}" out)
  string(REGEX REPLACE ".*\n" "" last "${out}")
  set(${out_var} "${last}" PARENT_SCOPE)
endfunction()

# The cabbages a summary accounts for, in `out_var`.
function(cabbages summary out_var)
  string(JSON bag GET "${summary}" bag)
  set(in_bag 0)
  if(bag MATCHES "(^|;)${food}:([0-9]+);")
    set(in_bag ${CMAKE_MATCH_2})
  endif()
  string(JSON held GET "${summary}" kitchen_pieces)
  string(JSON dishes GET "${summary}" kitchen_dishes)
  string(JSON gold GET "${summary}" gold)
  string(JSON unpaid GET "${summary}" kitchen_unpaid_gold)
  math(EXPR served "(${gold} + ${unpaid}) / ${dish_gold}")
  math(EXPR total "${in_bag} + ${held} + ${pieces} * (${dishes} + ${served})")
  set(${out_var} ${total} PARENT_SCOPE)
endfunction()

# Three seconds: the run opens on the loading scene (2.4 s) before the kitchen.
play(3 1 first --fill-bag 1000)
cabbages("${first}" want)

set(seed 2)
foreach(after 0.7 1.3 1.9)
  # Long enough that only the kill ends it.
  execute_process(COMMAND timeout --signal=KILL ${after} "${JIACHU}" --headless --seconds 1000000 --seed ${seed}
                          --data-dir "${data_dir}"
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  # timeout kills its own process group, itself included: CMake then reports the kill.
  if(NOT code EQUAL 137 AND NOT code MATCHES "killed")
    fail("the run to be killed after ${after} s ended by itself (${code})")
  endif()
  math(EXPR seed "${seed} + 1")
  play(3 ${seed} again)
  message(STATUS "after a kill at ${after} s: ${again}")
  cabbages("${again}" have)
  if(NOT have EQUAL want)
    fail("${want} cabbages before the kill at ${after} s, ${have} after: ${again}")
  endif()
  math(EXPR seed "${seed} + 1")
endforeach()
file(REMOVE_RECURSE "${data_dir}")
