# The 3D surface under Mesa's software renderer: build and first frame, and frames while
# turning, at full detail and as the reduced mesh a slow surface turns with.
tv_bench_executable(tv_bench_surface ${CMAKE_CURRENT_LIST_DIR}/surface_bench.cpp
  LIBS tv_all tv_platform_testing benchmark::benchmark)
