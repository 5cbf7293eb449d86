# The oscilloscope window: the picture tools (plain C++), TForm1 and its dialogs TForm3 ... TForm5.
add_library(vizor_tools
  picture_tools.cpp
)
add_library(Vizor::Tools ALIAS vizor_tools)
target_include_directories(vizor_tools PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vizor_tools PUBLIC Vizor::Viewport)

add_library(vizor_window
  dialog_frame.cpp
  focus_rect.cpp
  tool_pictures.cpp
  tform1.cpp
  tform1_files.cpp
  tform3.cpp
  tform4.cpp
  tform5.cpp
  qt_window_dialogs.cpp
  window_dialogs.h
)
add_library(Vizor::Window ALIAS vizor_window)
target_include_directories(vizor_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vizor_window PUBLIC Vizor::Tools Vizor::Drawing Vizor::Store Suite::Widgets Qt6::Widgets)
