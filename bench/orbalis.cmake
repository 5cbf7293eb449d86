add_executable(orbalis_bench orbalis_bench.cpp)
target_link_libraries(orbalis_bench PRIVATE Orbalis::Core benchmark::benchmark)
target_sources(orbalis_bench PRIVATE orbalis_files_bench.cpp)
