# The bot's summary counts each fight once: a player at the top of the ingredient ladder wins its last
# level, presses 下一关 (which only shows a tip and leaves the result up), and goes home. The wins in the
# summary must be the victories the log shows.
# -DJIACHU=<exe>
set(scratch_name bot-counts)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_run.cmake")

# Through the tutorial, then a strong cook at the ladder's last level.
run(--headless --seconds 60 --seed 3 --bot --data-dir "${data}")
run(export "${dir}/record.json" --data-dir "${data}")
file(READ "${dir}/record.json" record)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../assets/Design/ChangeLevelData.json" ladders)
string(JSON last LENGTH "${ladders}" KnifeChange)
string(JSON record SET "${record}" PlayerLevel "\"90\"")
string(JSON record SET "${record}" PlayerChangeKnifeLevel "\"${last}\"")
file(WRITE "${dir}/record.json" "${record}")
run(import "${dir}/record.json" --data-dir "${data}")
run(--headless --seconds 400 --seed 3 --bot --data-dir "${data}" --log-max-bytes 0)
string(STRIP "${out}" out)
string(REGEX REPLACE ".*\n" "" summary "${out}")
message(STATUS "${summary}")

file(STRINGS "${data}/jiachu.log" victories ENCODING UTF-8 REGEX "战斗结束，胜利！")
list(LENGTH victories logged)
string(JSON won GET "${summary}" fights_won)
string(JSON knife GET "${summary}" knife_level)
math(EXPR past "${last} + 1")
if(NOT knife EQUAL past)
  fail("the ladder's last level ${last} was not won: knife_level ${knife}")
endif()
if(NOT won EQUAL logged)
  fail("the summary counts ${won} fights won, the log shows ${logged} victories")
endif()
file(REMOVE_RECURSE "${dir}")
