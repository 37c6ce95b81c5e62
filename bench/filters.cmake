# The four graphic filters over a 1920 x 1080 view in each pixel depth.
add_executable(filters_bench ${CMAKE_CURRENT_SOURCE_DIR}/filters_bench.cpp)
target_link_libraries(filters_bench PRIVATE tv_filters benchmark::benchmark benchmark::benchmark_main)
target_include_directories(filters_bench PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(filters_bench)
