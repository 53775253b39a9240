# Runs the page's checks (web/tests/page_test.mjs) in the system's headless chromium. Skipped (CTest
# reads the "skipped" line) without a web build, without chromium or without the test tools (scripts/web.sh installs them).
if(NOT EXISTS "${SITE}/jiachu.wasm" OR NOT NODE)
  message("web build missing at ${SITE} (scripts/web.sh makes it): skipped")
  return()
endif()
if(NOT EXISTS "/usr/bin/chromium" OR NOT EXISTS "${TESTS}/node_modules/playwright-core")
  message("web test tools missing: /usr/bin/chromium or ${TESTS}/node_modules (scripts/web.sh deps): skipped")
  return()
endif()
execute_process(COMMAND "${NODE}" "${TESTS}/page_test.mjs" "${SITE}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the page's checks failed (exit ${rc})")
endif()
