# A long waypoint list: its load and the view builds that rebuild its table and markers.
tv_bench_executable(tv_bench_waypoints ${CMAKE_CURRENT_LIST_DIR}/waypoints_bench.cpp
  LIBS tv_bench_program)
add_dependencies(tv_bench_waypoints tv_resource_files)
