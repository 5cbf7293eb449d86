# The viewport, axes and readouts (plain C++), and the picture drawn on a QImage (Qt Gui only).
add_library(vizor_viewport
  viewport.cpp
  axis.cpp
  format_fixed.cpp
  readouts.cpp
)
add_library(Vizor::Viewport ALIAS vizor_viewport)
target_include_directories(vizor_viewport PUBLIC ${PROJECT_SOURCE_DIR})

if(NOT SUITE_QT)
  return()
endif()
add_library(vizor_drawing
  picture.cpp
  picture_file.cpp
  line_raster.cpp
  program_icon.cpp
)
add_library(Vizor::Drawing ALIAS vizor_drawing)
target_include_directories(vizor_drawing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vizor_drawing PUBLIC Vizor::Store Vizor::Viewport Qt6::Gui)
