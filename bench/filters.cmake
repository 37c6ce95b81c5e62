# The four graphic filters over a 1920 x 1080 view in each pixel depth.
tv_bench_executable(tv_bench_filters ${CMAKE_CURRENT_LIST_DIR}/filters_bench.cpp
  LIBS tv_filters benchmark::benchmark benchmark::benchmark_main)
