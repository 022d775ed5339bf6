# SPDX-License-Identifier: MIT
# A cross build runs its programs through a runner given by the toolchain
# (CMAKE_CROSSCOMPILING_EMULATOR); the runner's start and stop become a
# fixture, "runner", that every test run through it requires, and
# _runner_fixture names it (empty without a runner). Without a runner, a
# cross build's programs are built but not run.
set(_runner_fixture "")
if(QUORVEL_LORIMET_RUNNER)
  add_test(NAME runner.start COMMAND ${QUORVEL_LORIMET_RUNNER} start "${CMAKE_BINARY_DIR}")
  add_test(NAME runner.stop COMMAND ${QUORVEL_LORIMET_RUNNER} stop "${CMAKE_BINARY_DIR}")
  set_tests_properties(runner.start PROPERTIES FIXTURES_SETUP runner)
  set_tests_properties(runner.stop PROPERTIES FIXTURES_CLEANUP runner)
  set(_runner_fixture runner)
endif()
