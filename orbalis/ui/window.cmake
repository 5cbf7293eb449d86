# The canvas's drawing, without Qt.
add_library(orbalis_canvas
  scheme_canvas.cpp
)
add_library(Orbalis::Canvas ALIAS orbalis_canvas)
target_include_directories(orbalis_canvas PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orbalis_canvas PUBLIC Orbalis::Core)

# The main window: dispatcher, canvas widget and mouse editing, the Qt dialogs.
add_library(orbalis_ui
  main_window.cpp
  mode_pictures.cpp
  pixmap_surface.cpp
  qt_dialogs.cpp
  scheme_view.cpp
)
add_library(Orbalis::Ui ALIAS orbalis_ui)
target_include_directories(orbalis_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orbalis_ui PUBLIC Orbalis::Canvas Orbalis::Panels Orbalis::Core Suite::Widgets Qt6::Widgets)
