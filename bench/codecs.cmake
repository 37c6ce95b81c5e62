# Saving a full-HD 32-bit picture as PNG and JPEG, beside a plain write of the same picture
# through libpng and libjpeg directly.
add_executable(bench_codecs ${CMAKE_CURRENT_LIST_DIR}/codecs_save.cpp)
target_link_libraries(bench_codecs PRIVATE tv_codecs PNG::PNG JPEG::JPEG benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_codecs PRIVATE ${CMAKE_SOURCE_DIR})
tv_warnings(bench_codecs)
