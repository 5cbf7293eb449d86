add_executable(orbalis_bench orbalis_bench.cpp)
target_link_libraries(orbalis_bench PRIVATE Orbalis::Core benchmark::benchmark)
target_sources(orbalis_bench PRIVATE orbalis_files_bench.cpp)
# The live lab end to end, both windows offscreen: a coefficient's edit in the workbench with the
# repeated runs on, to the new trace in an oscilloscope following the watch file.
if(SUITE_QT)
  add_executable(live_lab_bench live_lab_bench.cpp)
  target_link_libraries(live_lab_bench PRIVATE Orbalis::Ui Vizor::Window benchmark::benchmark
    bench_window_main)
  target_compile_definitions(live_lab_bench PRIVATE
    HARMONIC_SCHEME="${PROJECT_SOURCE_DIR}/examples/harmonic/harmonic.skm")
endif()
