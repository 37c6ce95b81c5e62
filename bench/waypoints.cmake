# A long waypoint list: its load and the view builds that rebuild its table and markers.
add_executable(tv_bench_waypoints ${CMAKE_CURRENT_LIST_DIR}/waypoints_bench.cpp)
target_link_libraries(tv_bench_waypoints PRIVATE tv_bench_program)
tv_warnings(tv_bench_waypoints)
add_dependencies(tv_bench_waypoints tv_resource_files)
