# The 3D surface under Mesa's software renderer: build and first frame, and frames while
# turning, at full detail and as the reduced mesh a slow surface turns with.
add_executable(tv_bench_surface ${CMAKE_CURRENT_LIST_DIR}/surface_bench.cpp)
target_link_libraries(tv_bench_surface PRIVATE tv_all tv_platform_testing benchmark::benchmark)
target_include_directories(tv_bench_surface PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(tv_bench_surface)
