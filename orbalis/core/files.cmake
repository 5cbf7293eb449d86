# External inputs, scheme files and the settings file.
target_sources(orbalis_core PRIVATE
  file_bytes.cpp
  input_files.cpp
  options.cpp
  scheme_files.cpp
)
