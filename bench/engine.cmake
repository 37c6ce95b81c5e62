# Hot path of the raw image engine: sample decoding and positioned reads.
# Linked with the engine alone, not with the whole program.
tv_bench_executable(tv_bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_read.cpp
  LIBS tv_engine benchmark::benchmark benchmark::benchmark_main)
