# The thumbnail build over very large raw files, against GDAL and libvips
# (bench/thumbnail_peers.sh): a generator of fully written raw files and the timed build itself.
tv_bench_executable(tv_make_big_raw ${CMAKE_CURRENT_LIST_DIR}/make_big_raw.cpp)
tv_bench_executable(tv_bench_thumbnail ${CMAKE_CURRENT_LIST_DIR}/thumbnail_bench.cpp
  LIBS tv_bench_program)
add_dependencies(tv_bench_thumbnail tv_resource_files)
# Key press to picture on screen, on a running X server (bench/thumbnail_ui.sh); the key is
# pressed through XTEST, found at run time.
find_package(X11)
if(X11_FOUND)
  tv_bench_executable(tv_ui_watch ${CMAKE_CURRENT_LIST_DIR}/ui_watch.cpp
    LIBS X11::X11 ${CMAKE_DL_LIBS})
endif()
