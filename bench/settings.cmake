# The settings store with a large store file: start-up, quit and OK in fresh processes.
add_executable(tv_bench_settings ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp)
target_link_libraries(tv_bench_settings PRIVATE tv_platform)
target_include_directories(tv_bench_settings PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(tv_bench_settings)
