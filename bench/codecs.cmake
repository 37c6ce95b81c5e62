# Saving a full-HD 32-bit picture as PNG and JPEG, beside a plain write of the same picture
# through libpng and libjpeg directly.
tv_bench_executable(tv_bench_codecs ${CMAKE_CURRENT_LIST_DIR}/codecs_save.cpp
  LIBS tv_codecs PNG::PNG JPEG::JPEG benchmark::benchmark benchmark::benchmark_main)
