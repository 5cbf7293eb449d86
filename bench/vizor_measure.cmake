# The oscilloscope's measures (plain C++): statistics and the difference of full signals, each
# beside a bare loop of the same work.
add_executable(vizor_measure_bench vizor_measure_bench.cpp)
target_link_libraries(vizor_measure_bench PRIVATE Vizor::Measure benchmark::benchmark)
