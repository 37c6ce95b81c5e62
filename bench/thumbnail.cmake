# The thumbnail build over very large raw files, against GDAL (bench/thumbnail_peers.sh):
# a generator of sparse 4 GiB - 1 byte files and the timed build itself, engine only.
add_executable(tv_make_big_raw ${CMAKE_CURRENT_LIST_DIR}/make_big_raw.cpp)
tv_warnings(tv_make_big_raw)
add_executable(tv_bench_thumbnail ${CMAKE_CURRENT_LIST_DIR}/thumbnail_bench.cpp)
target_link_libraries(tv_bench_thumbnail PRIVATE tv_engine)
target_include_directories(tv_bench_thumbnail PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(tv_bench_thumbnail)
