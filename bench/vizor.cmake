# Oscilloscope: loading a full signal (binary and text) and the full redraw of eight full slots,
# each beside a bare reference (reading the bytes and splitting lines; computing the pixels).
add_executable(vizor_bench vizor_bench.cpp)
target_link_libraries(vizor_bench PRIVATE Vizor::Drawing Signal::Files benchmark::benchmark)
