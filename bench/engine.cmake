# Hot path of the raw image engine: sample decoding and positioned reads.
# Linked with the engine alone, not with the whole program.
add_executable(tv_bench_engine ${CMAKE_CURRENT_SOURCE_DIR}/engine_decode.cpp ${CMAKE_CURRENT_SOURCE_DIR}/engine_read.cpp)
target_link_libraries(tv_bench_engine PRIVATE tv_engine benchmark::benchmark benchmark::benchmark_main)
target_include_directories(tv_bench_engine PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(tv_bench_engine)
