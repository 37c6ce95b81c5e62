# Saving a full-HD 32-bit picture as PNG and JPEG, beside Qt's own writer of the same picture.
add_executable(bench_codecs ${CMAKE_CURRENT_LIST_DIR}/codecs_save.cpp)
target_link_libraries(bench_codecs PRIVATE tv_codecs Qt6::Gui benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_codecs PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(bench_codecs)
