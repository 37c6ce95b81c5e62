# The view build's reading and reduction over very large raw files, against GDAL and libvips
# (bench/view_peers.sh): engine only.
add_executable(tv_bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
target_link_libraries(tv_bench_view PRIVATE tv_engine)
target_include_directories(tv_bench_view PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(tv_bench_view)
