# libFuzzer targets. In the normal build each one gets a short smoke run on its seed corpus; long
# runs use a separate build whose libraries are instrumented too (see fuzz/README.md).

set(FUZZ_SEEDS ${CMAKE_CURRENT_BINARY_DIR}/seeds)

add_executable(fuzz_make_seeds make_seeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE Signal::Files Orbalis::Core Zel::Description)
target_compile_definitions(fuzz_make_seeds PRIVATE FUZZ_ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(fuzz_make_seeds zel_tables_data)
add_custom_command(OUTPUT ${FUZZ_SEEDS}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${FUZZ_SEEDS}
  COMMAND fuzz_make_seeds ${FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${FUZZ_SEEDS}/stamp
  DEPENDS fuzz_make_seeds zel_tables_data
  COMMENT "Writing the fuzz seed corpora")
add_custom_target(fuzz_seeds ALL DEPENDS ${FUZZ_SEEDS}/stamp)

# Every target runs within the memory the bounded readers promise; the sanitizer's quarantine of
# freed memory is kept small so that it does not count as theirs.
set(FUZZ_LIMITS -rss_limit_mb=256 -malloc_limit_mb=256)
set(FUZZ_ASAN_OPTIONS quarantine_size_mb=16)
# Line-reading targets take inputs of up to 1 MiB, past the longest line the readers hold.
set(FUZZ_LONG_INPUTS -max_len=1048576)

# suite_add_fuzzer(NAME [LONG_INPUTS] SOURCES ... LIBS ...): a fuzz target `fuzz_<name>` and its
# smoke test, a few seconds on the seeds in seeds/<name> (new inputs go to a scratch folder, not
# the seeds). Its libFuzzer options go into fuzz_<name>.options beside it for run-long.sh.
function(suite_add_fuzzer name)
  cmake_parse_arguments(ARG "LONG_INPUTS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(fuzz_${name} fuzz_seeds)
  set(options ${FUZZ_LIMITS})
  if(ARG_LONG_INPUTS)
    list(APPEND options ${FUZZ_LONG_INPUTS})
  endif()
  list(JOIN options " " optionText)
  file(WRITE ${CMAKE_BINARY_DIR}/bin/fuzz_${name}.options "${optionText}\n")
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/smoke/${name})
  add_test(NAME fuzz_${name}_smoke
    COMMAND ${CMAKE_COMMAND} -E env
      sh -c "rm -rf '${scratch}' && mkdir -p '${scratch}' && ASAN_OPTIONS=\"$ASAN_OPTIONS:${FUZZ_ASAN_OPTIONS}\" exec \"$0\" -max_total_time=4 -timeout=10 ${optionText} -print_final_stats=1 '${scratch}' '${FUZZ_SEEDS}/${name}' ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name}"
      $<TARGET_FILE:fuzz_${name}>)
endfunction()

suite_add_fuzzer(byte_source LONG_INPUTS SOURCES byte_source_fuzz.cpp LIBS Signal::Files)
suite_add_fuzzer(oscilloscope_reader LONG_INPUTS
  SOURCES oscilloscope_reader_fuzz.cpp LIBS Signal::Files Vizor::Store)
suite_add_fuzzer(workbench_reader LONG_INPUTS
  SOURCES workbench_reader_fuzz.cpp LIBS Signal::Files Orbalis::Core Tests::ScriptedDialogs)
suite_add_fuzzer(scheme_file LONG_INPUTS SOURCES scheme_file_fuzz.cpp
  LIBS Orbalis::Core Tests::ScriptedDialogs)
suite_add_fuzzer(options_file SOURCES options_file_fuzz.cpp LIBS Orbalis::Core)
suite_add_fuzzer(translator SOURCES translator_fuzz.cpp LIBS Zel::Core)
target_compile_definitions(fuzz_translator PRIVATE FUZZ_ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(fuzz_translator zel_tables_data)
suite_add_fuzzer(zel_description LONG_INPUTS
  SOURCES zel_description_fuzz.cpp LIBS Zel::Description)
suite_add_fuzzer(translator_tables SOURCES translator_tables_fuzz.cpp LIBS Zel::Core)
# The seven programs' command-line readers.
suite_add_fuzzer(command_lines SOURCES command_lines_fuzz.cpp
  LIBS orbalis_arguments orbalis_run_arguments zel_arguments zel_gen_arguments vizor_arguments
    vizor_render_options vizor_calc_options)
