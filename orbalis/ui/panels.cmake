# The property panels, the settings dialog, the About box, the start-up notice and tool starting.
add_library(orbalis_panels
  block_panel.cpp
  calculate_panel.cpp
  frm_about.cpp
  frm_message.cpp
  frm_options.cpp
  input_panel.cpp
  number_line_edit.cpp
  panel_frame.cpp
  panel_layout.cpp
  panel_widgets.cpp
  pictures.cpp
  tools.cpp
  wrapping_check_box.cpp
)
add_library(Orbalis::Panels ALIAS orbalis_panels)
target_include_directories(orbalis_panels PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orbalis_panels PUBLIC Orbalis::Core Suite::Widgets Qt6::Widgets)
