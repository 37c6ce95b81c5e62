# The view build over very large raw files, against GDAL and libvips (bench/view_peers.sh).
tv_bench_executable(tv_bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp LIBS tv_bench_program)
add_dependencies(tv_bench_view tv_resource_files)
# The positioned-read bound of a whole-file build: a plain read loop over the file.
tv_bench_executable(tv_read_bound ${CMAKE_CURRENT_LIST_DIR}/read_bound.cpp)
# The peer libvips in one pipeline over the same raw file, when its development files are there
# (the peer scripts install them).
pkg_check_modules(VIPS QUIET IMPORTED_TARGET vips)
if(VIPS_FOUND)
  tv_bench_executable(tv_peer_vips ${CMAKE_CURRENT_LIST_DIR}/peer_vips.cpp LIBS PkgConfig::VIPS)
endif()
