# The thumbnail build over very large raw files, against GDAL and libvips
# (bench/thumbnail_peers.sh): a generator of fully written raw files and the timed build itself.
add_executable(tv_make_big_raw ${CMAKE_CURRENT_LIST_DIR}/make_big_raw.cpp)
tv_warnings(tv_make_big_raw)
add_executable(tv_bench_thumbnail ${CMAKE_CURRENT_LIST_DIR}/thumbnail_bench.cpp)
target_link_libraries(tv_bench_thumbnail PRIVATE tv_bench_program)
tv_warnings(tv_bench_thumbnail)
add_dependencies(tv_bench_thumbnail tv_resource_files)
