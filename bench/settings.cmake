# The settings store with a large store file: start-up, quit and OK in fresh processes.
tv_bench_executable(tv_bench_settings ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp
  LIBS tv_platform)
