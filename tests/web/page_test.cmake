# Runs the page's checks (web/tests/page_test.mjs) in the system's headless chromium. Skipped (exit
# 77) without a web build, without chromium or without the test tools (scripts/web.sh installs them).
if(NOT EXISTS "${SITE}/jiachu.wasm" OR NOT NODE)
  message("no web build at ${SITE} (scripts/web.sh makes it): skipped")
  cmake_language(EXIT 77)
endif()
if(NOT EXISTS "/usr/bin/chromium" OR NOT EXISTS "${TESTS}/node_modules/playwright-core")
  message("no /usr/bin/chromium or no ${TESTS}/node_modules (scripts/web.sh deps): skipped")
  cmake_language(EXIT 77)
endif()
execute_process(COMMAND "${NODE}" "${TESTS}/page_test.mjs" "${SITE}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the page's checks failed (exit ${rc})")
endif()
