# libFuzzer targets. In the normal build each one gets a short smoke run on its seed corpus; long
# runs use a separate build whose libraries are instrumented too (see fuzz/README.md).

set(FUZZ_SEEDS ${CMAKE_CURRENT_BINARY_DIR}/seeds)

add_executable(fuzz_make_seeds make_seeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE Signal::Files Orbalis::Core)
add_custom_command(OUTPUT ${FUZZ_SEEDS}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${FUZZ_SEEDS}
  COMMAND fuzz_make_seeds ${FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${FUZZ_SEEDS}/stamp
  DEPENDS fuzz_make_seeds
  COMMENT "Writing the fuzz seed corpora")
add_custom_target(fuzz_seeds ALL DEPENDS ${FUZZ_SEEDS}/stamp)

# suite_add_fuzzer(NAME SOURCES ... LIBS ...): a fuzz target `fuzz_<name>` and its smoke test,
# a few seconds on the seeds in seeds/<name> (new inputs go to a scratch folder, not the seeds).
function(suite_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(fuzz_${name} fuzz_seeds)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/smoke/${name})
  add_test(NAME fuzz_${name}_smoke
    COMMAND ${CMAKE_COMMAND} -E env
      sh -c "rm -rf '${scratch}' && mkdir -p '${scratch}' && exec \"$0\" -max_total_time=4 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${scratch}' '${FUZZ_SEEDS}/${name}' ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name}"
      $<TARGET_FILE:fuzz_${name}>)
endfunction()

suite_add_fuzzer(byte_source SOURCES byte_source_fuzz.cpp LIBS Signal::Files)
suite_add_fuzzer(oscilloscope_reader SOURCES oscilloscope_reader_fuzz.cpp LIBS Signal::Files)
suite_add_fuzzer(workbench_reader SOURCES workbench_reader_fuzz.cpp LIBS Signal::Files)
suite_add_fuzzer(scheme_file SOURCES scheme_file_fuzz.cpp LIBS Orbalis::Core)
suite_add_fuzzer(options_file SOURCES options_file_fuzz.cpp LIBS Orbalis::Core)
suite_add_fuzzer(translator SOURCES translator_fuzz.cpp LIBS Zel::Core)
target_compile_definitions(fuzz_translator PRIVATE FUZZ_ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(fuzz_translator zel_tables_data)
