# How the bot spends a trip to the fights: a cook far below the ingredient ladder's open level loses
# there, steps down a level at once (no walk home in between), comes home after two fights, and
# after a win at a replayed level goes on from the open level (less one for each loss in a row not
# yet won back) rather than at the one above the replay.
# Read from the log, in order: each fight entered, its end, and each return to the kitchen.
# -DJIACHU=<exe>
set(scratch_name bot-outings)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_run.cmake")

# Through the tutorial, then a cook of level 14 (a match for ingredient level 18 or so) with level 26
# open and an empty bag.
set(open 26)
run(--headless --seconds 60 --seed 3 --bot --data-dir "${data}")
run(export "${dir}/record.json" --data-dir "${data}")
file(READ "${dir}/record.json" record)
string(JSON record SET "${record}" PlayerLevel "\"14\"")
string(JSON record SET "${record}" PlayerChangeKnifeLevel "\"${open}\"")
string(JSON record SET "${record}" PlayerFoodBag "\"\"")
file(WRITE "${dir}/record.json" "${record}")
run(import "${dir}/record.json" --data-dir "${data}")
run(--headless --seconds 600 --seed 3 --bot --data-dir "${data}" --log-max-bytes 0)

file(STRINGS "${data}/jiachu.log" lines ENCODING UTF-8 REGEX "打开挑战：|战斗结束|Kitchen_Button")
set(away 0)        # fights since the last return to the kitchen
set(level 0)       # the ingredient level of the fight entered last
set(lost_at 0)     # the ingredient level just lost, while still away
set(won_below 0)   # an ingredient level below the open one just won, while still away
set(steps_down 0)  # losses followed at once by a lower level
set(to_open 0)     # wins at a replayed level followed by the open level
set(retreat 0)     # losses in a row on the ingredient ladder, less the wins since
foreach(line IN LISTS lines)
  if(line MATCHES "Kitchen_Button")
    set(away 0)
    set(lost_at 0)
    set(won_below 0)
  elseif(line MATCHES "打开挑战：(Food|FoodEnum),等级：([0-9]+)")
    math(EXPR away "${away} + 1")
    if(away GREATER 2)
      fail("${away} fights without going home: ${line}")
    endif()
    if(CMAKE_MATCH_1 STREQUAL "Food")
      set(level ${CMAKE_MATCH_2})
      if(lost_at GREATER 0)
        if(NOT level LESS lost_at)
          fail("after a loss at ${lost_at} the bot entered ${level}, not a lower level")
        endif()
        math(EXPR steps_down "${steps_down} + 1")
      endif()
      if(won_below GREATER 0)
        math(EXPR expected "${open} - ${retreat}")
        if(expected LESS 1)
          set(expected 1)
        endif()
        if(NOT level EQUAL expected)
          fail("after a replay of ${won_below} the bot entered ${level}, not ${expected} (open ${open}, ${retreat} down)")
        endif()
        math(EXPR to_open "${to_open} + 1")
      endif()
    else()
      set(level 0)
    endif()
    set(lost_at 0)
    set(won_below 0)
  elseif(level GREATER 0 AND line MATCHES "失败")
    set(lost_at ${level})
    if(retreat LESS 10)
      math(EXPR retreat "${retreat} + 1")
    endif()
  elseif(level GREATER 0 AND line MATCHES "胜利")
    if(retreat GREATER 0)
      math(EXPR retreat "${retreat} - 1")
    endif()
    if(level LESS open)
      set(won_below ${level})
    else()
      math(EXPR open "${level} + 1")
    endif()
  endif()
endforeach()
message(STATUS "steps down after a loss: ${steps_down}, on to the open level after a replay: ${to_open}")
if(steps_down EQUAL 0 OR to_open EQUAL 0)
  fail("the run lacks a trip of one kind or the other (${steps_down}, ${to_open}): nothing to check")
endif()
file(REMOVE_RECURSE "${dir}")
