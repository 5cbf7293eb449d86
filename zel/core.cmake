# The translator and the generation run: plain C++ on the signal files.
add_library(zel_core
  translator.cpp
  formula_program.cpp
  generation_run.cpp
  installed_data.cpp
)
add_library(Zel::Core ALIAS zel_core)
target_include_directories(zel_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zel_core PUBLIC Signal::Files)
# The data folder as seen from the programs' folder in an installed tree.
file(RELATIVE_PATH SUITE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${SUITE_INSTALL_FULL_DATADIR})
target_compile_definitions(zel_core PRIVATE SUITE_DATA_FROM_BIN="${SUITE_DATA_FROM_BIN}")
