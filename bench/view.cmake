# The view build over very large raw files, against GDAL and libvips (bench/view_peers.sh).
add_executable(tv_bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
target_link_libraries(tv_bench_view PRIVATE tv_bench_program)
tv_warnings(tv_bench_view)
add_dependencies(tv_bench_view tv_resource_files)
