# The formula description file (plain C++) and the generator's windows.
add_library(zel_description
  formula_description.cpp
)
add_library(Zel::Description ALIAS zel_description)
target_include_directories(zel_description PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zel_description PUBLIC Signal::Files)

if(NOT SUITE_QT)
  return()
endif()
add_library(zel_windows
  frm_file_type.cpp
  frm_mist_handle.cpp
  parameters.cpp
  zel_main.cpp
  qt_zel_dialogs.cpp
  program_icon.cpp
  zel_dialogs.h
)
add_library(Zel::Windows ALIAS zel_windows)
target_include_directories(zel_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zel_windows PUBLIC Zel::Core Zel::Description Suite::Widgets Qt6::Widgets)
