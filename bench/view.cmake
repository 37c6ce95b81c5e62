# The view build over very large raw files, against GDAL and libvips (bench/view_peers.sh).
add_executable(tv_bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
target_link_libraries(tv_bench_view PRIVATE tv_bench_program)
tv_warnings(tv_bench_view)
add_dependencies(tv_bench_view tv_resource_files)
# The positioned-read bound of a whole-file build: a plain read loop over the file.
add_executable(tv_read_bound ${CMAKE_CURRENT_LIST_DIR}/read_bound.cpp)
tv_warnings(tv_read_bound)
# The peer libvips in one pipeline over the same raw file, when its development files are there
# (the peer scripts install them).
pkg_check_modules(VIPS QUIET IMPORTED_TARGET vips)
if(VIPS_FOUND)
  add_executable(tv_peer_vips ${CMAKE_CURRENT_LIST_DIR}/peer_vips.cpp)
  target_link_libraries(tv_peer_vips PRIVATE PkgConfig::VIPS)
  tv_warnings(tv_peer_vips)
endif()
