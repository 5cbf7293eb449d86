# The canvas's drawing, without Qt.
add_library(orbalis_canvas
  scheme_canvas.cpp
)
add_library(Orbalis::Canvas ALIAS orbalis_canvas)
target_include_directories(orbalis_canvas PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orbalis_canvas PUBLIC Orbalis::Core)
