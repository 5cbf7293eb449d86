# The generation run against a bare loop that computes and writes the same file.
add_executable(zel_bench zel_bench.cpp)
target_link_libraries(zel_bench PRIVATE Zel::Core benchmark::benchmark)
target_compile_definitions(zel_bench PRIVATE ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(zel_bench zel_tables_data)
