# Both need the drawing, which is built with Qt only.
if(NOT SUITE_QT)
  return()
endif()
# Oscilloscope: loading a full signal (binary and text) and the full redraw of eight full slots,
# each beside a bare reference (reading the bytes and splitting lines; computing the pixels).
add_executable(vizor_bench vizor_bench.cpp)
target_link_libraries(vizor_bench PRIVATE Vizor::Drawing Signal::Files benchmark::benchmark)
# The window itself, offscreen: ReScale over eight full slots of several shapes, and opening a
# text file up to the rescale prompt, beside the same bare references.
add_executable(vizor_window_bench vizor_window_bench.cpp)
target_link_libraries(vizor_window_bench PRIVATE Vizor::Window Signal::Files benchmark::benchmark
  bench_window_main)
