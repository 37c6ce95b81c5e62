# Redrawing the histogram and profile graphs: each redraw should take well under a frame.
tv_bench_executable(tv_bench_platform ${CMAKE_CURRENT_LIST_DIR}/platform_graph.cpp
  LIBS tv_platform benchmark::benchmark)
