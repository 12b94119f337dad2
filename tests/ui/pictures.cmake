# The panel's pictures as the controls load them: sizes, frames, and the places where the skins
# and the pictures drawn over them must agree.
add_executable(ui_pictures_tests ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp)
target_link_libraries(ui_pictures_tests PRIVATE orc_ui_pictures GTest::gtest)
gtest_discover_tests(ui_pictures_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# The panel's table of places: controls on the panel, buttons' commands, levers in their travels.
add_executable(ui_layout_tests ${CMAKE_CURRENT_LIST_DIR}/PanelLayoutTest.cpp)
target_link_libraries(ui_layout_tests PRIVATE orc_ui_picture_table GTest::gtest GTest::gtest_main)
gtest_discover_tests(ui_layout_tests)
