add_executable(orbalis_bench orbalis_bench.cpp)
target_link_libraries(orbalis_bench PRIVATE Orbalis::Core benchmark::benchmark)
