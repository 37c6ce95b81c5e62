# Redrawing the histogram and profile graphs: each redraw should take well under a frame.
add_executable(bench_platform ${CMAKE_CURRENT_LIST_DIR}/platform_graph.cpp)
target_link_libraries(bench_platform PRIVATE tv_platform benchmark::benchmark)
target_include_directories(bench_platform PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(bench_platform)
